#pragma once
// Every print layout of the console, registered with its subsystem's forms, so that one test can lay
// each out over the widest values its columns hold and check that it can be read
// (gvb::report::layoutFaults). A layout is registered by the function that describes it, given the
// widest texts for its header:
//
//   gvb::rep::registerPrint("Rpte. Gral. Cargo Var/Pagos y Envios (Age)", [](Report& r, const Widest& w) {
//       TfrmRGCVPE::buildReport(r, {w.text(40), w.bankName(), w.time(), w.text(30), ...});
//   });
//
// The rows are the test's: each column a field or sum prints gets the widest value it can hold.
//
// A print a form shows that no registered layout describes is a fault of the test run: every test
// binary watches the previews and prints (gvb::report::setPrintWatch) and looks each one up with
// layoutOf().
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace gvb::rep {

// The widest header texts a layout is given.
struct Widest {
    QString text(int chars) const;       // `chars` capitals and blanks, as long names are
    QString bankName() const { return text(40); }
    QString user() const { return text(15); }
    QString time() const { return QStringLiteral("23:59:59"); }
    QDate date() const { return QDate(2026, 12, 31); }
    QString amount() const { return QStringLiteral("-9,999,999.99"); }
    QString mask() const { return QStringLiteral("###,###,##0.00"); }
    QString shortDate() const { return QStringLiteral("31/12/2026"); }
    // The common page header with its title and the widest bank, user, dates and `filters` values.
    PrintHeader header(const QString& title, const QStringList& filters = {}) const;
};

struct PrintLayout {
    QString name;
    std::function<void(report::Report&, const Widest&)> build;
    // The widest value of a column that is neither a table's column nor printed under a mask or a
    // date format (a computed count, a code built by the statement).
    std::vector<std::pair<QString, QString>> samples;
};

// Registers a layout (a name registered again replaces the earlier one).
void registerPrint(const QString& name, std::function<void(report::Report&, const Widest&)> build,
                   std::vector<std::pair<QString, QString>> samples = {});
const std::vector<PrintLayout>& printLayouts();

// `count` rows to lay a layout out on: each column its bands print, and each column of its samples,
// with value(column) (a sample's column is given as a plain text column).
report::DataSet sampleRows(const PrintLayout& layout, const report::Report& built,
                           const std::function<QString(const report::Report::ColumnUse&)>& value, int count = 3);
// The registered layout a document was laid out by: one whose own texts, boxes and rules stand
// where each of the document's do (the same column, width, height, font and alignment, at any
// height on the page, whatever the texts). nullptr when none does.
const PrintLayout* layoutOf(const report::Document& doc);

}  // namespace gvb::rep
