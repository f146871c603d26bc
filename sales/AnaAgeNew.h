#pragma once
// Agency profitability: the agencies of a sub-bank (or all) over a range of dates, narrowed by
// group, operator and product, cut to a number of agencies and ordered by profit, each with its
// sales, commission, prizes and profit and their shares (bl_analisis_rentabilidad, kind
// "agencias"). A double click on the sub-bank redoes the list for that sub-bank; one on the agency
// opens its products (TfrmAnaAgeNew2), whose rows open their winning plays (TfrmAnaAgeNew3), whose
// rows open the ticket detail.
//
// The three levels send one JSON document each, written by gvb::json::Writer (every value escaped,
// so a typed quote stays inside its value), bound as :p_json.
#include "platform/Grid.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb {
class Outcome;
class Query;
namespace ui {
class CodeCombo;
}  // namespace ui
}  // namespace gvb

namespace gvb::renta {

// What one level asks for. Which members a kind writes, and in which order:
//   agencias    rec, f1, f2, lim, tiprep, producto, operadora, gru, orderby, ban, usu, tok
//   agedetalle  age, f1, f2, lim, tiprep, producto, operadora, gru, orderby, ban, usu, tok
//   agepremio   age, f1, f2, tiprep, producto, ban, usu, tok
// f1 and f2 are numbers (yyyymmdd), every other member a string; ban, usu and tok are the console's.
struct AgencyRequest {
    QString tiprep;      // "agencias", "agedetalle" or "agepremio"
    QString rec;         // a sub-bank code or "Todos"
    QString age;         // an agency code
    QDate f1, f2;
    QString lim, producto, operadora, gru, orderby;
};
inline const QString kAgencias = QStringLiteral("agencias");
inline const QString kAgeDetalle = QStringLiteral("agedetalle");
inline const QString kAgePremio = QStringLiteral("agepremio");

QString agencyDocument(const TfrmData& d, const AgencyRequest& r);
// The document parses as a JSON object; otherwise the parser's error is shown (and nothing is called).
bool documentParses(const QString& document);
// "CALL bl_analisis_rentabilidad(:p_json)" on the data module's Query, the document bound.
Outcome callAgencyAnalysis(TfrmData& d, const QString& document);

// The figure columns of the first two levels after their text columns: ventas, pven, comision,
// premios, ppre, utilidad, puti, pprd, and a hidden untitled column never filled.
std::vector<ui::GridColumn> figureColumns();
// Fills one row's figures (amounts rounded with RoundEuros, a null as 0) and adds the amounts as
// returned to totals 0..3 (sales, commission, prizes, profit).
void fillFigures(ui::Grid& grid, Query& q, int row, rep::RunningTotals& totals);

}  // namespace gvb::renta

class TfrmAnaAgeNew : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmAnaAgeNew(QWidget* parent = nullptr);
    ~TfrmAnaAgeNew() override;

    QPushButton* xbr = nullptr;             // the sub-bank, opens the picker
    QLineEdit* cLoteriar = nullptr;         // hidden: "code name", "Todos " or the own code and a blank
    gvb::ui::CodeCombo* xgrupo = nullptr;   // "Todos" and the console's groups; typed text is sent as well
    QComboBox* xOpe = nullptr;              // "Todas" and the operators
    QComboBox* xProdu = nullptr;            // "Todos" and the products
    QLineEdit* xlimite = nullptr;           // how many agencies, "20" at every showing
    QComboBox* xOrden = nullptr;            // "Ascendente" or "Descendente", kept between showings
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QLabel* merata = nullptr;               // hidden: the sub-bank code of the last processing
    QLabel* xcod_agencia = nullptr;         // hidden: emptied by the menu; when set, rows show no codes
    QLabel* x1 = nullptr;
    QLabel* x2 = nullptr;
    QLabel* x3 = nullptr;
    QLabel* x4 = nullptr;
    gvb::rep::ReceiverChoice receiver;

    // The document of the kind "agencias" as the controls stand.
    QString documento() const;
    void Rellenar(const QString& mode) override;
    void bsSkinButton1Click();
    void xbrClick();
    void xgrupoChange();
    void TablaCellDblClick(int col, int row);
    void BitBtn1Click();

protected:
    void FormShow() override;
};
extern TfrmAnaAgeNew* frmAnaAgeNew;
