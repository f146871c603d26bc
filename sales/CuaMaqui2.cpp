/*
 * Reports sales by device for a period, a sub-bank and a group, with totals for tickets and sales,
 * and opens a per-device detail on double-click. The group combo is reloaded whenever focus leaves
 * the sub-bank button, and also on show after the sub-bank choice is reset. "Procesar" stores the
 * period as ISO strings and calls bl_ventas_equipo with it, the sub-bank, the group and orden. It
 * then fills the grid and adds each row's rounded ticket and sale figures into the bound total
 * labels. The detail form receives the stored period rather than whatever the pickers show, so a
 * double-click repeats the last run's dates.
 */
#include "sales/CuaMaqui2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "sales/CuaMaqui21.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmcuaMaqui2* frmcuaMaqui2 = nullptr;

namespace {

// 'yyyy-mm-dd' of a date, as the call takes it.
QString cuaMaqui2Iso(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

TfrmcuaMaqui2::TfrmcuaMaqui2(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLotia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLotia"))),
      receiver(xbr, cLotia, {gvb::scope::kAllReceivers, 12, 60, gvb::scope::kAllItem}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmcuaMaqui2"));
    setCaption(QStringLiteral(".:: Reporte de Vtas por Dispositivo ::."));
    resize(760, 520);
    xbr->setAutoDefault(false);
    cLotia->hide();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    makeDates();
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    // Makes the report base's Tabla point to this same grid, so base code working on Tabla acts on
    // Lista.
    Tabla = Lista;
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->verticalHeader()->setDefaultSectionSize(20);
    Lista->SetColumns({{"disp", "Dsipositivo", ColumnKind::Text, 100},
                       {"ag", "Agencias", ColumnKind::Text, 80},
                       {"ttk", "Total Tickets", ColumnKind::Text, 90},
                       {"ptk", "% Total Tik.", ColumnKind::Text, 90},
                       {"ven", "Venta", ColumnKind::Money, 110},
                       {"por", "% de Ventas", ColumnKind::Text, 90}});
    xtotaltick = named(new QLabel(this), QStringLiteral("xtotaltick"));
    xtotalventa = named(new QLabel(this), QStringLiteral("xtotalventa"));
    for (QLabel* l : {xtotaltick, xtotalventa}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Slot 0 (tickets) feeds xtotaltick and slot 1 (sales) feeds xtotalventa, matching the indexes
    // used in Rellenar.
    totals.bind({xtotaltick, xtotalventa});

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor :"), xbr);
    form->addRow(QStringLiteral("Grupo :"), cGrupo);
    form->addRow(QStringLiteral("Desde :"), fecha);
    form->addRow(QStringLiteral("Hasta :"), fecha2);
    auto* foot = new QHBoxLayout();
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    foot->addWidget(xtotaltick);
    foot->addWidget(xtotalventa);
    gvb::ui::ButtonRow buttons(this);
    busco = buttons.add(QStringLiteral("Procesar"), QStringLiteral("busco"), [this] { Rellenar(gvb::rep::kList); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
    outer->addWidget(Lista, 1);
    outer->addLayout(foot);

    // Picking another sub-bank empties the list. The groups follow only when focus leaves xbr.
    receiver.changed = [this] { Lista->ClearRows(); };
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this](int, int row) { ListaCellDblClick(row); });
    // Routes xbr's events through eventFilter, which reloads the groups when the button loses
    // focus.
    xbr->installEventFilter(this);
}

TfrmcuaMaqui2::~TfrmcuaMaqui2() {
    if (frmcuaMaqui2 == this) frmcuaMaqui2 = nullptr;
}

void TfrmcuaMaqui2::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    // Applies the session's number format to the sales column on every show.
    Lista->Columns(Lista->ColumnOf(QStringLiteral("ven"))).setFormat(d.formato);
    // Every show resets orden to the "all" item before it is sent as the call's fifth argument.
    orden = gvb::scope::kAllItem;
    datesToday();
    receiver.reset(d);
    // Runs after receiver.reset, so the groups loaded belong to the reset sub-bank.
    Grupos();
}

bool TfrmcuaMaqui2::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the sub-bank button reloads the groups of the sub-bank it shows.
    if (watched == xbr && event->type() == QEvent::FocusOut) Grupos();
    return ReportForm::eventFilter(watched, event);
}

void TfrmcuaMaqui2::Grupos() {
    TfrmData& d = data();
    // The groups of the chosen sub-bank; at the head bank every group for "Todos". A sub-bank console
    // always asks for the chosen code's own groups.
    const QString code = receiver.code();
    QString sql = QStringLiteral("SELECT grupo FROM grupos_agencias");
    // At the head bank with the "all" item, no WHERE is added and every group is listed. A
    // sub-bank console always filters on the code, even when that code is the "all" item.
    if (gvb::scope::isSubBankConsole(d) || code != gvb::scope::kAllItem)
        sql += QStringLiteral(" WHERE banca=") + d.Q(code);
    cGrupo->clear();
    // The "all" item always comes first, so the combo keeps it even when the query fails.
    cGrupo->addItem(gvb::scope::kAllItem, gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9, sql);
    if (r) {
        gvb::Query& q = *r.query();
        for (; !q.Eof(); q.Next()) {
            const QString g = q.FieldByName(QStringLiteral("grupo")).AsString().toUpper();
            cGrupo->addItem(g, g);
        }
        q.Close();
    }
    // Selects the first item before any failure is shown, so a failed load leaves the "all" item
    // selected.
    cGrupo->setCurrentIndex(0);
    if (!r) gvb::showFailure(r);
}

void TfrmcuaMaqui2::xbrClick() { receiver.pick(this); }

void TfrmcuaMaqui2::Rellenar(const QString&) {
    TfrmData& d = data();
    // Returns before fec1 and fec2 change, so a rejected date leaves the rows, the totals and the
    // double-click dates from the last run.
    if (!datesAllowed(fecha->Date())) return;
    fec1 = cuaMaqui2Iso(fecha->Date());
    fec2 = cuaMaqui2Iso(fecha2->Date());
    Lista->ClearRows();
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query1, QStringLiteral("bl_ventas_equipo"),
                                  {fec1, fec2, receiver.code(), cGrupo->currentText(), orden, gvb::identity::bank(d),
                                   gvb::identity::cheuser(d), gvb::identity::token(d)});
    // Without rows the totals keep what they showed.
    gvb::Query* q = rows(r, gvb::rep::kNoExisteInformacion);
    // When rows gives no query, the method returns before totals.clear(), so the totals keep
    // showing the earlier run.
    if (!q) return;
    totals.clear();
    gvb::fillGrid(*Lista, *q, [&](int) {
        // Each row adds its whole number (halves to even), so the totals may differ from the rows' sum.
        totals.add(0, gvb::rep::roundHalfEven(q->FieldByName(QStringLiteral("ttk")).AsDecimal()));
        // For example, two rows with ttk 0.5 each both round to 0, so the ticket total shows 0
        // while the rows sum to 1.
        totals.add(1, gvb::rep::roundHalfEven(q->FieldByName(QStringLiteral("ven")).AsDecimal()));
    });
}

void TfrmcuaMaqui2::ListaCellDblClick(int row) {
    // Ignores double-clicks that do not land on an existing row.
    if (row < 0 || row >= Lista->RowCount()) return;
    gvb::sales::DeviceDetailInput in;
    // The dates of the last run, not what the pickers show now.
    in.fec1 = fec1;
    in.fec2 = fec2;
    // The dates are rebuilt by parsing the stored strings with the same pattern that cuaMaqui2Iso
    // wrote them in.
    in.fecha = QDate::fromString(fec1, QStringLiteral("yyyy-MM-dd"));
    in.fecha2 = QDate::fromString(fec2, QStringLiteral("yyyy-MM-dd"));
    in.receptor = receiver.code();
    in.grupo = cGrupo->currentText();
    // The device sent to the detail is the text in the clicked row's "disp" column.
    in.equipo = Lista->text(QStringLiteral("disp"), row);
    // Reuses the one detail instance; setInput must run before ShowModal so the detail opens with
    // this row's data.
    TfrmCuaMaqui21& detail = gvb::ui::single<TfrmCuaMaqui21>();
    detail.setInput(in);
    detail.ShowModal();
}

void TfrmcuaMaqui2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Ventas x Dispositivos ");
    o.businessDate = data().SDate();
    // Marks the range A2:B, the device and agencies columns from row 2 on, as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    gvb::xl::ExportToExcel(*Lista, o);
}
