#pragma once
// ".:: Horarios x Dias ::.": one agency user's month, one line per day with the 48 quarter-hour cells
// of the hours control (network/HoursGrid.h). The caller (TfrmHorario, F4) sets the hidden fields and
// the labels; the opening reads the month in a query thread while the wait form spins, a change of
// month or year reads it again on the user-interface thread. A double click opens the day's
// operations (TfrmHorarios1); "Imprimir" previews the month, "Exportar a Excel" writes it.
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TfrmData;
namespace gvb::db {
struct ResultSet;
}
namespace gvb::ui {
class Grid;
}

class TfrmHorarios2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmHorarios2(QWidget* parent = nullptr);
    ~TfrmHorarios2() override;

    // Set by the caller.
    QLabel* mes = nullptr;        // hidden: the month number ("3")
    QLabel* ano = nullptr;        // hidden: the year
    QLabel* usuario = nullptr;    // hidden: the agency user
    QLabel* xrece = nullptr;      // hidden: the receiver text of the hours control
    QLabel* agencia = nullptr;    // hidden: the agency code
    QLabel* xagencia = nullptr;   // the agency as "code name"
    QLabel* xfecha = nullptr;     // the date chosen in the hours control
    QLabel* xhoras = nullptr;     // the start hour ("08:00 am")

    QComboBox* meses = nullptr;   // "Mes :": an empty first item, then "Enero" .. "Diciembre"
    QComboBox* anos = nullptr;    // "Año :": the year, typed or chosen
    // Columns, by name: dia "Dia", nom_dia "Nom_Dia", then s0..s47.
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The month's statement: one row per day of month `month` (two digits) of `year`.
    static QString statement(const TfrmData& d, const QString& year, const QString& month, const QString& agency,
                             const QString& user, const QString& startChoice);
    // The month as two digits: "3" gives "03", "11" stays.
    static QString twoDigitMonth(const QString& month);

    void mesesChange();
    void anosChange();
    void TablaDblClick();
    void cmdImprimirClick();
    void cmdExcelClick();
    void cmdCerrarClick();

    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& issueDate,
                            const QString& receiver, const QString& user, const QString& agencyUser,
                            const QString& date, const QString& agency, const QString& month, const QString& year,
                            const QString& startChoice);

    bool busy() const { return busy_; }

protected:
    void FormShow() override;

private:
    QString currentStatement() const;
    void startFill();   // the opening's read, in a query thread
    // Reads the month on the user-interface thread and fills the grid; returns the rows read.
    gvb::db::ResultSet refill(bool* ok);
    bool fill(const gvb::db::ResultSet& rows);
    void setBusy(bool on);
    bool busy_ = false;
};

extern TfrmHorarios2* frmHorarios2;
