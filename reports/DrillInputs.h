#pragma once
// What a report form hands the form it opens (a drill-down): one small typed struct per target,
// filled by the opener and read by the target before it shows. Codes travel as text, dates as QDate
// (the target shows them as dd/mm/yyyy, gvb::rep::shortDate), flags as the letters the forms use.
// Conditions the analyses hand down travel as values (a sales kind, a lottery class, a lottery
// code, an agency code): the target builds its own condition from them (reports/ReportSql.h), so no
// opener can put statement text into another form's statement.
//
// The target keeps its hidden controls under their usual names (the main menu primes `marca`,
// `entrada` and `xcod_agencia` by name); the struct is how another report form sets them.
//
// New windows per drill: the sales drill-down's levels, the play-type level of the profitability and
// the sub-level play analysis are registered per opening (gvb::ui::registerForm(frmX, true)); their
// opener shows each with openLevel, which makes it, gives it to its owner, and deletes it once it
// closes; a level of the opener's own class (a sheet that opens itself one level down) leaves the
// opener the registry's current instance again. Every other target is the registry's single
// instance, reset by its FormShow.
//
//   gvb::rep::openLevel<TfrmRPRece21>(frmRPRece2, [&](TfrmRPRece21& f) { f.setInput(level); });
//
// The sales forms do not link the prize forms: they open the ticket detail by class name,
// gvb::rep::openTicketDetail(input), which the detail receives through TicketDetailTarget.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"
#include "reports/ReportSql.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TForm;

namespace gvb::rep {

// ---- the ticket detail ----------------------------------------------------------------------------
inline const QString kTicketDetailClass = QStringLiteral("TfrmRPRece2111");

struct TicketDetailInput {
    QString codigo;                  // agency code
    QString agencia;                 // agency name, or empty
    QDate fecha;                     // the ticket's date
    QString ticket;                  // ticket number
    std::optional<QString> bandera;  // "S" offers the annulment, "N" forbids it; unset keeps the form's
};

// The ticket detail either implements it or takes its hidden fields codigo, agencia, fecha
// (dd/mm/yyyy), ticket and bandera through gvb::forms::setField; every opener goes through
// openTicketDetail.
class TicketDetailTarget {
public:
    virtual ~TicketDetailTarget() = default;
    virtual void setInput(const TicketDetailInput& input) = 0;
};

// Sets the detail's input and shows it modally; returns its modal result. The detail not being
// registered, or lacking one of those fields, is a program error (std::logic_error).
int openTicketDetail(const TicketDetailInput& input);

// ---- the number search -----------------------------------------------------------------------------
// The blocked numbers (a lotteries form) open the sales monitoring's number search locked on one entry.
inline const QString kNumberSearchClass = QStringLiteral("TfrmRPTNumeros2");

struct NumberSearchInput {
    QString receiver;   // the entry's receiver code ("0001" stands for every receiver)
    QDate fecha;        // the day searched: the business date
    QString lottery;    // a lottery code, or "TT", "TN", "TS"
    QString number;     // the blocked entry: "N" and the number
};

// The search either implements it or takes its fields xbr, cLoteriar, fecha, cLoteria, cNumero and
// marca through gvb::forms::setField.
class NumberSearchTarget {
public:
    virtual ~NumberSearchTarget() = default;
    virtual void setInput(const NumberSearchInput& input) = 0;
};

// Sets the search's input, locked, and shows it modally. False when the search is not registered (the
// lotteries run without the sales forms): nothing opens.
bool openNumberSearch(const NumberSearchInput& input);

// ---- the sales drill-down -------------------------------------------------------------------------
// A level below a sub-bank, over the opener's range.
struct SalesLevelInput {
    QString code;   // the sub-bank's code
    QString name;   // its name
    QDate fecha, fecha2;
    Decimal commission;   // the commission of the sub-bank's row in the opener's grid
    SalesKind kind = SalesKind::All;
};

// The lists of one agency over a range (winning tickets, tickets), opened from a level.
struct AgencyRangeInput {
    QString agency;       // the agency's code
    QString agencyName;   // its name
    QDate fecha, fecha2;
    QString subBank;   // the sub-bank of the level that opened it
    SalesKind kind = SalesKind::All;
};

// The global sales report opened with dates ("X") or from the menu (empty).
struct GlobalSalesInput {
    QString origin;   // "X" from the dashboard, with its dates; empty from the menu
    QDate fecha, fecha2;
};

// ---- the final summary by day of one agency or sub-bank (an accounts form) ------------------------------
inline const QString kFinalSummaryClass = QStringLiteral("TfrmRes_Fin");
inline const QString kAgencyDays = QStringLiteral("historico_pendiente");
inline const QString kSubBankDays = QStringLiteral("historico_pendiente_rec");

struct FinalSummaryInput {
    QString dayTable;   // kSubBankDays for a sub-bank; any other text reads the agencies' day rows
    QString code;       // the agency's or sub-bank's code
    QString name;       // its name, or empty
    QDate fecha, fecha2;
};

// ---- the analyses ----------------------------------------------------------------------------------
// The months analysis of a row: its code and name, the mode ("R" sub-banks, "L" lotteries), the
// selector of the terminal prize function, and the conditions of the query that opened it.
struct MonthsInput {
    QString kind;       // "A" agencies' history; any other ("B") the sub-banks'
    QString selector;   // of the terminal prize function: "TT", "TN", "TS" or a sub-bank code
    QString code;       // the row's code: a sub-bank (mode "R") or a lottery (mode "L")
    QString name;       // the row's name
    QString mode;       // "R" or "L"
    // The rows' scope: a lottery class, or (the lottery, operator and product views) a sub-bank code.
    LotteryClass lotteryClass = LotteryClass::All;
    QString subBank;
    QString lottery;    // a lottery code, or empty
    QString onlyCode;   // the one code counted (an agency, or a sub-bank in the sub-banks'
                        // history), or empty

