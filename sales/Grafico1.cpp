#include "sales/Grafico1.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"
#include "sales/Arbol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmGrafico1* frmGrafico1 = nullptr;

namespace {

const QString kGrafico1None = QStringLiteral("Ninguna");

void grafico1Columns(gvb::ui::Grid& g) {
    g.SetColumns({gvb::ui::GridColumn("nro_ticket", "Nro.Ticket", ColumnKind::Text, 90).withAlignment(Qt::AlignRight | Qt::AlignVCenter),
                  {"valor_pre", "Premio", ColumnKind::Money, 90, QStringLiteral("#,##0")},
                  {"hora", "Hora", ColumnKind::Text, 70},
                  {"codo", "Agencia", ColumnKind::Text, 0, {}, false}});
    g.setRowSelect(false);
}

}  // namespace

TfrmGrafico1::TfrmGrafico1(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmGrafico1"));
    setCaption(QStringLiteral(".:: Grafico de Relacion Hora/Premio x Loterias ::."));
    resize(980, 620);
    fecha1 = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha1"));
    fecha2 = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha2"));
    cLoteriaa1 = named(new QComboBox(this), QStringLiteral("cLoteriaa1"));
    cLoteriaa2 = named(new QComboBox(this), QStringLiteral("cLoteriaa2"));
    l1 = named(new QLabel(this), QStringLiteral("l1"));
    l2 = named(new QLabel(this), QStringLiteral("l2"));
    tabla1 = named(new gvb::ui::Grid(this), QStringLiteral("tabla1"));
    tabla2 = named(new gvb::ui::Grid(this), QStringLiteral("tabla2"));
    grafico1Columns(*tabla1);
    grafico1Columns(*tabla2);

    grafico1 = named(new gvb::ui::Chart(this), QStringLiteral("grafico1"));
    grafico1->setTitle(QStringLiteral("RELACION HORA/PREMIO POR LOTERIA"));
    grafico1->setLegendVisible(false);
    grafico1->bottomAxis().setRange(7, 21);
    grafico1->bottomAxis().title = QStringLiteral("HORAS 7:00 am  A  9:00 pm");
    // The amounts as they are, the axis following them: a bank whose prizes are 20 or 30 sees them as
    // well as one whose prizes are thousands.
    grafico1->leftAxis().automatic = true;
    grafico1->leftAxis().title = QStringLiteral("MONTO");
    auto& s1 = grafico1->addSeries(gvb::ui::SeriesKind::Line, QStringLiteral("Series1"));
    s1.setColor(QColor(0, 0, 255));
    s1.setMarker(gvb::ui::Marker::Diamond);
    auto& s2 = grafico1->addSeries(gvb::ui::SeriesKind::Stairs, QStringLiteral("Series2"));
    s2.setColor(QColor(255, 0, 128));
    s2.setMarker(gvb::ui::Marker::Diamond, 5);

    auto* choices = new QGridLayout();
    choices->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 0, 0);
    choices->addWidget(fecha1, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 0, 2);
    choices->addWidget(cLoteriaa1, 0, 3);
    choices->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 1, 0);
    choices->addWidget(fecha2, 1, 1);
    choices->addWidget(new QLabel(QStringLiteral("Loteria :"), this), 1, 2);
    choices->addWidget(cLoteriaa2, 1, 3);
    auto* keys = named(new QGroupBox(QStringLiteral("TECLAS:"), this), QStringLiteral("GroupBox1"));
    auto* keysLayout = new QHBoxLayout(keys);
    keysLayout->addWidget(new QLabel(QStringLiteral("F2:"), keys));
    keysLayout->addWidget(new QLabel(QStringLiteral("Arbol"), keys));
    choices->addWidget(keys, 0, 4, 2, 1);
    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* lists = new QVBoxLayout();
    lists->addWidget(l1);
    lists->addWidget(tabla1, 1);
    lists->addWidget(l2);
    lists->addWidget(tabla2, 1);
    auto* body = new QHBoxLayout();
    body->addLayout(lists, 1);
    body->addWidget(grafico1, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(choices);
    outer->addLayout(buttons.layout());
    outer->addLayout(body, 1);

    on(tabla1, &gvb::ui::Grid::CellDblClick, [this](int, int row) { tabla1CellDblClick(row); });
    on(tabla2, &gvb::ui::Grid::CellDblClick, [this](int, int row) { tabla2CellDblClick(row); });
    on(tabla1, &gvb::ui::Grid::KeyDown, [this] { tabla1KeyDown(); });
    on(tabla2, &gvb::ui::Grid::KeyDown, [this] { tabla2KeyDown(); });
}

TfrmGrafico1::~TfrmGrafico1() {
    if (frmGrafico1 == this) frmGrafico1 = nullptr;
}

gvb::ui::ChartSeries& TfrmGrafico1::Series1() { return grafico1->series(0); }
gvb::ui::ChartSeries& TfrmGrafico1::Series2() { return grafico1->series(1); }

