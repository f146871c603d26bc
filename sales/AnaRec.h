#pragma once
// ".:: Analisis de Jugada Receptores ::.": triples and terminal sales, their prizes and the profit of
// the sub-bank network over a range, by sub-bank (the children of the chosen one), by lottery, by
// operator or by product, for every lottery, the lotteries proper or the figures. F2 shows a row's
// place in the tree, F4 its months (TfrmApormeses), a double click the next level (a new
// TfrmAnaRec2 per drill, freed when it closes). No menu entry opens it.
#include "reports/DrillInputs.h"
#include "reports/Selections.h"
#include "sales/PlayAnalysisForm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TfrmAnaRec : public gvb::sales::PlayAnalysisForm {
    Q_OBJECT
public:
    explicit TfrmAnaRec(QWidget* parent = nullptr);
    ~TfrmAnaRec() override;

    QRadioButton *rrb1 = nullptr, *rrb2 = nullptr, *rrb3 = nullptr, *rrb4 = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QComboBox* cLoteriaa = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton* xbr = nullptr;
    QLineEdit* cLoteriar = nullptr;   // hidden: "code name" or "Todos "
    QLabel* La_b2 = nullptr;          // the selector of the last query
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"

    int view() const;
    gvb::rep::LotteryClass lotteryClass() const;
    // The months form's input left by the last query (kind, mode, selector and conditions).
    const gvb::rep::MonthsInput& monthsInput() const { return months_; }

    void bsSkinButton1Click();
    void rrb1Click();
    void rrbOtherClick();   // views 2 to 4
    void Panel3Click();
    void xbrClick();
    void TablaKeyDown(int key);
    void TablaCellDblClick(int row);
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;
    QString exportTitle() const override;

private:
    void setHeaders();
    std::unique_ptr<gvb::rep::ReceiverChoice> receiver_;
    gvb::rep::MonthsInput months_;
    int lastView_ = 0;
};
extern TfrmAnaRec* frmAnaRec;

// ".:: Analisis de Jugada Sub-Niveles ::.": one row of the level above, one level further down. The
// opener sets the input and shows it; it queries at once. Its scope cannot be changed.
class TfrmAnaRec2 : public gvb::sales::PlayAnalysisForm {
    Q_OBJECT
public:
    explicit TfrmAnaRec2(QWidget* parent = nullptr);
    ~TfrmAnaRec2() override;

    QLabel *rece = nullptr, *oper = nullptr, *sorte = nullptr, *marca = nullptr, *cLote = nullptr;
    QLabel *f1 = nullptr, *f2 = nullptr;
    QRadioButton *rrb1 = nullptr, *rrb2 = nullptr, *rrb3 = nullptr, *rrb4 = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;

    void setInput(const gvb::rep::PlayLevelInput& in);
    const gvb::rep::PlayLevelInput& input() const { return input_; }

    void TablaKeyDown(int key);
    void TablaCellDblClick(int row);
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;
    QString exportTitle() const override;

private:
    void setHeaders(bool operatorLevel);
    gvb::rep::PlayLevelInput input_;
};
extern TfrmAnaRec2* frmAnaRec2;

namespace gvb::sales::play {
// The sub-bank code of a level's "code name" text; empty for "Todos ".
QString receiverCode(const QString& rece);
// Opens the months of a row with `in`, or shows why not: no code, or the user's earliest date.
void openMonths(const TfrmData& d, const gvb::rep::MonthsInput& in, const QString& caption);
}  // namespace gvb::sales::play
