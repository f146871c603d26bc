#include "sales/AnaAge.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "sales/AnaRec.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::rep::LotteryClass;
namespace play = gvb::sales::play;

TfrmAnaAge* frmAnaAge = nullptr;
TfrmAnaAge2* frmAnaAge2 = nullptr;

TfrmAnaAge::TfrmAnaAge(QWidget* parent)
    : PlayAnalysisForm(parent,
                       {{"xrece", "Receptor", "rece"}, {"codigo", "Codigo", "age"}, {"banca", "Agencia", "nom"}},
                       QStringLiteral("#,##0"), false) {
    setCaption(QStringLiteral(".:: Analisis de Jugada Agencias ::."));
    Tabla->Columns(QStringLiteral("por_tri")).setHeader(QStringLiteral("%Trip."));
    Tabla->Columns(QStringLiteral("por_vtater")).setHeader(QStringLiteral("%Ter."));
    makeDates();
    auto* views = new QButtonGroup(this);
    rrb1 = gvb::sales::groupedRadio(this, QStringLiteral("Por Agencia"), "rrb1", views);
    rrb2 = gvb::sales::groupedRadio(this, QStringLiteral("Por Loteria"), "rrb2", views);
    auto* classes = new QButtonGroup(this);
    RB1 = gvb::sales::groupedRadio(this, QStringLiteral("Todas"), "RB1", classes);
    RB2 = gvb::sales::groupedRadio(this, QStringLiteral("Loterias"), "RB2", classes);
    RB3 = gvb::sales::groupedRadio(this, QStringLiteral("Figuras"), "RB3", classes);
    cLoteriaa = gvb::ui::named(new QComboBox(this), QStringLiteral("cLoteriaa"));
    Panel5 = gvb::ui::named(new QWidget(this), QStringLiteral("Panel5"));
    xbr = gvb::ui::named(new QPushButton(Panel5), QStringLiteral("xbr"));
    xba = gvb::ui::named(new QPushButton(Panel5), QStringLiteral("xba"));
    cLoteriar = gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteria = gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteria"));
    cLoteriar->hide();
    cLoteria->hide();
    auto* p5 = new QHBoxLayout(Panel5);
    p5->setContentsMargins(0, 0, 0, 0);
    p5->addWidget(new QLabel(QStringLiteral("Receptor :"), Panel5));
    p5->addWidget(xbr, 1);
    p5->addWidget(new QLabel(QStringLiteral("Agencias :"), Panel5));
    p5->addWidget(xba, 1);
    receiver_ = std::make_unique<gvb::rep::ReceiverChoice>(
        xbr, cLoteriar, gvb::rep::ReceiverSelection{gvb::scope::kAllReceivers, 200, 120, {}});
    agency_ = std::make_unique<gvb::rep::AgencyChoice>(
        xba, cLoteria, gvb::rep::AgencySelection{gvb::scope::kAllAgenciesTitle, gvb::scope::kAllReceivers, 200, 170});
    // CambioAge: a new sub-bank puts the agency back on "Todas " and narrows its picker.
    receiver_->changed = [this] {
        agency_->follow(data(), receiver_->text());
        Limpiar();
    };
    agency_->changed = [this] { Limpiar(); };

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    top->addWidget(fecha2, 0, 3);
    top->addWidget(rrb1, 1, 0);
    top->addWidget(rrb2, 1, 1);
    top->addWidget(RB1, 2, 0);
    top->addWidget(RB2, 2, 1);
    top->addWidget(RB3, 2, 2);
    top->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 3, 0);
    top->addWidget(cLoteriaa, 3, 1);
    top->addWidget(Panel5, 3, 2, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("TECLAS:  F2: Arbol Padres  F4: Por Meses"), this), 4, 0, 1, 4);
    layOut(top, QStringLiteral("Procesar"), [this] { bsSkinButton1Click(); });
    bsSkinButton1 = firstButton_;

    on(rrb1, &QRadioButton::clicked, [this] { rrb1Click(); });
    on(rrb2, &QRadioButton::clicked, [this] { rrb2Click(); });
    for (QRadioButton* r : {RB1, RB2, RB3}) on(r, &QRadioButton::clicked, [this] { Panel3Click(); });
    on(fecha, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmAnaAge::~TfrmAnaAge() {
    if (frmAnaAge == this) frmAnaAge = nullptr;
}

int TfrmAnaAge::view() const { return rrb2->isChecked() ? 2 : 1; }

LotteryClass TfrmAnaAge::lotteryClass() const { return gvb::sales::checkedClass(RB2, RB3); }

QString TfrmAnaAge::exportTitle() const { return QStringLiteral("Analisis Jugada Agencias "); }

void TfrmAnaAge::FormShow() {
    Limpiar();
    datesToday();
    RB1->setChecked(true);
    rrb1->setChecked(true);
    rrb1Click();
    gvb::rep::fillCatalogue(*cLoteriaa, data(), gvb::rep::Catalogue::Lotteries, play::kTodas);
    receiver_->reset(data());
    agency_->follow(data(), QString());
    months_ = {};
    lastView_ = 0;
}

void TfrmAnaAge::rrb1Click() {
    Limpiar();
    Tabla->Columns(QStringLiteral("xrece")).setHeader(QStringLiteral("Receptor"));
    Tabla->Columns(QStringLiteral("codigo")).setHeader(QStringLiteral("Codigo"));
    Tabla->Columns(QStringLiteral("banca")).setHeader(QStringLiteral("Agencia"));
    Panel5->hide();
    cLoteriaa->setEnabled(true);
}

void TfrmAnaAge::rrb2Click() {
    Limpiar();
    Tabla->Columns(QStringLiteral("xrece")).setHeader(QString());
    Tabla->Columns(QStringLiteral("codigo")).setHeader(QString());
    Tabla->Columns(QStringLiteral("banca")).setHeader(QStringLiteral("Loteria"));
    Panel5->show();
    // The lottery view always covers every lottery of the class.
    cLoteriaa->setCurrentIndex(std::max(0, cLoteriaa->findText(play::kTodas)));
    cLoteriaa->setEnabled(false);
}

void TfrmAnaAge::Panel3Click() {
    Limpiar();
    gvb::rep::fillCatalogue(*cLoteriaa, data(), gvb::rep::Catalogue::Lotteries, play::kTodas, lotteryClass());
}

void TfrmAnaAge::xbrClick() {
    xbr->setText(QStringLiteral("..Espere un Momento..."));
    receiver_->pick(this);
}

void TfrmAnaAge::xbaClick() {
    xba->setText(QStringLiteral("..Espere un Momento..."));
    agency_->pick(this);
}

void TfrmAnaAge::Rellenar(const QString& mode) {
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    TfrmData& d = data();
    const int v = view();
    const LotteryClass cls = lotteryClass();
    const QString lottery = v == 1 ? cLoteriaa->currentText() : play::kTodas;
    play::AgencyQuery q;
    q.view = v;
    q.cls = cls;
    q.lottery = lottery;
    q.from = fecha->Date();
    q.to = fecha2->Date();
    // A sub-bank console sees the agencies of its own sub-tree only, in either view.
    if (gvb::scope::isSubBankConsole(d)) {
        const auto s = play::subTreeCondition(d, v == 1 ? receiver_->code() : d.BDBANCA);
        if (!s) return;
        q.subTree = *s;
    }
    gvb::rep::MonthsInput m;
    m.kind = QStringLiteral("A");
    m.lotteryClass = cls;
    if (v == 1) {
        play::monthsOverLotteries(m, lottery, cls);
    } else {
        q.receiver = receiver_->all() ? QString() : receiver_->code();
        q.agency = agency_->all() ? QString() : agency_->code();
        m.mode = QStringLiteral("L");
        m.selector = q.receiver.isEmpty() ? play::kTT : q.receiver;
        m.onlyCode = q.agency;
    }
    months_ = m;
    lastView_ = v;
    fill(play::agencyStatement(d, q), mode, [&] {
        play::PrintSpec s;
        s.title = QStringLiteral("Analisis de Jugada x Agencia");
        s.viewCaption = v == 1 ? QStringLiteral("Por Agencia") : QStringLiteral("Por Loteria");
        s.classCaption = gvb::sales::lotteryClassCaption(cls);
        s.lottery = cLoteriaa->currentText();
        s.receiver = cLoteriar->text();
        s.from = q.from;
        s.to = q.to;
        s.head1 = v == 1 ? QStringLiteral("Banca") : QString();
        s.head2 = v == 1 ? QStringLiteral("Agencia") : QStringLiteral("Loteria");
        s.key1 = QStringLiteral("rece");
        s.key2 = v == 1 ? QStringLiteral("age") : QStringLiteral("nom");
        return s;
    });
}

void TfrmAnaAge::TablaKeyDown(int key) {
    const int row = Tabla->SelectedRow();
    if (key == Qt::Key_F2) {
        showTree(row);
        return;
    }
    if (key != Qt::Key_F4) return;
    if (row < 0 || lastView_ == 0) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    gvb::rep::MonthsInput in = months_;
    if (lastView_ == 1) {
        in.code = keyText(1, row);
        in.name = keyText(2, row);
    } else {
        in.code = keyText(2, row);
        in.name.clear();
    }
    play::openMonths(data(), in, play::kMesesAgencia);
}

void TfrmAnaAge::TablaCellDblClick(int row) {
    if (view() != 2 || row < 0 || row >= Tabla->RowCount()) return;
    auto& shown = gvb::ui::single<TfrmAnaAge2>();
    shown.setInput(keyText(2, row), fecha->Date(), fecha2->Date(), lotteryClass(), view());
    shown.ShowModal();
}

// ---- the display form ------------------------------------------------------------------------------

TfrmAnaAge2::TfrmAnaAge2(QWidget* parent) : TForm(parent) {
    setCaption(QStringLiteral("frmAnaAge2"));
    resize(1000, 560);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    f1 = label("f1");
    f2 = label("f2");
    lote = label("lote");
    auto* classes = new QButtonGroup(this);
    RB1 = gvb::sales::groupedRadio(this, QStringLiteral("Todas"), "RB1", classes);
    RB2 = gvb::sales::groupedRadio(this, QStringLiteral("Sin Signo"), "RB2", classes);
    RB3 = gvb::sales::groupedRadio(this, QStringLiteral("Con Signo"), "RB3", classes);
    auto* views = new QButtonGroup(this);
    rrb1 = gvb::sales::groupedRadio(this, QStringLiteral("Por Agencia"), "rrb1", views);
    rrb2 = gvb::sales::groupedRadio(this, QStringLiteral("Por Loteria"), "rrb2", views);
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    std::vector<gvb::ui::GridColumn> columns{{"xrece", "Receptor", gvb::ui::ColumnKind::Text, 90},
                                             {"codigo", "Codigo", gvb::ui::ColumnKind::Text, 90},
                                             {"banca", "Agencia", gvb::ui::ColumnKind::Text, 90}};
    for (auto& c : play::figureColumns(QStringLiteral("#,##0.00"), QString())) columns.push_back(c);
    Tabla->SetColumns(columns);
    x1 = label("x1");
    x2 = label("x2");
    x3 = label("x3");
    x4 = label("x4");
    x5 = label("x5");
    auto* box = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    top->addWidget(f1, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    top->addWidget(f2, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 0, 4);
    top->addWidget(lote, 0, 5);
    top->addWidget(RB1, 1, 0);
    top->addWidget(RB2, 1, 1);
    top->addWidget(RB3, 1, 2);
    top->addWidget(rrb1, 1, 3);
    top->addWidget(rrb2, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("TECLAS:  F2: Arbol Padres  F4: Por Meses"), this), 2, 0, 1, 4);
    box->addLayout(top);
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4, x5}) foot->addWidget(x, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [] {});
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [] {});
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [] {});
    box->addLayout(buttons.layout());
}

TfrmAnaAge2::~TfrmAnaAge2() {
    if (frmAnaAge2 == this) frmAnaAge2 = nullptr;
}

void TfrmAnaAge2::setInput(const QString& lottery, const QDate& from, const QDate& to, LotteryClass cls, int view) {
    lote->setText(lottery);
    f1->setText(gvb::rep::shortDate(from));
    f2->setText(gvb::rep::shortDate(to));
    gvb::sales::checkClass(cls, RB1, RB2, RB3);
    (view == 2 ? rrb2 : rrb1)->setChecked(true);
}
