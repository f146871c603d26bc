#pragma once
// The form the play analyses share (TfrmAnaRec, TfrmAnaRec2, TfrmAnaAge): the grid with its key
// columns and the figure columns, the five totals x1 .. x5, the search boxes, the fill, the print and
// the workbook. Each analysis writes its controls, statements and drill-downs.
#include "reports/Figures.h"
#include "reports/ReportForm.h"
#include "sales/PlayAnalysis.h"

#include <functional>
#include <utility>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace gvb::sales {

class PlayAnalysisForm : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    // A key column: its grid name and header, and the statement's column it shows in upper case.
    struct Key {
        QString name, header, field;
    };
    PlayAnalysisForm(QWidget* parent, std::vector<Key> keys, const QString& shareMask, bool searchBoxes);

    QLineEdit* pp = nullptr;    // search on column 1 (the name)
    QLineEdit* pp1 = nullptr;   // search on column 0 (the code)
    QLabel *x1 = nullptr, *x2 = nullptr, *x3 = nullptr, *x4 = nullptr, *x5 = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;    // "Cerrar"

    void Limpiar() override;
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void BitBtn1Click() { play::exportGrid(*Tabla, data(), exportTitle()); }
    void cmdCerrarClick() { Close(); }
    // The grid's key cell of a row (empty without a row).
    QString keyText(int column, int row) const;

protected:
    // The grid, search boxes, totals and buttons under `top`; `first` is a button before "Imprimir"
    // ("Procesar"), or none.
    void layOut(QLayout* top, const QString& firstCaption = {}, std::function<void()> first = {});
    // Runs `statement`, fills the grid and, for kPrint, previews the rows with spec(). False when it
    // failed or found nothing (the message shown).
    bool fill(const QString& statement, const QString& mode, const std::function<play::PrintSpec()>& spec);
    virtual QString exportTitle() const = 0;
    // F2: the tree of the row's code in column 0, or "Debe selecionar un Codigo...".
    void showTree(int row);

    QPushButton* firstButton_ = nullptr;

private:
    std::vector<Key> keys_;
    gvb::rep::PlayAnalysisTotals sums_;
};

QString lotteryClassCaption(gvb::rep::LotteryClass cls);

// A radio button of the analyses' views and lottery classes, named and put in its group.
QRadioButton* groupedRadio(QWidget* parent, const QString& caption, const char* name, QButtonGroup* group);
// The lottery class of the three class radios ("Todas", then the lotteries' and the figures' own):
// the one ticked, and the one to tick for a class.
gvb::rep::LotteryClass checkedClass(const QRadioButton* lotteries, const QRadioButton* figures);
void checkClass(gvb::rep::LotteryClass cls, QRadioButton* all, QRadioButton* lotteries, QRadioButton* figures);

}  // namespace gvb::sales
