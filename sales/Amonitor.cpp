#include "sales/Amonitor.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/QueryThread.h"
#include "core/ReceiverTree.h"
#include "core/base/Scope.h"
#include "core/qespSearchTreeview.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ReportForm.h"
#include "reports/NumberLabel.h"
#include "reports/ReportSql.h"
#include "sales/rptnumeros21.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAmonitor* frmAmonitor = nullptr;

namespace {

const QString kAmonitorOpen = QStringLiteral("Abiertas");

}  // namespace

TfrmAmonitor::TfrmAmonitor(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAmonitor"));
    setCaption(QStringLiteral(".:: Monitoreo de Vtas. ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(980, 640);

    // The sub-bank: its button, the hidden argument and the tree panel.
    boto_rec = named(new QPushButton(this), QStringLiteral("boto_rec"));
    boto_rec->setAutoDefault(false);
    cLoteriar = named(new QLabel(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    panelArbol = named(new QWidget(this), QStringLiteral("panelArbol"));
    SearchBox = named(new QLineEdit(panelArbol), QStringLiteral("SearchBox"));
    tv = named(new TQespSearchTreeview(panelArbol), QStringLiteral("tv"));
    tv->SetSearchBox(SearchBox);
    gvb::paintReceiverTree(*tv);
    {
        auto* search = new QHBoxLayout;
        search->addWidget(new QLabel(QStringLiteral("Buscar :"), panelArbol));
        search->addWidget(SearchBox, 1);
        auto* v = new QVBoxLayout(panelArbol);
        v->setContentsMargins(0, 0, 0, 0);
        v->addLayout(search);
        v->addWidget(tv, 1);
    }

    // The filters.
    auto* lotteries = new QGroupBox(QStringLiteral(" Loterias: "), this);
    L1 = named(new QRadioButton(QStringLiteral("Todas"), lotteries), QStringLiteral("L1"));
    L1->hide();
    L2 = named(new QRadioButton(QStringLiteral("Abiertas"), lotteries), QStringLiteral("L2"));
    L3 = named(new QRadioButton(QStringLiteral("Seleccion"), lotteries), QStringLiteral("L3"));
    {
        auto* h = new QHBoxLayout(lotteries);
        h->addWidget(L2);
        h->addWidget(L3);
    }
    auto* numbers = new QGroupBox(QStringLiteral("  Numeros : "), this);
    N1 = named(new QRadioButton(QStringLiteral("Todos"), numbers), QStringLiteral("N1"));
    N2 = named(new QRadioButton(QStringLiteral("Triples"), numbers), QStringLiteral("N2"));
    N3 = named(new QRadioButton(QStringLiteral("Terminales"), numbers), QStringLiteral("N3"));
    n4 = named(new QRadioButton(QStringLiteral("Cuadruple"), numbers), QStringLiteral("n4"));
    {
        auto* h = new QHBoxLayout(numbers);
        for (QRadioButton* b : {N1, N2, N3, n4}) h->addWidget(b);
    }
    auto* signs = new QGroupBox(QStringLiteral("Signo : "), this);
    s1 = named(new QRadioButton(QStringLiteral("Todos"), signs), QStringLiteral("s1"));
    s2 = named(new QRadioButton(QStringLiteral("Sin Signo"), signs), QStringLiteral("s2"));
    s3 = named(new QRadioButton(QStringLiteral("Con Signo"), signs), QStringLiteral("s3"));
    {
        auto* h = new QHBoxLayout(signs);
        for (QRadioButton* b : {s1, s2, s3}) h->addWidget(b);
    }
    montoMinimo = named(new QLineEdit(this), QStringLiteral("montoMinimo"));
    montoMinimo->setMaxLength(20);
    montoMinimo->setMaximumWidth(110);

    panelLoterias = named(new QWidget(this), QStringLiteral("panelLoterias"));
    listado = named(new gvb::ui::CheckList(panelLoterias), QStringLiteral("listado"));
    {
        auto* v = new QVBoxLayout(panelLoterias);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(listado);
    }

    R1 = named(new QLabel(this), QStringLiteral("R1"));
    R2 = named(new QLabel(this), QStringLiteral("R2"));
    panelSegundos = named(new QWidget(this), QStringLiteral("panelSegundos"));
    panelSegundos->setAutoFillBackground(true);
    panelSegundos->setStyleSheet(QStringLiteral("background-color: #c8e6c9;"));
    segundos = named(new QLabel(QStringLiteral("0"), panelSegundos), QStringLiteral("segundos"));
    {
        auto* h = new QHBoxLayout(panelSegundos);
        h->setContentsMargins(4, 2, 4, 2);
        h->addWidget(segundos);
        h->addWidget(new QLabel(QStringLiteral("Seg."), panelSegundos));
    }
    totalVentas = named(new QLabel(this), QStringLiteral("totalVentas"));

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({
        {QStringLiteral("loteria"), QStringLiteral("Loteria"), ColumnKind::Text, 140},
        {QStringLiteral("nro"), QStringLiteral("Nro"), ColumnKind::Text, 70},
        {QStringLiteral("signo"), QStringLiteral("Signo/Ani."), ColumnKind::Text, 150},
        {QStringLiteral("mt"), QStringLiteral("Vendido por"), ColumnKind::Money, 110, QStringLiteral("#,##0.00")},
        {QStringLiteral("cuenta"), QStringLiteral("Veces V."), ColumnKind::Integer, 80, QStringLiteral("#,##0")},
        {QStringLiteral("maxm"), QStringLiteral("Max.Vta."), ColumnKind::Money, 100, QStringLiteral("#,##0.00")},
        {QStringLiteral("av"), QStringLiteral("Average"), ColumnKind::Money, 0, {}, false},
        {QStringLiteral("var"), QStringLiteral("Varianza"), ColumnKind::Money, 0, QStringLiteral("0.0000"), false},
        {QStringLiteral("ticket"), QStringLiteral("ticket"), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("codigo_age"), QStringLiteral("codigo_age"), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("fecha"), QStringLiteral("fecha"), ColumnKind::Date, 0, {}, false},
        {QStringLiteral("nombre"), QStringLiteral("nombre"), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("sorte"), QString(), ColumnKind::Text, 0, {}, false},
    });

    Boto2 = named(new QPushButton(QStringLiteral("Monitorear"), this), QStringLiteral("Boto2"));
    Boto3 = named(new QPushButton(QStringLiteral("Pausar"), this), QStringLiteral("Boto3"));
    Boto4 = named(new QPushButton(QStringLiteral("Siguiente"), this), QStringLiteral("Boto4"));
    Boto1 = named(new QPushButton(QStringLiteral("Anterior"), this), QStringLiteral("Boto1"));
    Boto5 = named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("Boto5"));
    for (QPushButton* b : {Boto2, Boto3, Boto4, Boto1, Boto5}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(boto_rec, 1);
    top->addWidget(lotteries);
    top->addWidget(numbers);
    top->addWidget(signs);
    auto* middle = new QHBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Rango de Vta. > A: "), this));
    middle->addWidget(montoMinimo);
    middle->addSpacing(16);
    middle->addWidget(new QLabel(QStringLiteral("Registros :"), this));
    middle->addWidget(R1);
    middle->addWidget(new QLabel(QStringLiteral("A"), this));
    middle->addWidget(R2);
    middle->addStretch(1);
    middle->addWidget(panelSegundos);
    auto* body = new QHBoxLayout;
    body->addWidget(panelArbol, 2);
    body->addWidget(Tabla, 5);
    body->addWidget(panelLoterias, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total :"), this));
    bottom->addWidget(totalVentas);
    bottom->addStretch(1);
    for (QPushButton* b : {Boto2, Boto3, Boto1, Boto4, Boto5}) bottom->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle);
    outer->addLayout(body, 1);
    outer->addLayout(bottom);

    refresco = new QTimer(this);
    refresco->setObjectName(QStringLiteral("refresco"));
    refresco->setInterval(30000);
    contador = new QTimer(this);
    contador->setObjectName(QStringLiteral("contador"));
    contador->setInterval(1000);

    on(Boto2, &QPushButton::clicked, [this] { Boto2Click(); });
    on(Boto3, &QPushButton::clicked, [this] { Boto3Click(); });
    on(Boto4, &QPushButton::clicked, [this] { Boto4Click(); });
    on(Boto1, &QPushButton::clicked, [this] { Boto1Click(); });
    on(Boto5, &QPushButton::clicked, [this] { Boto5Click(); });
    on(boto_rec, &QPushButton::clicked, [this] { boto_recClick(); });
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
    on(L3, &QRadioButton::clicked, [this] { L3Click(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    on(refresco, &QTimer::timeout, [this] { refrescoTimer(); });
    on(contador, &QTimer::timeout, [this] { contadorTimer(); });
}

TfrmAmonitor::~TfrmAmonitor() {
    if (frmAmonitor == this) frmAmonitor = nullptr;
}

void TfrmAmonitor::FormShow() {
    refresco->stop();
    contador->stop();
    SearchBox->clear();
    Tabla->ClearRows();
    L2->setChecked(true);
    N1->setChecked(true);
    s1->setChecked(true);
    montoMinimo->setText(QStringLiteral("0"));
    listado->clear();
    ids.clear();
    x11 = 0;
    x22 = 1000;
    R1->setText(QStringLiteral("0"));
    R2->setText(QStringLiteral("1.000"));
    va = 0;
    segundos->setText(QStringLiteral("0"));
    totalVentas->clear();
    laslote.clear();
    panelSegundos->hide();
    panelLoterias->hide();
    panelArbol->hide();
    Boto1->setEnabled(false);
    Boto3->setEnabled(false);
    Boto4->setEnabled(false);
    Boto2->setEnabled(true);
    Boto5->setEnabled(true);
    boto_rec->setEnabled(true);

    // The receiver before any pick: every sub-bank at the head office, the console's own sub-tree
    // (its code and a blank) elsewhere.
    TfrmData& d = data();
    cLoteriar->setText(d.BDBANCA == u"0001" ? gvb::scope::kAllItem : d.BDBANCA + u' ');
    boto_rec->setText(cLoteriar->text());
    gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::salesMonitor());   // a failure was shown; the tree stays empty
}

void TfrmAmonitor::FormClose() {
    refresco->stop();
    contador->stop();
}

void TfrmAmonitor::reject() {
    // No close box: the form closes only as "Cerrar" would, and only while "Cerrar" is enabled.
    if (Boto5->isEnabled()) Boto5Click();
}

void TfrmAmonitor::Parar() {
    pausedDuringRefresh_ = refreshing_;
    panelSegundos->hide();
    panelLoterias->hide();
    refresco->stop();
    contador->stop();
    Boto2->setEnabled(true);
    Boto4->setEnabled(true);
    Boto5->setEnabled(true);
    Boto3->setEnabled(false);
}

void TfrmAmonitor::Seguir() {
    panelLoterias->hide();
    panelArbol->hide();
    Boto1->setEnabled(false);
    Boto2->setEnabled(false);
    Boto4->setEnabled(false);
    Boto5->setEnabled(false);
    Boto3->setEnabled(true);
    refresco->start();
    Rellenar();
}

void TfrmAmonitor::showRange() {
    R1->setText(gvb::rep::money(gvb::Decimal::fromInt(x11)));
    R2->setText(gvb::rep::money(gvb::Decimal::fromInt(x22)));
}

void TfrmAmonitor::Boto2Click() { Seguir(); }

void TfrmAmonitor::Boto3Click() {
    Parar();
    Boto1->setEnabled(x11 != 0);
}

void TfrmAmonitor::Boto4Click() {
    x11 += 1000;
    x22 += 1000;
    Seguir();
    showRange();
}

void TfrmAmonitor::Boto1Click() {
    x11 -= 1000;
    x22 -= 1000;
    if (x11 <= 0) {
        x11 = 0;
        Boto1->setEnabled(false);
    }
    showRange();
    Rellenar();
}

void TfrmAmonitor::Boto5Click() {
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
    refresco->stop();
    contador->stop();
    TForm::reject();
}

void TfrmAmonitor::boto_recClick() {
    Parar();
    Tabla->ClearRows();
    panelArbol->show();
    Boto1->setEnabled(false);
    Boto2->setEnabled(false);
    Boto3->setEnabled(false);
    Boto4->setEnabled(false);
}

void TfrmAmonitor::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = TQespSearchTreeview::NodeCode(node);
    cLoteriar->setText(code);
    if (code == gvb::scope::kAllItem) {
        boto_rec->setText(gvb::scope::kAllItem);
    } else {
        boto_rec->setText(TQespSearchTreeview::NodeValue(node, QStringLiteral("codigo")).toString() +
                          QStringLiteral(" - ") +
                          TQespSearchTreeview::NodeValue(node, QStringLiteral("nombre")).toString());
    }
    panelArbol->hide();
    Boto2->setEnabled(true);
}

void TfrmAmonitor::L3Click() {
    TfrmData& d = data();
    panelLoterias->show();
    listado->clear();
    ids.clear();
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query2, QStringLiteral("bl_lote_usu"),
                                  {gvb::identity::cheuser(d), d.BDBANCA, QStringLiteral("2")});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) {
        listado->addItem(q.FieldByName(QStringLiteral("lot")).AsString().toUpper());
        ids << q.FieldByName(QStringLiteral("id")).AsString().toUpper();
    }
    q.Close();
}

QString TfrmAmonitor::signArgument() const {
    if (s2->isChecked()) return QStringLiteral("N");
    if (s3->isChecked()) return QStringLiteral("S");
    return QStringLiteral("T");
}

QString TfrmAmonitor::kindArgument() const {
    if (N2->isChecked()) return QStringLiteral("Triples");
    if (N3->isChecked()) return QStringLiteral("Terminales");
    if (n4->isChecked()) return QStringLiteral("P");
    return gvb::scope::kAllItem;
}

QString TfrmAmonitor::lotteryArgument() {
    if (!L3->isChecked()) return kAmonitorOpen;
    TfrmData& d = data();
    QString text;
    // Today's active lotteries (the server's day), each quoted and followed by ",".
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("select codigo_lot from loterias_banca2 where "
                                                   "lote_dia(codigo_lot,hoy())=1 and estado_lot=") +
                                        d.Q(QStringLiteral("A")));
    if (r) {
        gvb::Query& q = *r.query();
        for (q.First(); !q.Eof(); q.Next())
            text += u'\'' + q.FieldByName(QStringLiteral("codigo_lot")).AsString() + QStringLiteral("',");
        q.Close();
    }
    const int n = listado->Count();
    for (int i = 0; i < n; ++i) {
        if (!listado->Checked(i)) continue;
        text += listado->item(i)->text();
        if (i < n - 1) text += u',';
    }
    return text;
}

void TfrmAmonitor::Rellenar() {
    if (refreshing_) return;   // one refresh at a time: a timer that falls due meanwhile is skipped
    TfrmData& d = data();
    laslote.clear();
    panelSegundos->hide();
    contador->stop();
    if (x11 > 999) Boto1->setEnabled(true);

    const QString signo = signArgument();
    const QString clase = kindArgument();
    laslote = lotteryArgument();
    // The last row of the page: rows x11 + 1 to x22 of the server's order.
    const QString sql = gvb::callText(QStringLiteral("bl_monitoreo_linea"),
                                      {cLoteriar->text(), laslote, signo, clase, montoMinimo->text(), QString::number(x22),
                                       d.BDBANCA, gvb::identity::cheuser(d), d.BDID},
                                      [&d](const QString& v) { return d.Q(v); });
    // The statement runs in a query thread on a connection of its own: the window keeps painting and
    // answering. "Cerrar" waits for it (it is off while monitoring anyway).
    refreshing_ = true;
    pausedDuringRefresh_ = false;
    closeWasEnabled_ = Boto5->isEnabled();
    Boto5->setEnabled(false);
    QPointer<TfrmAmonitor> self(this);
    gvb::RunStatements(
        d.connectParams(), {sql.toStdString()},
        [self](std::vector<gvb::db::ResultSet>& results) {
            if (!self) return;
            self->refreshDone();
            self->fill(results.empty() ? gvb::db::ResultSet{} : results.front());
        },
        [self](const gvb::Outcome& failure) {
            if (!self) return;
            self->refreshDone();
            // A refusal (a minimum that is no number, a sub-bank outside this console's) or a failed
            // call: shown as it is, and monitoring stops.
            self->Tabla->ClearRows();
            self->Parar();
            self->totalVentas->setText(gvb::rep::money(gvb::Decimal()));
            gvb::showFailure(failure);
        });
}

void TfrmAmonitor::refreshDone() {
    refreshing_ = false;
    // Monitoring keeps "Cerrar" off; otherwise it comes back as it was.
    if (!refresco->isActive()) Boto5->setEnabled(closeWasEnabled_ || Boto2->isEnabled());
}

void TfrmAmonitor::fill(const gvb::db::ResultSet& rs) {
    TfrmData& d = data();
    Tabla->ClearRows();
    gvb::Decimal total;
    if (rs.rows.empty()) {
        Parar();
        totalVentas->setText(gvb::rep::money(total));
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return;
    }
    int unknownAnimals = 0;
    auto column = [&rs](const char* name) { return rs.columnIndex(name); };
    const int cLot = column("cod_loteria"), cSorte = column("sorte"), cSigno = column("signo"), cNum = column("numero"),
              cMt = column("mt"), cCuenta = column("cuenta"), cMaxm = column("maxm"), cAv = column("av"),
              cVar = column("var"), cTicket = column("nro_ticket"), cAge = column("cod_agencia"),
              cFecha = column("fecha"), cNombre = column("nombre");
    auto text = [](const gvb::db::Row& row, int c) {
        return c >= 0 && row[c] ? QString::fromStdString(*row[c]) : QString();
    };
    auto money = [](const gvb::db::Row& row, int c) {
        return c >= 0 && row[c] ? gvb::Decimal::parse(*row[c]).value_or(gvb::Decimal()) : gvb::Decimal();
    };
    {
        gvb::ui::GridUpdate update(*Tabla);
        for (const auto& row : rs.rows) {
            const int r = Tabla->AddRow();
            const QString sorte = text(row, cSorte);
            const QString numero = text(row, cNum);
            Tabla->Cells(QStringLiteral("loteria"), r) = text(row, cLot).toUpper();
            // The shared labels of a played number (valida4's for numbers and single animals); a pair of
            // the two-animal lottery keeps its stored number beside valida5's two names.
            const gvb::rep::PlayedNumber shown = gvb::rep::showPlayed(d, sorte, numero, text(row, cSigno), &unknownAnimals);
            Tabla->Cells(QStringLiteral("nro"), r) = sorte == u"F" && numero.size() == 4 ? numero : shown.numero;
            Tabla->Cells(QStringLiteral("signo"), r) = shown.signo;
            const gvb::Decimal mt = money(row, cMt);
            Tabla->Cells(QStringLiteral("mt"), r) = mt;
            Tabla->Cells(QStringLiteral("cuenta"), r) = text(row, cCuenta).toInt();
            Tabla->Cells(QStringLiteral("maxm"), r) = money(row, cMaxm);
            Tabla->Cells(QStringLiteral("av"), r) = money(row, cAv);
            Tabla->Cells(QStringLiteral("var"), r) = money(row, cVar);
            Tabla->Cells(QStringLiteral("ticket"), r) = text(row, cTicket);
            Tabla->Cells(QStringLiteral("codigo_age"), r) = text(row, cAge);
            Tabla->Cells(QStringLiteral("fecha"), r) = QDate::fromString(text(row, cFecha), Qt::ISODate);
            Tabla->Cells(QStringLiteral("nombre"), r) = text(row, cNombre);
            Tabla->Cells(QStringLiteral("sorte"), r) = sorte;
            total = total + mt;
        }
    }
    totalVentas->setText(gvb::rep::money(total));
    va = 0;
    segundos->setText(QStringLiteral("0"));
    if (pausedDuringRefresh_) return;   // "Pausar" came while the rows were on their way: no counter
    panelSegundos->show();
    contador->start();
    // Once, after the grid shows every line; the next refresh's notice replaces it, and the user's
    // typing keeps the focus.
    gvb::rep::tellUnknownAnimals(unknownAnimals, gvb::rep::Notice::Replacing);
}

void TfrmAmonitor::refrescoTimer() { Rellenar(); }

void TfrmAmonitor::contadorTimer() {
    va = va == 30 ? 0 : va + 1;
    segundos->setText(QString::number(va));
}

void TfrmAmonitor::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    Parar();
    TfrmData& d = data();
    auto& f = gvb::ui::single<Tfrmrptnumeros21>();
    f.merata2->setText(Tabla->text(QStringLiteral("loteria"), row));
    f.mero->setText(Tabla->text(QStringLiteral("nro"), row));
    f.reso->setText(boto_rec->text() + u' ');
    f.fecha->setText(gvb::rep::shortDate(d.SDate()));
    f.signo->setText(Tabla->text(QStringLiteral("signo"), row));
    f.ShowModal();
}
