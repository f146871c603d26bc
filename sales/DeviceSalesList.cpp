#include "sales/DeviceSalesList.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "reports/PrintHeader.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gvb::sales {

DeviceSalesList::DeviceSalesList(const DeviceListTexts& texts, QWidget* parent)
    : ReportForm(parent),
      xbr(ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLotia(ui::named(new QLineEdit(this), QStringLiteral("cLotia"))),
      receiver(xbr, cLotia, {scope::kAllReceivers, 12, texts.pickerDy, QString()}),
      texts_(texts) {
    using ui::named;
    setCaption(texts.caption);
    resize(820, 540);
    xbr->setAutoDefault(false);
    cLotia->hide();
    makeDates();
    auto* box = new QGroupBox(QStringLiteral("Ordenado por :"), this);
    R1 = named(new QRadioButton(QStringLiteral("Receptor"), box), QStringLiteral("R1"));
    R2 = named(new QRadioButton(QStringLiteral("Nombre"), box), QStringLiteral("R2"));
    R3 = named(new QRadioButton(QStringLiteral("Monto"), box), QStringLiteral("R3"));
    R4 = named(new QRadioButton(QStringLiteral("Codigo"), box), QStringLiteral("R4"));
    auto* radios = new QHBoxLayout(box);
    for (QRadioButton* r : {R1, R2, R3, R4}) radios->addWidget(r);

    Lista = named(new ui::Grid(this), QStringLiteral("Lista"));
    Tabla = Lista;
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->verticalHeader()->setDefaultSectionSize(20);
    std::vector<ui::GridColumn> columns{ui::GridColumn("b", "Receptor", ui::ColumnKind::Text, 160).unsortable(),
                                        {"c", "Codigo", ui::ColumnKind::Text, 80},
                                        {"n", "Nombre", ui::ColumnKind::Text, 220}};
    if (texts.serial) columns.push_back({"s", "Serial", ui::ColumnKind::Text, 140});
    columns.push_back({"ve", "Venta", ui::ColumnKind::Money, 110});
    if (texts.serial) columns.push_back({"t", "Status", ui::ColumnKind::Text, 60});
    else columns.push_back({"status", "Status", ui::ColumnKind::Text, 60, {}, false});
    Lista->SetColumns(columns);
    filas = named(new QLabel(this), QStringLiteral("filas"));
    totalVentas = named(new QLabel(this), QStringLiteral("totalVentas"));
    totalVentas->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor :"), xbr);
    form->addRow(QStringLiteral("Desde :"), fecha);
    form->addRow(QStringLiteral("Hasta :"), fecha2);
    auto* foot = new QHBoxLayout();
    foot->addWidget(new QLabel(texts.countCaption, this));
    foot->addWidget(filas);
    foot->addStretch();
    ui::ButtonRow buttons(this);
    busco = buttons.add(QStringLiteral("Procesar"), QStringLiteral("busco"), [this] { Rellenar(rep::kList); });
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(box);
    outer->addLayout(buttons.layout());
    outer->addWidget(Lista, 1);
    outer->addLayout(foot);

    receiver.changed = [this] {
        filas->clear();
        Lista->ClearRows();
    };
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

void DeviceSalesList::FormShow() {
    TfrmData& d = data();
    R1->setChecked(true);
    Lista->Columns(Lista->ColumnOf(QStringLiteral("ve"))).setFormat(d.formato);
    datesToday();
    receiver.reset(d);
}

void DeviceSalesList::xbrClick() { receiver.pick(this); }

QString DeviceSalesList::order() const {
    if (R2->isChecked()) return QStringLiteral(" n ");
    if (R3->isChecked()) return QStringLiteral(" ve ");
    if (R4->isChecked()) return QStringLiteral(" c ");
    return QStringLiteral(" b ");
}

void DeviceSalesList::setDates() {
    fec1 = fecha->Date().toString(QStringLiteral("yyyy-MM-dd"));
    fec2 = fecha2->Date().toString(QStringLiteral("yyyy-MM-dd"));
}

void DeviceSalesList::Rellenar(const QString&) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    setDates();
    Lista->ClearRows();
    filas->clear();
    totalVentas->clear();
    const bool all = receiver.all();
    const gvb::Outcome r = d.select(Retry::Read, d.Query1, runStatement(d, all, receiver.code()));
    if (!r) {
        showFailure(r);
        return;
    }
    Decimal total;
    gvb::Query& q = *r.query();
    if (q.Eof()) {
        q.Close();
        ShowMessage(rep::kNoExisteInformacion);
    } else {
        const QString own = all ? QString() : oneReceiverText();
        fillGrid(*Lista, q, [&](int row) {
            if (!all) Lista->Cells(QStringLiteral("b"), row) = own;
            // Each row adds its whole number, halves to even.
            total += rep::roundHalfEven(q.FieldByName(QStringLiteral("ve")).AsDecimal());
        });
    }
    filas->setText(QString::number(Lista->RowCount()));
    totalVentas->setText(QString::fromStdString(total.toString()));
}

void DeviceSalesList::cmdReporteClick() {
    TfrmData& d = data();
    setDates();
    Lista->ClearRows();
    const gvb::Outcome r =
        d.select(Retry::Read, d.Query1, printStatement(d, receiver.all(), receiver.code(), order()));
    if (!r) {
        showFailure(r);
        return;
    }
    report::DataSet rows = report::DataSet::fromResult(r.query()->resultSet());
    d.Query1->Close();
    // Before any run no total is kept: the print says 0.
    const QString kept = totalVentas->text().isEmpty() ? QStringLiteral("0") : totalVentas->text();
    report::Report rep;
    buildReport(rep, texts_,
                {rep::PrintHeader::of(d, {}), d.formato, fecha->Date(), fecha2->Date(), receiver.all(), receiver.text(),
                 rep::money(Decimal::parse(kept.toStdString()).value_or(Decimal()))});
    report::preview(rep.layout(rows), report::PreviewWindow::Maximized, this);
    Close();
}

void DeviceSalesList::buildReport(report::Report& r, const DeviceListTexts& texts, const PrintTexts& t) {
    r.title = texts.printTitle;
    r.page = {report::Paper::Letter, report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    rep::PrintHeader h = t.session;
    h.title = texts.printTitle;
    h.from = t.from;
    h.to = t.to;
    h.filters = {{QStringLiteral("Receptor:"), t.receiver}};
    rep::addPrintHeader(r, h);
    const bool all = t.all;
    const QString own = t.receiver;
    struct Col {
        QString header;
        double w;
    };
    // The state keeps 2 mm clear of the right-aligned sales.
    constexpr double kStateGap = 2;
    std::vector<Col> cols{{QStringLiteral("Receptor"), 38},
                          {QStringLiteral("Codigo"), 22},
                          {QStringLiteral("Agencia"), texts.serial ? 58.0 : 60.0}};
    if (texts.serial) cols.push_back({QStringLiteral("Serial"), 36});
    cols.push_back({QStringLiteral("Ventas N"), 28});
    if (texts.serial) cols.push_back({QStringLiteral("Status"), 12 + kStateGap});
    auto& ch = r.columnHeader(6);
    double x = 0;
    for (const Col& c : cols) {
        const double gap = c.header == QStringLiteral("Status") ? kStateGap : 0;
        auto& l = ch.label(x + gap, 0, c.w - gap, c.header).bold();
        if (c.header == QStringLiteral("Ventas N")) l.right();
        x += c.w;
    }
    auto& dt = r.detail(5);
    x = 0;
    if (all) dt.field(x, 0, cols[0].w, QStringLiteral("b"));
    else dt.computed(x, 0, cols[0].w, [own](const report::Row&) { return QVariant(own); });
    x += cols[0].w;
    dt.field(x, 0, cols[1].w, QStringLiteral("c"));
    x += cols[1].w;
    dt.field(x, 0, cols[2].w, QStringLiteral("n"));
    x += cols[2].w;
    if (texts.serial) {
        dt.field(x, 0, cols[3].w, QStringLiteral("s"));
        x += cols[3].w;
    }
    const double veX = x, veW = 28;
    dt.field(veX, 0, veW, QStringLiteral("ve")).mask(t.mask).right();
    if (texts.serial) dt.field(veX + veW + kStateGap, 0, 12, QStringLiteral("t"));
    auto& s = r.summary(7);
    s.label(veX - 30, 1, 30, QStringLiteral("Totales:")).bold();
    s.label(veX, 1, veW, t.total).bold().right();
}

void DeviceSalesList::BitBtn1Click() {
    xl::ExportOptions o;
    o.title = texts_.exportTitle;
    o.businessDate = data().SDate();
    o.textRanges = {texts_.textRange};
    o.cellLast = -2;   // the state gets its title, not its values
    if (texts_.clean) o.clean = xl::cleanCambio4;
    xl::ExportToExcel(*Lista, o);
}

}  // namespace gvb::sales
