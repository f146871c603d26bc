#include "sales/AnaRec.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "sales/Apormeses.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using gvb::rep::LotteryClass;
namespace play = gvb::sales::play;

TfrmAnaRec* frmAnaRec = nullptr;
TfrmAnaRec2* frmAnaRec2 = nullptr;

namespace {

const QString kAnaRecViews[] = {QStringLiteral("Por Receptor"), QStringLiteral("Por Loteria"),
                                QStringLiteral("Por Operadora"), QStringLiteral("Por Producto")};

int anaRecView(QRadioButton* r1, QRadioButton* r2, QRadioButton* r3) {
    if (r1->isChecked()) return 1;
    if (r2->isChecked()) return 2;
    if (r3->isChecked()) return 3;
    return 4;
}

}  // namespace

namespace gvb::sales::play {

QString receiverCode(const QString& rece) {
    if (rece == gvb::scope::kAllReceivers) return {};
    return TfrmData::mino(rece);
}

void openMonths(const TfrmData& d, const gvb::rep::MonthsInput& in, const QString& caption) {
    if (in.code.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    if (!monthsAllowed(d)) {
        ShowMessage(kLimiteDias);
        return;
    }
    auto& months = gvb::ui::single<TfrmApormeses>();
    months.setInput(in);
    months.setCaption(caption);
    months.ShowModal();
}

}  // namespace gvb::sales::play

// ---- the sub-bank analysis -------------------------------------------------------------------------

TfrmAnaRec::TfrmAnaRec(QWidget* parent)
    : PlayAnalysisForm(parent, {{"codigo", "Codigo", "age"}, {"banca", "Banca", "nom"}}, QStringLiteral("#,##0"), true) {
    setCaption(QStringLiteral(".:: Analisis de Jugada Receptores ::."));
    makeDates();
    auto* views = new QButtonGroup(this);
    rrb1 = gvb::sales::groupedRadio(this, kAnaRecViews[0], "rrb1", views);
    rrb2 = gvb::sales::groupedRadio(this, kAnaRecViews[1], "rrb2", views);
    rrb3 = gvb::sales::groupedRadio(this, kAnaRecViews[2], "rrb3", views);
    rrb4 = gvb::sales::groupedRadio(this, kAnaRecViews[3], "rrb4", views);
    auto* classes = new QButtonGroup(this);
    RB1 = gvb::sales::groupedRadio(this, QStringLiteral("Todas"), "RB1", classes);
    RB2 = gvb::sales::groupedRadio(this, QStringLiteral("Loterias"), "RB2", classes);
    RB3 = gvb::sales::groupedRadio(this, QStringLiteral("Figuras"), "RB3", classes);
    cLoteriaa = gvb::ui::named(new QComboBox(this), QStringLiteral("cLoteriaa"));
    Panel5 = gvb::ui::named(new QWidget(this), QStringLiteral("Panel5"));
    xbr = gvb::ui::named(new QPushButton(Panel5), QStringLiteral("xbr"));
    cLoteriar = gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    La_b2 = gvb::ui::named(new QLabel(this), QStringLiteral("La_b2"));
    auto* p5 = new QHBoxLayout(Panel5);
    p5->setContentsMargins(0, 0, 0, 0);
    p5->addWidget(new QLabel(QStringLiteral("Receptor :"), Panel5));
    p5->addWidget(xbr, 1);
    receiver_ = std::make_unique<gvb::rep::ReceiverChoice>(
        xbr, cLoteriar, gvb::rep::ReceiverSelection{gvb::scope::kAllReceivers, 200, 120, {}});
    receiver_->changed = [this] { Limpiar(); };

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    top->addWidget(fecha2, 0, 3);
    top->addWidget(rrb1, 1, 0);
    top->addWidget(rrb2, 1, 1);
    top->addWidget(rrb3, 1, 2);
    top->addWidget(rrb4, 1, 3);
    top->addWidget(RB1, 2, 0);
    top->addWidget(RB2, 2, 1);
    top->addWidget(RB3, 2, 2);
    top->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 3, 0);
    top->addWidget(cLoteriaa, 3, 1);
    top->addWidget(Panel5, 3, 2, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("TECLAS:  F2: Arbol  F4: Por Meses"), this), 4, 0, 1, 3);
    top->addWidget(La_b2, 4, 3);
    layOut(top, QStringLiteral("Procesar"), [this] { bsSkinButton1Click(); });
    bsSkinButton1 = firstButton_;

    on(rrb1, &QRadioButton::clicked, [this] { rrb1Click(); });
    for (QRadioButton* r : {rrb2, rrb3, rrb4}) on(r, &QRadioButton::clicked, [this] { rrbOtherClick(); });
    for (QRadioButton* r : {RB1, RB2, RB3}) on(r, &QRadioButton::clicked, [this] { Panel3Click(); });
    on(fecha, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmAnaRec::~TfrmAnaRec() {
    if (frmAnaRec == this) frmAnaRec = nullptr;
}

int TfrmAnaRec::view() const { return anaRecView(rrb1, rrb2, rrb3); }
LotteryClass TfrmAnaRec::lotteryClass() const { return gvb::sales::checkedClass(RB2, RB3); }

QString TfrmAnaRec::exportTitle() const { return QStringLiteral("Ana Rentabilidad Receptores "); }

void TfrmAnaRec::setHeaders() {
    static const QString heads[4][2] = {{QStringLiteral("Codigo"), QStringLiteral("Banca")},
                                        {QStringLiteral("Operadora"), QStringLiteral("Loteria")},
                                        {QStringLiteral("Operadora"), QString()},
                                        {QStringLiteral("Operadora"), QStringLiteral("Producto")}};
    Tabla->Columns(QStringLiteral("codigo")).setHeader(heads[view() - 1][0]);
    Tabla->Columns(QStringLiteral("banca")).setHeader(heads[view() - 1][1]);
}

void TfrmAnaRec::FormShow() {
    Limpiar();
    datesToday();
    RB1->setChecked(true);
    rrb1->setChecked(true);
    setHeaders();
    Panel5->hide();
    cLoteriaa->setEnabled(true);
    gvb::rep::fillCatalogue(*cLoteriaa, data(), gvb::rep::Catalogue::Lotteries, play::kTodas);
    receiver_->reset(data());
    months_ = {};
    lastView_ = 0;
}

void TfrmAnaRec::rrb1Click() {
    Limpiar();
    setHeaders();
    receiver_->reset(data());
    Panel5->hide();
    cLoteriaa->setEnabled(true);
}

void TfrmAnaRec::rrbOtherClick() {
    Limpiar();
    xbr->setText(play::kSeleccioneReceptor);
    setHeaders();
    Panel5->show();
    cLoteriaa->setEnabled(false);
}

void TfrmAnaRec::Panel3Click() {
    Limpiar();
    gvb::rep::fillCatalogue(*cLoteriaa, data(), gvb::rep::Catalogue::Lotteries, play::kTodas, lotteryClass());
}

void TfrmAnaRec::xbrClick() {
    xbr->setText(QStringLiteral("..Espere un Momento..."));
    receiver_->pick(this);
}

void TfrmAnaRec::bsSkinButton1Click() {
    Limpiar();
    if (xbr->text().left(5) == QStringLiteral("..Sel")) {
        ShowMessage(play::kDebeSeleccionarReceptor);
        return;
    }
    Rellenar(gvb::rep::kList);
}

void TfrmAnaRec::Rellenar(const QString& mode) {
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    TfrmData& d = data();
    const int v = view();
    const LotteryClass cls = lotteryClass();
    const QString lottery = cLoteriaa->currentText();
    const QString R = receiver_->all() ? QString() : receiver_->code();
    // What F4 hands the months form after this query.
    gvb::rep::MonthsInput m;
    m.kind = QStringLiteral("B");
    if (v == 1) {
        play::monthsOverLotteries(m, lottery, cls);
        m.lotteryClass = cls;
    } else {
        m.mode = QStringLiteral("L");
        m.selector = R.isEmpty() ? play::kTT : R;
        m.subBank = R;
    }
    months_ = m;
    lastView_ = v;
    La_b2->setText(m.selector);
    const QString sql = play::subBankStatement(d, {v, cls, v == 1 ? lottery : play::kTodas, R, fecha->Date(), fecha2->Date()});
    fill(sql, mode, [&] {
        static const QString keyHeads[4][2] = {{QStringLiteral("Codigo"), QStringLiteral("Banca")},
                                               {QStringLiteral("Operadora"), QStringLiteral("Loteria")},
                                               {QStringLiteral("Operadora"), QString()},
                                               {QStringLiteral("Operadora"), QStringLiteral("Producto")}};
        play::PrintSpec s;
        s.title = QStringLiteral("Analisis de Jugada x Receptores");
        s.viewCaption = kAnaRecViews[v - 1];
        s.classCaption = gvb::sales::lotteryClassCaption(cls);
        s.lottery = lottery;
        s.receiver = cLoteriar->text();
        s.from = fecha->Date();
        s.to = fecha2->Date();
        s.head1 = keyHeads[v - 1][0];
        s.head2 = keyHeads[v - 1][1];
        s.key1 = QStringLiteral("age");
        s.key2 = QStringLiteral("nom");
        return s;
    });
}

void TfrmAnaRec::TablaKeyDown(int key) {
    const int row = Tabla->SelectedRow();
    if (key == Qt::Key_F2) {
        showTree(row);
        return;
    }
    if (key != Qt::Key_F4) return;
    // An operator or a product has no months of its own.
    if (row < 0 || lastView_ < 1 || lastView_ > 2) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    gvb::rep::MonthsInput in = months_;
    if (lastView_ == 1) {
        in.code = keyText(0, row);
        in.name = keyText(1, row);
    } else {
        in.code = keyText(1, row);
        in.name.clear();
    }
    play::openMonths(data(), in, play::kMesesReceptor);
}

void TfrmAnaRec::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::PlayLevelInput in;
    const int v = view();
    if (v <= 2) {
        in.receiverText = keyText(0, row) + QStringLiteral(" ") + keyText(1, row);
    } else {
        in.receiverText = xbr->text();
        in.operatorCode = keyText(0, row);
        in.product = keyText(1, row);
        in.level = QStringLiteral("0");
    }
    in.lotteryChoice = cLoteriaa->currentText();
    in.fecha = fecha->Date();
    in.fecha2 = fecha2->Date();
    in.lotteryClass = lotteryClass();
    in.view = v;
    gvb::rep::openLevel<TfrmAnaRec2>(this, [&](TfrmAnaRec2& f) { f.setInput(in); });
}