void TfrmGrafico1::FormShow() {
    TfrmData& d = data();
    tabla1->ClearRows();
    tabla2->ClearRows();
    grafico1->clearSeries();
    fecha1->setDate(d.SDate());
    fecha2->setDate(d.SDate());
    const gvb::Outcome r = gvb::rep::fillCatalogue(*cLoteriaa1, d, gvb::rep::Catalogue::Lotteries, kGrafico1None);
    cLoteriaa2->clear();
    for (int i = 0; i < cLoteriaa1->count(); ++i) cLoteriaa2->addItem(cLoteriaa1->itemText(i));
    cLoteriaa1->setCurrentIndex(0);
    cLoteriaa2->setCurrentIndex(0);
    (void)r;   // a failure was shown; the lists then hold only "Ninguna"
}

QString TfrmGrafico1::statement(const TfrmData& d, const QDate& day, const QString& lottery) {
    // One row per ticket (agency and number: numbers repeat between agencies), its prizes of the
    // lottery added up.
    QString sql = QStringLiteral(
                      "Select tickets.cod_agencia as codo,tickets.nro_ticket,tickets.hora,sum(premios_agencia.valor_pre) as "
                      "valor_pre from tickets  left join premios_agencia on tickets.cod_agencia=premios_agencia.codigo_age "
                      "and tickets.nro_ticket=premios_agencia.nro_ticket where tickets.fecha=") +
                  d.Q(day) + QStringLiteral(" and premios_agencia.valor_pre>0 and premios_agencia.cod_loteria=") + d.Q(lottery);
    // A sub-bank console sees the winning tickets of its own sub-tree only.
    if (gvb::scope::isSubBankConsole(d))
        sql += QStringLiteral(" and esmiag(tickets.cod_agencia,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    return sql + QStringLiteral(" group by tickets.cod_agencia,tickets.nro_ticket,tickets.hora order by hora,codo,nro_ticket");
}

bool TfrmGrafico1::point(const QString& hora, const gvb::Decimal& prize, double& x, double& y) {
    if (hora.size() < 8 || hora <= QStringLiteral("08:00:00") || !(prize > gvb::Decimal())) return false;
    x = hora.mid(0, 2).toInt() + hora.mid(3, 2).toInt() / 100.0;
    y = prize.toDouble();
    return true;
}

void TfrmGrafico1::bsSkinButton1Click() {
    l1->setText(cLoteriaa1->currentText());
    l2->setText(cLoteriaa2->currentText());
    if (l1->text() != kGrafico1None || l2->text() != kGrafico1None) {
        Rellenar();
        return;
    }
    ShowMessage(QStringLiteral("Debe Seleciona al menos una(1) Loteria.."));
}

void TfrmGrafico1::Rellenar() {
    tabla1->ClearRows();
    tabla2->ClearRows();
    Series1().Clear();
    Series2().Clear();
    if (l1->text() != kGrafico1None && !processChoice(fecha1->Date(), l1->text(), *tabla1, Series1())) return;
    if (l2->text() != kGrafico1None) processChoice(fecha2->Date(), l2->text(), *tabla2, Series2());
}

bool TfrmGrafico1::processChoice(const QDate& day, const QString& lottery, gvb::ui::Grid& grid,
                                 gvb::ui::ChartSeries& series) {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement(d, day, lottery));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    if (q.Eof()) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return false;
    }
    grid.BeginUpdate();
    for (int row = 0; !q.Eof(); q.Next(), ++row) {
        const QString hora = q.FieldByName(QStringLiteral("hora")).AsString();
        const gvb::Decimal prize = q.FieldByName(QStringLiteral("valor_pre")).AsDecimal();
        grid.AddRow();
        grid.Cells(QStringLiteral("nro_ticket"), row) = q.FieldByName(QStringLiteral("nro_ticket")).AsString();
        grid.Cells(QStringLiteral("valor_pre"), row) = prize;
        grid.Cells(QStringLiteral("hora"), row) = hora;
        grid.Cells(QStringLiteral("codo"), row) = q.FieldByName(QStringLiteral("codo")).AsString();
        double x = 0, y = 0;
        if (point(hora, prize, x, y)) series.AddXY(x, y);
    }
    grid.EndUpdate();
    q.Close();
    return true;
}

void TfrmGrafico1::tabla1CellDblClick(int row) { openTicket(*tabla1, fecha1->Date(), row); }
void TfrmGrafico1::tabla2CellDblClick(int row) { openTicket(*tabla2, fecha2->Date(), row); }
void TfrmGrafico1::tabla1KeyDown() { openTree(*tabla1); }
void TfrmGrafico1::tabla2KeyDown() { openTree(*tabla2); }

void TfrmGrafico1::openTicket(gvb::ui::Grid& grid, const QDate& day, int row) {
    // Nothing to open without a row.
    if (row < 0 || row >= grid.RowCount()) return;
    TfrmData& d = data();
    gvb::rep::TicketDetailInput in;
    in.codigo = grid.text(QStringLiteral("codo"), row);
    in.agencia = d.nom_age(in.codigo);
    in.fecha = day;
    in.ticket = grid.text(QStringLiteral("nro_ticket"), row);
    gvb::rep::openTicketDetail(in);
}

void TfrmGrafico1::openTree(gvb::ui::Grid& grid) {
    // Any key opens the tree of the selected row's agency; a list without rows does nothing.
    if (grid.RowCount() == 0) return;
    const int row = grid.SelectedRow();
    const QString code = row < 0 ? QString() : grid.text(QStringLiteral("codo"), row);
    if (code.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& tree = gvb::ui::single<TfrmArbol>();
    tree.traigo->setText(code);
    tree.ShowModal();
}