    QString scopePart(const TfrmData& d) const;   // the class's condition, or " and cod_agencia=" the sub-bank
    QString lotteryPart(const TfrmData& d) const { return lotteryCondition(d, lottery); }
    QString onlyCodePart(const TfrmData& d) const { return agencyCondition(d, onlyCode); }
};

// The next level of a play analysis.
struct PlayLevelInput {
    QString receiverText;    // "code name" of the row, or the opener's sub-bank text
    QString operatorCode;    // operator of the row (operator and product views)
    QString product;         // product of the row (operator and product views)
    QString level;           // "0": the operator level
    QString lotteryChoice;   // the opener's lottery choice ("Todas" or a code)
    QDate fecha, fecha2;
    LotteryClass lotteryClass = LotteryClass::All;
    int view = 1;                   // 1 by sub-bank, 2 by lottery, 3 by operator, 4 by product
};

// ---- a form of another subsystem, by class name ---------------------------------------------------
// A form that another subsystem opens derives from InputTarget<In> for the struct it takes; the opener
// includes only this header and calls openWith. Every new opening between subsystems goes this way
// (the ticket detail and the number search above predate it and keep their own openers).
template <typename In>
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void setInput(const In& in) = 0;
};

// The registry's instance of className, or nullptr when it is not registered.
TForm* registeredForm(const QString& className);
int showModal(TForm& form);
[[noreturn]] void throwNoInput(const QString& className);

// Sets the input of the registered form className and shows it modally; returns its modal result,
// or -1 when the form is not registered (its subsystem is not linked). A registered form that does
// not take In is a program error (std::logic_error).
template <typename In>
int openWith(const QString& className, const In& in) {
    TForm* form = registeredForm(className);
    if (!form) return -1;
    auto* target = dynamic_cast<InputTarget<In>*>(form);
    if (!target) throwNoInput(className);
    target->setInput(in);
    return showModal(*form);
}

// The final summary by day (above) takes its input this way.
using FinalSummaryTarget = InputTarget<FinalSummaryInput>;
inline int openFinalSummary(const FinalSummaryInput& input) { return openWith(kFinalSummaryClass, input); }

// The results loaded for one day (a prizes form), opened from a list of days.
inline const QString kDayResultsClass = QStringLiteral("TfrmVPremios");
struct DayResultsInput {
    QDate fecha;
};

// The winning tickets of one agency on one day (a prizes form), opened from the settlement sheets.
inline const QString kAgencyPrizesClass = QStringLiteral("TfrmRPA");
struct AgencyPrizesInput {
    QString codigo;   // the agency's code
    QString nombre;   // its name
    QDate fecha;
};

// The winning tickets of one agency over a range (a prizes form), opened from the sales drill-down.
inline const QString kAgencyWinnersClass = QStringLiteral("TfrmRPRece211");

// ---- new windows per drill --------------------------------------------------------------------------
// A new instance of a per-opening class, owned by `owner`: `setup` sets its input, it is shown
// modally and deleted once it closes. Returns its modal result; -1 when the class is not registered.
int openLevel(const QString& className, QWidget* owner, const std::function<void(TForm&)>& setup);

template <typename T>
int openLevel(QWidget* owner, const std::function<void(T&)>& setup) {
    return openLevel(QString::fromLatin1(T::staticMetaObject.className()), owner,
                     [&](TForm& f) { setup(static_cast<T&>(f)); });
}

}  // namespace gvb::rep
