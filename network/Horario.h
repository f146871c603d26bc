#pragma once
// ".:: Control de Horarios ::.": for one date, one line per agency user under hours control
// (usuarios_agencia.horario '1') of the chosen receiver and group, with 48 quarter-hour cells from the
// chosen start hour coloured by b_age_horario (network/HoursGrid.h). "Procesar" reads the lines in a
// query thread, on a connection of its own, while the wait form spins; the form's commands are held
// off until the rows are on the grid or the failure was shown. F4 on a line opens the user's month
// (TfrmHorarios2), a double click the day's operations (TfrmHorarios1). "Imprimir" previews the lines
// on a landscape page; "Exportar a Excel" writes them to a workbook.
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>

class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TfrmData;
namespace gvb::db {
struct ResultSet;
}
namespace gvb::ui {
class Grid;
}

class TfrmHorario : public TForm {
    Q_OBJECT
public:
    explicit TfrmHorario(QWidget* parent = nullptr);
    ~TfrmHorario() override;

    QDateEdit* fecha = nullptr;         // "Fecha:"
    QComboBox* cHoras = nullptr;        // "Hora Inicio:" "04:00 am" .. "10:00 am"
    QPushButton* xbr = nullptr;         // "Receptor:": the chosen receiver; opens the sub-bank picker
    QLineEdit* cLoteriar = nullptr;     // hidden: the receiver as "code name"
    QComboBox* cGrupo = nullptr;        // "Grupo:": "Todos " then "grupo  descripcion"
    QPushButton* cmdProcesar = nullptr; // "Procesar"
    QLineEdit* pp = nullptr;            // filters over "Receptor", "Cod_Age" and "Nom_agencia"
    QLineEdit* pp1 = nullptr;
    QLineEdit* pp2 = nullptr;
    // Columns, by name: banca "Receptor", codage "Cod_Age", nomage "Nom_agencia", usua "Usuario",
    // then s0..s47, the quarter hours.
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdExcel = nullptr;    // "Exportar a Excel"
    QPushButton* cmdImprimir = nullptr; // "Imprimir"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                       // the sub-bank picker's statement

    // The list's statement for a receiver choice ("code name", or "Todos ") and a group choice
    // ("Todos " or "code  description"). At a sub-bank console a choice of every receiver stands
    // for the console's own sub-tree.
    static QString statement(const TfrmData& d, const QString& receiver, const QString& group, const QDate& date,
                             const QString& startChoice);

    void xbrClick();
    void cmdProcesarClick();
    void ppClick(QLineEdit* box);
    void TablaKeyDown(int key);
    void TablaDblClick();
    void cmdImprimirClick();
    void cmdExcelClick();
    void cmdCerrarClick();

    // The print's description: header, hour captions and one line per user.
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& issueDate,
                            const QString& receiver, const QString& user, const QString& group, const QString& date,
                            const QString& startChoice);

    // True while a query thread fills the grid.
    bool busy() const { return busy_; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearList();
    // Puts the statement's rows on the grid; false (the message shown) when there were none.
    bool fill(const gvb::db::ResultSet& rows);
    void setBusy(bool on);
    QWidget* header_ = nullptr;
    bool busy_ = false;
};

extern TfrmHorario* frmHorario;
