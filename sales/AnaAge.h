#pragma once
// ".:: Analisis de Jugada Agencias ::.": triples and terminal sales, their prizes and the profit per
// agency or per lottery over a range, for every lottery, the lotteries proper or the figures. A
// sub-bank console sees only the agencies of its own sub-tree. F2 shows a row's place in the tree, F4
// its months (TfrmApormeses, kind "A"), a double click on a lottery the display form TfrmAnaAge2.
// Its menu entry is hidden.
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

class TfrmAnaAge : public gvb::sales::PlayAnalysisForm {
    Q_OBJECT
public:
    explicit TfrmAnaAge(QWidget* parent = nullptr);
    ~TfrmAnaAge() override;

    QRadioButton *rrb1 = nullptr, *rrb2 = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QComboBox* cLoteriaa = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton* xbr = nullptr;
    QPushButton* xba = nullptr;
    QLineEdit* cLoteriar = nullptr;   // hidden: "code name" or "Todos "
    QLineEdit* cLoteria = nullptr;    // hidden: "code name" or "Todas "
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"

    int view() const;
    gvb::rep::LotteryClass lotteryClass() const;
    const gvb::rep::MonthsInput& monthsInput() const { return months_; }
    const gvb::rep::AgencyChoice& agency() const { return *agency_; }

    void bsSkinButton1Click() { Limpiar(); Rellenar(gvb::rep::kList); }
    void rrb1Click();
    void rrb2Click();
    void Panel3Click();
    void xbrClick();
    void xbaClick();
    void TablaKeyDown(int key);
    void TablaCellDblClick(int row);
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;
    QString exportTitle() const override;

private:
    std::unique_ptr<gvb::rep::ReceiverChoice> receiver_;
    std::unique_ptr<gvb::rep::AgencyChoice> agency_;
    gvb::rep::MonthsInput months_;
    int lastView_ = 0;
};
extern TfrmAnaAge* frmAnaAge;

// "frmAnaAge2": what the lottery view's double click hands over (the lottery, the range, the class
// and the view), shown; it has no behaviour of its own and its grid stays empty.
class TfrmAnaAge2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmAnaAge2(QWidget* parent = nullptr);
    ~TfrmAnaAge2() override;

    QLabel *f1 = nullptr, *f2 = nullptr, *lote = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QRadioButton *rrb1 = nullptr, *rrb2 = nullptr;
    gvb::ui::Grid* Tabla = nullptr;
    QLabel *x1 = nullptr, *x2 = nullptr, *x3 = nullptr, *x4 = nullptr, *x5 = nullptr;
    QPushButton *cmdCerrar = nullptr, *bsSkinButton1 = nullptr, *cmdReporte = nullptr, *BitBtn1 = nullptr;

    void setInput(const QString& lottery, const QDate& from, const QDate& to, gvb::rep::LotteryClass cls, int view);
};
extern TfrmAnaAge2* frmAnaAge2;
