#pragma once
// The report form of the prizes and sales subsystems, written once: each report form derives from
// gvb::rep::ReportForm and writes only its statements, grid columns and texts.
//
//   class TfrmRPX : public gvb::rep::ReportForm {
//       ...
//   protected:
//       void FormShow() override {            // the form says when the dates go back to today
//           Limpiar();
//           datesToday();
//           receiver.reset(data());
//       }
//       void Limpiar() override { ReportForm::Limpiar(); pp->clear(); }
//       void Rellenar(const QString& mode) override {
//           if (!datesAllowed(fecha->Date())) return;          // the tipox refusal, nothing run
//           Limpiar();
//           gvb::Query* q = rows(data().select(gvb::Retry::Read, data().Query, statement), kNoExistenDatos);
//           if (!q) return;                                      // failure shown, or the "no rows" text
//           gvb::fillGrid(*Tabla, *q, [&](int row) {             // core/GridFill.h: inside the grid's update
//               Tabla->Cells("monto", row) = q->FieldByName("monto").AsDecimal();
//               totals.add(0, q->FieldByName("monto").AsDecimal());   // written after every row
//           });
//           if (mode == kPrint) print();
//       }
//   };
//
// A statement that fails (after the data module's one retry) is shown as what it is: the
// lost-connection notice, the server's refusal text or the error. Only a statement that succeeded
// with no rows shows the form's "no rows" text, so a lost server never looks like a day without
// sales.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmData;

namespace gvb {
class Outcome;
class Query;
namespace ui {
class DatePicker;
class Grid;
}  // namespace ui
}  // namespace gvb

namespace gvb::rep {

// ---- texts the report forms show, as each form spells them ----------------------------------------
inline const QString kNoExistenDatos = QStringLiteral("No existen Datos!!!");
inline const QString kNoExistenDatosLower = QStringLiteral("No existen datos!!!");
inline const QString kNoExisteInformacion = QStringLiteral("No existe Informacion...");
inline const QString kNoExistenRegistros = QStringLiteral("No existen registros!!!");
inline const QString kNoExistenPremios = QStringLiteral("No existen Premios!!!");
inline const QString kNoExistenTickets = QStringLiteral("No existen Tickets!!!");
inline const QString kFechasMenores = QStringLiteral("No puede Consultar Fechas menores a : ");
inline const QString kSinSeleccion = QStringLiteral("No ha seleccionado registros para imprimir...");
inline const QString kSeleccioneCodigo = QStringLiteral("Debe selecionar un Codigo...");

// Rellenar's modes.
inline const QString kList = QStringLiteral("0");
inline const QString kPrint = QStringLiteral("1");

// An amount as the console shows amounts: gvb::formatFloat with the data module's `formato`.
QString money(const Decimal& amount);
[[deprecated("an amount is a gvb::Decimal")]] QString money(double value);
// A count as the console shows counts: whole, with thousands separators ("1,234"), never as money.
QString count(qint64 n);

// Totals under a grid: running sums, each shown in its label after every row.
class RunningTotals {
public:
    RunningTotals() = default;
    explicit RunningTotals(std::vector<QLabel*> labels) : labels_(std::move(labels)), sums_(labels_.size()) {}
    void bind(std::vector<QLabel*> labels);
    // Sums back to zero and every label emptied.
    void clear();
    // Adds to total i and writes it in its label.
    void add(std::size_t i, const Decimal& amount);
    // Adds to total i, a count, shown whole (count()) from then on.
    void addCount(std::size_t i, qint64 n);
    // Sets total i (a total derived from others) and writes it.
    void set(std::size_t i, const Decimal& amount);
    const Decimal& sum(std::size_t i) const { return sums_.at(i); }
    std::size_t size() const { return sums_.size(); }

private:
    std::vector<QLabel*> labels_;
    std::vector<Decimal> sums_;
    std::vector<bool> counts_;
};

class ReportForm : public TForm {
    Q_OBJECT
public:
    explicit ReportForm(QWidget* parent = nullptr);

    // "Desde :" and "Hasta :"; a form that has them creates them with makeDates().
    gvb::ui::DatePicker* fecha = nullptr;
    gvb::ui::DatePicker* fecha2 = nullptr;
    // The grid the base empties in Limpiar (the form's main grid, when it has one).
    gvb::ui::Grid* Tabla = nullptr;
    RunningTotals totals;

    // Empties the grid and the total labels; changing a filter calls it, only "Procesar" fills.
    virtual void Limpiar();
    // Fills the grid (kList) and prints as well (kPrint).
    virtual void Rellenar(const QString& mode) = 0;

protected:
    void makeDates();         // creates fecha and fecha2 (named so), shown as the regional short date
    void datesToday();        // both dates to the business date SDate
    // The earliest date the user may query: false, after "No puede Consultar Fechas menores a : " and
    // the user's earliest date, when `from` lies before it.
    bool datesAllowed(const QDate& from);
    // The rows of a statement's outcome: nullptr after showing its failure, or, when it returned no
    // row, after showing `noRows` (nothing when `noRows` is empty).
    gvb::Query* rows(const gvb::Outcome& outcome, const QString& noRows);
    // The six sales totals under a grid, made once for every sales form: the right-aligned labels xb
    // (gross), xn (commission), xp (prizes), xu (profit), xg (the bank's gain) and xgr (the sub-bank's
    // gain) into the form's members, bound to `totals`, and the row "Totales :" that shows them: each
    // total under the grid's amount columns in their order (Tabla, made first), or, for a form whose
    // grid has not six of them, in a row of their own (the caption stretched by captionStretch, each
    // total by 1).
    //   footer->addLayout(salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr}));
    QHBoxLayout* salesTotalsRow(const std::array<QLabel**, 6>& labels, int captionStretch = 0);
    // A drill-down level below a sub-bank, laid out once: its code and name, "Desde :" and "Hasta :",
    // "Comision General : " and the F4 hint over the two search boxes and the grid; the totals row,
    // "Diferencia :" and the buttons "Imprimir", "Exportar a Excel" and "Cerrar" under it.
    struct LevelControls {
        QLabel *code, *name, *from, *to, *comige, *difere;
        QLineEdit *pp, *pp1;
        QHBoxLayout* totals;
        QString title;   // a title over everything; empty for none
    };
    struct LevelButtons {
        QPushButton *print, *excel, *close;
    };
    LevelButtons layOutLevel(const LevelControls& c, std::function<void()> print, std::function<void()> excel);
    // "No existen Datos!!!" of a report on the sales history, which holds a day only once it is
    // closed: when the range reaches the business date, the text says so.
    QString historyNoRows() const;
};

inline const QString kTodayAfterClose =
    QStringLiteral("Las ventas de hoy apareceran en este reporte despues del cierre del dia.");

}  // namespace gvb::rep
