#pragma once
// ".:: Reporte Maestro ::.": the bank's sales by sub-bank over a range of dates, read from the
// sub-banks' history: gross sales, commission, prizes, result and its split between the bank
// ("G.Banca") and the sub-bank ("G.Recepto"). The head bank lists its first-level sub-banks ("Todos")
// or one chosen sub-bank; a sub-bank console always shows its own row, whatever was picked.
//
// The top of the sales drill-down: a double click opens the first level (TfrmRPRece21) owned by this
// form, F4 the balance by months. Opened from the menu with `entrada` emptied (the user picks dates
// and presses "Procesar"), or with `entrada` "X" and both dates set, when it fills at once:
//
//   auto& g = gvb::ui::single<TfrmRPRece2>();
//   g.setInput({QStringLiteral("X"), day, day});
//   g.ShowModal();
//
// Every statement, the grid's and both prints', keeps the user's lotteries only (monlote), so the
// print never shows what the grid hides.
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"
#include "reports/Selections.h"

#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::report {
class Report;
}

class TfrmRPRece2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPRece2(QWidget* parent = nullptr);
    ~TfrmRPRece2() override;

    QPushButton* xbr = nullptr;          // "Receptor :"
    QLineEdit* cLoteriar = nullptr;      // hidden: the sub-bank chosen, or "Todos "
    QRadioButton* vm1 = nullptr;         // "Todas"
    QRadioButton* vm2 = nullptr;         // "Solo Loterias"
    QRadioButton* vm3 = nullptr;         // "Solo Figuras"
    QLabel* xvm = nullptr;               // hidden: the sales kind's condition
    QLabel* entrada = nullptr;           // hidden: "X" when the opener set the dates and wants the fill
    QRadioButton* rb1 = nullptr;         // print by "Fecha"
    QRadioButton* rb2 = nullptr;         // print by "Receptor"
    QCheckBox* Ipt = nullptr;            // "Imprimir Todos"
    QLineEdit* pp = nullptr;             // row filter on the name
    QLineEdit* pp1 = nullptr;            // row filter on the code
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;

    // What an opener sets before showing the form.
    void setInput(const gvb::rep::GlobalSalesInput& in);

    gvb::rep::SalesKind salesKind() const;
    // The sub-bank the statements cover: the console's own code on a sub-bank console, the chosen
    // one at the head bank, nullopt for the first-level sub-banks ("Todos").
    std::optional<QString> scopeCode() const;
    // What the grid's and the prints' statements cover: the range, the sub-bank (scopeCode) and the
    // sales kind.
    struct Selection {
        QDate from, to;
        std::optional<QString> code;
        gvb::rep::SalesKind kind = gvb::rep::SalesKind::All;
    };
    Selection selection() const;
    // The grid's statement, and the print's (by date or by sub-bank) over the ticked codes.
    static QString statement(const TfrmData& d, const Selection& s);
    static QString printStatement(const TfrmData& d, const Selection& s, bool byDate, const QStringList& codes);

    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void bsSkinButton1Click() { Rellenar(gvb::rep::kList); }
    void salesKindClick();
    void xbrClick();
    void TablaCellDblClick(int row);
    void TablaKeyDown(int key);
    void cmdReporteClick();
    void BitBtn1Click();

    // The print's description, for the preview and the tests; `session` gives the bank, the issue
    // date and time and the user (PrintHeader::of(d, {})).
    static void buildReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask, bool byDate,
                            const QString& scope, const QDate& from, const QDate& to);

protected:
    void FormShow() override;
    void Limpiar() override;

private:
    static QString scopeCondition(const TfrmData& d, const std::optional<QString>& code);
};
extern TfrmRPRece2* frmRPRece2;