// ---- one level below -------------------------------------------------------------------------------

TfrmAnaRec2::TfrmAnaRec2(QWidget* parent)
    : PlayAnalysisForm(parent, {{"codigo", "Codigo", "age"}, {"banca", "Banca", "nom"}}, QString(), true) {
    setCaption(QStringLiteral(".:: Analisis de Jugada Sub-Niveles ::."));
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    rece = label("rece");
    oper = label("oper");
    sorte = label("sorte");
    marca = label("marca");
    marca->hide();
    cLote = label("cLote");
    f1 = label("f1");
    f2 = label("f2");
    auto* views = new QButtonGroup(this);
    rrb1 = gvb::sales::groupedRadio(this, kAnaRecViews[0], "rrb1", views);
    rrb2 = gvb::sales::groupedRadio(this, kAnaRecViews[1], "rrb2", views);
    rrb3 = gvb::sales::groupedRadio(this, kAnaRecViews[2], "rrb3", views);
    rrb4 = gvb::sales::groupedRadio(this, kAnaRecViews[3], "rrb4", views);
    auto* classes = new QButtonGroup(this);
    RB1 = gvb::sales::groupedRadio(this, QStringLiteral("Todas"), "RB1", classes);
    RB2 = gvb::sales::groupedRadio(this, QStringLiteral("Loterias"), "RB2", classes);
    RB3 = gvb::sales::groupedRadio(this, QStringLiteral("Figuras"), "RB3", classes);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 0, 0);
    top->addWidget(rece, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 0, 2);
    top->addWidget(cLote, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    top->addWidget(f1, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    top->addWidget(f2, 1, 3);
    top->addWidget(rrb1, 2, 0);
    top->addWidget(rrb2, 2, 1);
    top->addWidget(rrb3, 2, 2);
    top->addWidget(rrb4, 2, 3);
    top->addWidget(RB1, 3, 0);
    top->addWidget(RB2, 3, 1);
    top->addWidget(RB3, 3, 2);
    top->addWidget(oper, 4, 0);
    top->addWidget(sorte, 4, 1);
    top->addWidget(new QLabel(QStringLiteral("TECLAS:  F4: Por Meses"), this), 4, 2, 1, 2);
    layOut(top);
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmAnaRec2::~TfrmAnaRec2() {
    if (frmAnaRec2 == this) frmAnaRec2 = nullptr;
}

QString TfrmAnaRec2::exportTitle() const { return QStringLiteral("Ana Rentabili Rece Sub_niveles "); }

void TfrmAnaRec2::setInput(const gvb::rep::PlayLevelInput& in) {
    input_ = in;
    frmAnaRec2 = this;
    rece->setText(in.receiverText);
    oper->setText(in.operatorCode);
    sorte->setText(in.product);
    marca->setText(in.level);
    cLote->setText(in.lotteryChoice);
    f1->setText(gvb::rep::shortDate(in.fecha));
    f2->setText(gvb::rep::shortDate(in.fecha2));
    QRadioButton* views[] = {rrb1, rrb2, rrb3, rrb4};
    views[std::clamp(in.view, 1, 4) - 1]->setChecked(true);
    gvb::sales::checkClass(in.lotteryClass, RB1, RB2, RB3);
}

void TfrmAnaRec2::setHeaders(bool operatorLevel) {
    QString h0 = QStringLiteral("Codigo"), h1 = QStringLiteral("Banca");
    if (input_.view == 3 && operatorLevel) h0 = QStringLiteral("Operadora"), h1.clear();
    else if (input_.view >= 3) h0 = QStringLiteral("Producto"), h1 = QStringLiteral("Loteria");
    Tabla->Columns(QStringLiteral("codigo")).setHeader(h0);
    Tabla->Columns(QStringLiteral("banca")).setHeader(h1);
}

void TfrmAnaRec2::FormShow() {
    for (QRadioButton* r : {rrb1, rrb2, rrb3, rrb4, RB1, RB2, RB3}) r->setEnabled(false);
    Rellenar(gvb::rep::kList);
}

void TfrmAnaRec2::Rellenar(const QString& mode) {
    Limpiar();
    gvb::sales::play::SubLevelQuery q;
    q.view = input_.view;
    q.cls = input_.lotteryClass;
    q.cLote = input_.lotteryChoice;
    q.all = input_.receiverText == gvb::scope::kAllReceivers;
    q.receiver = play::receiverCode(input_.receiverText);
    q.oper = input_.operatorCode;
    q.sorte = input_.product;
    q.operatorLevel = input_.view == 3 && input_.level == QStringLiteral("0");
    q.from = input_.fecha;
    q.to = input_.fecha2;
    setHeaders(q.operatorLevel);
    const QString sql = play::subLevelStatement(data(), q);
    // Once the operator level has been shown, this level answers at the product level.
    if (q.view == 3) {
        input_.level = QStringLiteral("1");
        marca->setText(input_.level);
    }
    fill(sql, mode, [&] {
        play::PrintSpec s;
        s.title = QStringLiteral("Analisis Jug. x Receptores Sub_niveles");
        s.viewCaption = kAnaRecViews[std::clamp(q.view, 1, 4) - 1];
        s.classCaption = gvb::sales::lotteryClassCaption(q.cls);
        s.lottery = input_.lotteryChoice;
        s.receiver = input_.receiverText;
        s.from = input_.fecha;
        s.to = input_.fecha2;
        s.head1 = Tabla->Columns(QStringLiteral("codigo")).header();
        s.head2 = Tabla->Columns(QStringLiteral("banca")).header();
        s.key1 = QStringLiteral("age");
        s.key2 = QStringLiteral("nom");
        return s;
    });
}

void TfrmAnaRec2::TablaKeyDown(int key) {
    const int row = Tabla->SelectedRow();
    if (key == Qt::Key_F2) {
        showTree(row);
        return;
    }
    if (key != Qt::Key_F4) return;
    if (row < 0 || input_.view > 2) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    const QString R = play::receiverCode(input_.receiverText);
    gvb::rep::MonthsInput in;
    in.kind = QStringLiteral("B");
    in.lotteryClass = input_.lotteryClass;
    if (input_.view == 1) {
        // The row's sub-bank, month by month, in this level's lotteries.
        play::monthsOverLotteries(in, input_.lotteryChoice, input_.lotteryClass);
        in.code = keyText(0, row);
        in.name = keyText(1, row);
    } else {
        // The row's lottery, month by month, for this level's sub-bank.
        in.mode = QStringLiteral("L");
        in.selector = R.isEmpty() ? play::kTT : R;
        in.onlyCode = R;
        in.code = keyText(1, row);
    }
    play::openMonths(data(), in, play::kMesesReceptor);
}

void TfrmAnaRec2::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::PlayLevelInput in = input_;
    if (input_.view <= 2) {
        in.receiverText = keyText(0, row) + QStringLiteral(" ") + keyText(1, row);
    } else {
        in.operatorCode = keyText(0, row);
        in.product = keyText(1, row);
        in.level = QStringLiteral("1");
    }
    // Every level belongs to the analysis that opened the first one.
    QWidget* owner = frmAnaRec ? static_cast<QWidget*>(frmAnaRec) : this;
    gvb::rep::openLevel<TfrmAnaRec2>(owner, [&](TfrmAnaRec2& f) { f.setInput(in); });
}
