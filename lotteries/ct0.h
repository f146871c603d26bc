#pragma once
// ".:: Control de Topes Agrupado x Agencias ::.": the agencies below a receiver (at any of its 20
// levels, through agencias_pad_fis) with a value row whose five prize values are the combination
// the caller chose, and how many of their lotteries have it. The caller sets the labels to the
// values as shown, receptor to the receiver's code ("Todos" means the console's own bank), and
// `valores` to the exact values the comparison uses.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"

#include <array>

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class Tfrmct0 : public TForm {
    Q_OBJECT
public:
    explicit Tfrmct0(QWidget* parent = nullptr);
    ~Tfrmct0() override;

    QLabel* triples = nullptr;        // "Triples:"
    QLabel* terminales = nullptr;     // "Terminales:"
    QLabel* arribaAbajo = nullptr;    // "Arriba/Aba:"
    QLabel* punta = nullptr;          // "Punta:"
    QLabel* cuatroCifras = nullptr;   // "4 Cifras.:"
    QLabel* receptor = nullptr;       // the receiver's code
    // triple, terminal, up/down, point, four digits: compared with valor_tri, valor_ter, valor_arr,
    // valor_pun and valor_esq_ter.
    std::array<gvb::Decimal, 5> valores{};
    // Columns by name: cb "Cod_Banca", nb "Nom_Banca" (sorted on), ca "Cod_Agencia", na "Nom_Agencia",
    // cuantos "Loterias Afecta".
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void TablaDblClick();
    // The agencies below the receiver (its code; "Todos" or empty: the console's own bank) with a
    // value row of exactly these five values (triple, terminal, up/down, point, four digits).
    static QString statement(const TfrmData& d, const QString& receptor, const std::array<gvb::Decimal, 5>& valores);
    // The same for the current labels and values.
    QString statement() const;

protected:
    void FormShow() override;
};

extern Tfrmct0* frmct0;
