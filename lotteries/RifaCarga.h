#pragma once
// ".:: Cargar Rifa Nueva ::.": loads a raffle through rifa_nueva. The ticket counts offered depend
// on the kind and the sign (countsFor); the full set of a kind is generated whole, half of it at
// random ("Aleatorio") or as the stepped series ("Serie Escalera"), so "Generar :" is enabled only
// for the half counts. "Aceptar" checks, in order, the description, the dates (equal dates pass),
// the value, the ticket count, the reserve and that the reserve is not above the value, each with
// its message and the focus on its box; amounts are typed with "." as the decimal point and sent
// with a decimal comma. On show the dates go to the business date, the detail is emptied and the
// count goes back to the kind's full set ("1000" for triples without sign); description, kind, sign
// and amounts stay as they were.
#include "platform/Form.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmRifaCarga : public TForm {
    Q_OBJECT
public:
    explicit TfrmRifaCarga(QWidget* parent = nullptr);
    ~TfrmRifaCarga() override;

    QLineEdit* descripcion = nullptr;   // "Descripcion :"
    QDateEdit* fecha = nullptr;       // "Inicio :"
    QDateEdit* fechaFin = nullptr;    // "Fin :"
    QComboBox* tipo = nullptr;        // "Tipo :" "Triples", "Terminales"
    QCheckBox* signo = nullptr;       // "Signo"
    QComboBox* boleto = nullptr;      // "Nro Boletos :"
    QLineEdit* valorBoleto = nullptr;   // "Valor :"
    QLineEdit* apartarCon = nullptr;    // "Apartar con :"
    QComboBox* genera = nullptr;      // "Generar :" "Aleatorio", "Serie Escalera"
    QPlainTextEdit* detalle = nullptr;   // "Detalle :"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The ticket counts of a kind ("Triples", "Terminales") with or without the sign: the full set
    // first, then its half.
    static QStringList countsFor(const QString& kind, bool sign);
    // An amount as rifa_nueva takes it: the first "." turned into ",".
    static QString withComma(const QString& text);

    void tipoChange();        // kind changed or "Signo" clicked: the counts of the kind
    void boletoChange();      // the generation choice follows the count
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmRifaCarga* frmRifaCarga;
