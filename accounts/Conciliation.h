#pragma once
// The conciliation drill, written once: how much was posted in a period under each kind of movement
// (level 1), which agencies or sub-banks carry one kind (level 2), and the single movements of one of
// them (level 3). Each form of the drill is a short description of its table, grouping, captions and
// print texts; the three levels below do the rest.
//
//   level 1  ByType: the sub-bank drop-down, the dates, "Procesar", the sums by kind, total `xn`
//   level 2  ByCode: the sums by agency (or sub-bank) of one kind, total `xb`, print
//   level 3  Movements: one agency's movements of that kind by date, total `xb`, print
//
// A level hands the next what the user chose as a DrillInput (setInput before ShowModal); the next
// level shows it in its labels and reads nothing back. A double click on a row opens the next level,
// found in the form registry by its class name.
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace gvb::report {
class Report;
}

namespace gvb::acc::conci {

// What one level hands the next.
struct DrillInput {
    QString receiver;   // level 2: "Todos " or "code  name"; level 3: the agency's "code name"
    QDate from, to;
    QString kind;       // the concept id, the payment type code or the account id
    QString name;       // its name as the caller's grid showed it
};

// What level 1 sums by.
enum class Grouping {
    Concept,       // tipo_car of a various-charges table, named by cualajuste
    PaymentType,   // tipo of a payments table, named by tipopago
    Account,       // cuenta of first-level sub-banks' payments, named by cual_cuenta_banco and tipopago
};

struct TypeLevelSpec {
    QString objectName, caption;
    Grouping grouping;
    QString table;
    bool allItem;          // the head office may choose "Todos " (every sub-bank)
    bool changeClears;     // choosing another sub-bank empties the grid
    QString next;          // the class of the level a double click opens
};

// A family of levels 2 and 3 over one table.
struct FamilySpec {
    QString table;
    QString kindColumn;    // "tipo_car" or "tipo"
    QString nameOf;        // the stored function naming a code of the table: "cualnombre", "cualnombre_rec"
    bool payments;         // level 3 shows the account and the document number
    QString kindCaption;   // the print's caption before the kind's name ("" for a concept)
    // Level 2.
    QString objectName2, caption2, title2;
    bool screenTotal2;     // level 2 prints the on-screen total, not the sum of the printed rows
    QString level3;
    // Level 3.
    QString objectName3, caption3, title3;
};

// The printed page of a drill level: the header (once at the top, or on every page), the headings
// under it, one line per row (texts upper-cased, dates in their format, amounts with the money mask)
// and "Totales:" under the amount: the given text, or the sum of the printed amounts when it is empty.
struct PrintColumn {
    QString heading, field;
    double x, w;
    bool amount = false;
    QString dateFormat = {};   // a date field: its format
};
void buildLevelReport(gvb::report::Report& r, const gvb::rep::PrintHeader& header, const std::vector<PrintColumn>& columns,
                      const QString& money, const QString& screenTotal);

// Level 1.
class ByType : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    ByType(const TypeLevelSpec& spec, QWidget* parent);

    QComboBox* cLoteriar = nullptr;   // "Receptor :": "code  name", upper-cased
    QLabel* xn = nullptr;             // total
    QPushButton* cmdProcesar = nullptr;   // "Procesar"
    QPushButton* cmdCerrar = nullptr;

    void Rellenar(const QString& mode) override;
    void cLoteriarChange();
    void TablaCellDblClick(int col, int row);

    const TypeLevelSpec& spec() const { return spec_; }
    // The level's statement: the table's amounts of the period summed by the level's grouping, of the
    // chosen sub-bank ("code  name", or "Todos " where the level allows every sub-bank).
    static QString statement(const TfrmData& d, const TypeLevelSpec& spec, const QString& receiver, const QDate& from,
                             const QDate& to);

protected:
    void FormShow() override;

private:
    const TypeLevelSpec& spec_;
};

// A level opened by a drill: it shows what it was handed.
class DrillLevel : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    using ReportForm::ReportForm;
    void setInput(const DrillInput& in) { input_ = in; }
    const DrillInput& input() const { return input_; }

protected:
    // "Totales :" and its label, right-aligned.
    QLabel* makeTotal(const QString& name);
    // The form's layout: the caption and label of the place (no caption: the label alone), the dates,
    // the kind's name, the grid (Tabla), "Totales :" with `total`; the caller adds the button row.
    QVBoxLayout* layOutLevel(const QString& placeCaption, QLabel* place, QLabel* from, QLabel* to, QLabel* name, QLabel* total);

    DrillInput input_;
};

// The labels levels 2 and 3 show, under the names the callers set.
class LabelledLevel : public DrillLevel {
    Q_OBJECT
public:
    LabelledLevel(const QString& objectName, const QString& caption, QWidget* parent);

    QLabel* merata2 = nullptr;   // the sub-bank (level 2) or the agency (level 3)
    QLabel* fecha = nullptr;     // the dates as shown (these levels have no date pickers: the names are the labels')
    QLabel* fecha2 = nullptr;
    QLabel* tipo = nullptr;      // hidden: the kind's code
    QLabel* tipoNombre = nullptr;   // the kind's name
    QLabel* xb = nullptr;        // total
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* cmdCerrar = nullptr;

    const FamilySpec& family() const { return *family_; }

protected:
    void FormShow() override;
    // Lays out the labels, the grid (already made), the total and the buttons.
    void layOut();
    // The rows of the level's statement in the grid (the `upper` fields upper-cased), the total in xb;
    // with kPrint, the page with the given title, the caption of merata2 and the columns.
    void fill(const QString& mode, const QString& sql, const QStringList& upper, const QString& title,
              const QString& place, bool screenTotal, const std::vector<PrintColumn>& columns);
    const FamilySpec* family_ = nullptr;
};

// Level 2.
class ByCode : public LabelledLevel {
    Q_OBJECT
public:
    ByCode(const FamilySpec& spec, QWidget* parent);
    void Rellenar(const QString& mode) override;
    void TablaCellDblClick(int col, int row);
    // The print's columns (its header: "Receptor:" and the kind's caption).
    static std::vector<PrintColumn> printColumns();

    // The level's statement: the amounts of the kind in the period, summed by agency or sub-bank.
    static QString statement(const TfrmData& d, const FamilySpec& spec, const DrillInput& in);
};

// Level 3.
class Movements : public LabelledLevel {
    Q_OBJECT
public:
    Movements(const FamilySpec& spec, QWidget* parent);
    void Rellenar(const QString& mode) override;
    // The print's columns, with the account and the document number for payments (its header:
    // "Agencia:" and the kind's caption).
    static std::vector<PrintColumn> printColumns(bool payments);

    // The level's statement: every movement of the agency under the kind in the period.
    static QString statement(const TfrmData& d, const FamilySpec& spec, const DrillInput& in);
};


}  // namespace gvb::acc::conci
