#pragma once
// ".:: Operaciones Detalladas ::.": the operations one agency user's terminal recorded on one day
// (age_horarios), read in a query thread while the wait form spins, in the order they happened.
// The caller (TfrmHorario or TfrmHorarios2, double click) sets the labels.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class TfrmData;
namespace gvb::ui {
class Grid;
}

class TfrmHorarios1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmHorarios1(QWidget* parent = nullptr);
    ~TfrmHorarios1() override;

    QLabel* agenciaNombre = nullptr;    // the agency as "code name"
    QLabel* Horarios1 = nullptr;        // the day, "dd/mm/yyyy"
    QLabel* usuarioAgencia = nullptr;   // hidden: the agency user
    QLabel* agencia = nullptr;          // hidden: the agency code
    // Columns, by name: hora "Hora", operacion "Operacion", desde "Id. Equipo".
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The day's statement for the agency ("code name"), the user and the day text "dd/mm/yyyy".
    static QString statement(const TfrmData& d, const QString& agency, const QString& user, const QString& day);

    void cmdExcelClick();
    void cmdCerrarClick();

    bool busy() const { return busy_; }

protected:
    void FormShow() override;

private:
    void startFill();   // the opening's read, in a query thread
    bool busy_ = false;
};

extern TfrmHorarios1* frmHorarios1;
