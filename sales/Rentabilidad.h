#pragma once
// What the sub-bank profitability forms share: the grid of bl_ana_rent's rows (two texts, then sales,
// commission, prizes and profit, each with its share, and the prizes as a share of the sales), its
// fill with the chart points and the four totals, the call, and the chart form's opening. The
// operator and sales forms are one form (TAnaRecDetalle) that differ in caption, header, drill and
// export title.
//
//   gvb::renta::setColumns(*Tabla);
//   gvb::Query* q = rows(gvb::renta::callAnaRent(*this, d, args), gvb::rep::kNoExistenDatos);
//   if (q) gvb::renta::fill(*Tabla, *q, {"operadora", "producto", "producto"}, totals);
#include "core/base/Scope.h"
#include "reports/ReportForm.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmData;

namespace gvb {
class Outcome;
class Query;
}  // namespace gvb

namespace gvb::renta {

inline const QString kDebeProcesar = QStringLiteral("Debe Procesar Jugada...");

// The eleven columns: "c0" and "c1" (texts), "ventas", "pv", "comision", "pc", "premios", "pp",
// "utilidad", "pu", "ppd".
void setColumns(ui::Grid& grid);

// Which fields go to the two text columns (upper-cased) and which one names a row on the charts (as
// returned). An empty field leaves its column empty.
struct TextFields {
    QString c0, c1, name;
};
// Fills the grid with the rows of bl_ana_rent (a null amount or share as 0), adds each row's points
// to the chart form and its sales, commission, prizes and profit to totals 0..3.
void fill(ui::Grid& grid, Query& q, const TextFields& fields, rep::RunningTotals& totals);

struct AnaRentArgs {
    QString receptor;    // a sub-bank code or "Todos"
    QDate desde, hasta;
    QString producto = gvb::scope::kAllItem;
    QString tipo;        // "recope", "recpro", "reclot", "recopedet"
    QString operadora;
};
// CALL bl_ana_rent(...) on the data module's Query with the console's identity, as the form's long
// read (gvb::selectLong: in a query thread under the wait form, except during FormShow).
Outcome callAnaRent(const TForm& form, TfrmData& d, const AnaRentArgs& a);

// "Graficos": the chart form, or "Debe Procesar Jugada..." while `x1` is empty (nothing listed).
void showChartChecked(const QLabel* x1);
// F10: the chart form as it stands.
void showChart();

}  // namespace gvb::renta

// The products of one operator for a sub-bank (or all) and a range, listed at once when shown, with
// the four totals and the chart points. The operator form drills to the sales form on the sales
// column; the sales form lists only the product it was opened for.
class TAnaRecDetalle : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TAnaRecDetalle(QWidget* parent = nullptr);

    // Set by the opener before showing.
    QLabel* xfe = nullptr;      // first date, short date text
    QLabel* xfe2 = nullptr;     // last date
    QLabel* xrece = nullptr;    // the sub-bank: "code name", "Todos " or the console's own code and a blank
    QLabel* xope = nullptr;     // the operator
    void setRange(const QDate& desde, const QDate& hasta);

    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel"
    QPushButton* grafi = nullptr;       // "Graficos"
    QPushButton* cmdCerrar = nullptr;
    QLabel* x1 = nullptr;
    QLabel* x2 = nullptr;
    QLabel* x3 = nullptr;
    QLabel* x4 = nullptr;
    QLineEdit* pp = nullptr;            // search on column 1
    QLineEdit* pp1 = nullptr;           // search on column 0

    void Limpiar() override;
    void Rellenar(const QString& mode) override;
    void grafiClick();
    void BitBtn1Click();
    virtual void TablaCellDblClick(int col, int row) { (void)col, (void)row; }

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* e) override;
    // The product the list is narrowed to ("Todos": every product of the operator).
    virtual QString producto() const { return gvb::scope::kAllItem; }
    virtual QString exportTitle() const = 0;
    // Lays out the header's labels; `extra` adds the form's own ones after the operator.
    void layOut(const std::function<void(class QGridLayout&, int row)>& extra = {});

    QDate desde_, hasta_;
};
