#include "expenses/Gastosvar.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "expenses/ExpenseKit.h"
#include "expenses/Metagasto.h"
#include "expenses/ReciboGas.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmGastosvar* FrmGastosvar = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::GridColumn;

TFrmGastosvar::TFrmGastosvar(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("FrmGastosvar"));
    setCaption(QStringLiteral("Gastos Varios"));
    resize(900, 560);
    makeDates();
    xmoneda = named(new QComboBox(this), QStringLiteral("xmoneda"));
    xmoneda->addItems(gvb::expenses::kCurrencies);
    xmoneda->setCurrentIndex(0);
    auto* box = new QGroupBox(QStringLiteral("Gastos Generales"), this);
    auto* filters = new QHBoxLayout(box);
    filters->addWidget(new QLabel(QStringLiteral("Desde:"), box));
    filters->addWidget(fecha);
    filters->addWidget(new QLabel(QStringLiteral("Hasta:"), box));
    filters->addWidget(fecha2);
    filters->addWidget(new QLabel(QStringLiteral("Moneda:"), box));
    filters->addWidget(xmoneda);
    filters->addStretch(1);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->SetColumns({
        {"id", "Id", ColumnKind::Integer, 60},
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"descripcion", "Descipcion", ColumnKind::Text, 240},
        {"monto", "Monto", ColumnKind::Money, 100},
        {"tip_gas", "Tipo", ColumnKind::Text, 50},
        {"des", "Gasto", ColumnKind::Text, 150},
        {"est", "Estado", ColumnKind::Text, 50},
        {"Divisa", "Moneda", ColumnKind::Text, 55},
        {"df", "Df", ColumnKind::Text, 35},
        {"aa", "aa", ColumnKind::Integer, 0, {}, false},
        {"montotexto", "", ColumnKind::Text, 0, {}, false},
    });
    gvb::ui::PopupMenu popup(this, Tabla);
    Revertir = popup.add(QStringLiteral("Revertir Gasto"), QStringLiteral("Revertir"), [this] { RevertirClick(); });

    tgastos = named(new QLabel(this), QStringLiteral("tgastos"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Total Gastos:"), this));
    foot->addWidget(tgastos);
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total....:"), this));
    foot->addWidget(Label2);
    totals.bind({Label2});

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { Rellenar(gvb::rep::kList); });
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    cmdReportes = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReportes"), [this] { cmdReportesClick(); });
    cmdRecibo = buttons.add(QStringLiteral("Recibo"), QStringLiteral("cmdRecibo"), [this] { cmdReciboClick(); });
    BitBtn2 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(box);
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
    // A change of the period or the currency empties the rows; the totals stay until "Procesar".
    on(fecha, &QDateEdit::dateChanged, [this] { Tabla->ClearRows(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { Tabla->ClearRows(); });
    on(xmoneda, &QComboBox::currentIndexChanged, [this] { Tabla->ClearRows(); });
}

TFrmGastosvar::~TFrmGastosvar() {
    if (FrmGastosvar == this) FrmGastosvar = nullptr;
}

void TFrmGastosvar::FormShow() {
    const QSignalBlocker a(fecha), b(fecha2);
    datesToday();
}

QString TFrmGastosvar::statement() {
    TfrmData& d = data();
    const QString moneda = d.Q("moneda");
    return QStringLiteral("SELECT id,fecha,descripcion,monto,tip_gas,CualGasto(tip_gas) des,est,IFNULL(exjs(gasto_data,") +
           moneda + QStringLiteral("),") + d.Q("") +
           QStringLiteral(")Divisa,DATEDIFF(fechah,fecha) df FROM gastosgene WHERE fecha BETWEEN ") +
           d.Q(TfrmData::lafecha(gvb::rep::shortDate(fecha->Date()))) + QStringLiteral(" AND ") +
           d.Q(TfrmData::lafecha(gvb::rep::shortDate(fecha2->Date()))) + QStringLiteral(" AND codigo_ban=") +
           d.Q(d.BDBANCA) + QStringLiteral(" AND exjs(gasto_data,") + moneda + QStringLiteral(")=") +
           d.Q(xmoneda->currentText());
}

void TFrmGastosvar::Rellenar(const QString&) {
    TfrmData& d = data();
    totals.clear();
    if (gvb::expenses::dateRefused(d, fecha->Date())) return;
    Tabla->ClearRows();
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query1, statement()), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    int count = 0;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        const gvb::Decimal monto = q->FieldByName(QStringLiteral("monto")).AsDecimal();
        Tabla->Cells(QStringLiteral("montotexto"), row) = gvb::rep::money(monto);
        totals.add(0, monto);
        ++count;
    });
    tgastos->setText(QString::number(count));
}

void TFrmGastosvar::cmdInsertarClick() {
    auto& entry = gvb::ui::single<Tfrmmetagasto>();
    entry.traigo->setText(QStringLiteral("1"));
    entry.mone->setText(xmoneda->currentText());
    entry.ShowModal();
    Rellenar(gvb::rep::kList);
}

void TFrmGastosvar::RevertirClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    if (Tabla->text(QStringLiteral("monto"), row).startsWith(QLatin1Char('-'))) return;
    const QString id = Tabla->text(QStringLiteral("id"), row);
    if (id.isEmpty()) return;
    auto& entry = gvb::ui::single<Tfrmmetagasto>();
    entry.Edit1->setText(QStringLiteral("Revertir Gasto : ") + id + QStringLiteral(" de ") + Tabla->text(QStringLiteral("des"), row));
    entry.Edit2->setText(Tabla->text(QStringLiteral("montotexto"), row));
    entry.Edit3->setText(Tabla->text(QStringLiteral("des"), row));
    entry.traigo->setText(QStringLiteral("0"));
    entry.Label1->setText(Tabla->text(QStringLiteral("tip_gas"), row));
    entry.fecha->setDate(Tabla->value(Tabla->ColumnOf(QStringLiteral("fecha")), row).toDate());
    entry.mone->setText(xmoneda->currentText());
    entry.ShowModal();
    Rellenar(gvb::rep::kList);
}

void TFrmGastosvar::cmdReciboClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || Tabla->text(QStringLiteral("id"), row).isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& recibo = gvb::ui::single<TfrmReciboGas>();
    recibo.Label2->setText(Tabla->text(QStringLiteral("id"), row));
    recibo.Label3->setText(Tabla->text(QStringLiteral("fecha"), row));
    recibo.Label6->setText(Tabla->text(QStringLiteral("descripcion"), row));
    recibo.Label8->setText(Tabla->text(QStringLiteral("des"), row));
    recibo.Label10->setText(Tabla->text(QStringLiteral("monto"), row));
    recibo.lamone->setText(xmoneda->currentText());
    recibo.ShowModal();
}

void TFrmGastosvar::cmdReportesClick() {
    TfrmData& d = data();
    const std::optional<QString> voy = gvb::expenses::serverTime(d);
    if (!voy) return;
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query1, statement()), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query1->Close();
    gvb::report::Report r;
    buildReport(r, {d.NombreBanca, *voy, gvb::rep::shortDate(fecha->Date()), gvb::rep::shortDate(fecha2->Date()),
                    xmoneda->currentText()},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TFrmGastosvar::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("General de Gastos");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(30);
    ph.label(0, 0, 120, QStringLiteral("General de Gastos")).bold().size(12);
    ph.label(0, 6, 120, t.bankName).bold();
    ph.label(130, 0, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(160, 0, 30, t.time);
    ph.label(0, 12, 15, QStringLiteral("Desde:"));
    ph.label(15, 12, 25, t.from);
    ph.label(45, 12, 15, QStringLiteral("Hasta:"));
    ph.label(60, 12, 25, t.to);
    ph.label(95, 12, 20, QStringLiteral("MONEDA:"));
    ph.label(115, 12, 20, t.currency);
    const double y = 22;
    ph.label(0, y, 14, QStringLiteral("ID")).bold();
    ph.label(14, y, 20, QStringLiteral("Fecha")).bold();
    ph.label(34, y, 60, QStringLiteral("Descripcion")).bold();
    ph.label(94, y, 25, QStringLiteral("Monto")).bold().right();
    ph.label(121, y, 12, QStringLiteral("Tipo")).bold();
    ph.label(133, y, 40, QStringLiteral("Gasto")).bold();
    ph.label(173, y, 12, QStringLiteral("Estado")).bold();
    ph.label(186, y, 10, QStringLiteral("DF")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 14, QStringLiteral("id"));
    det.field(14, 0, 20, QStringLiteral("fecha"));
    det.field(34, 0, 60, QStringLiteral("descripcion"));
    det.field(94, 0, 25, QStringLiteral("monto")).mask(money).right();
    det.field(121, 0, 12, QStringLiteral("tip_gas"));
    det.field(133, 0, 40, QStringLiteral("des")).maxChars(20);
    det.field(173, 0, 12, QStringLiteral("est"));
    det.field(186, 0, 10, QStringLiteral("df"));
    // The summary counts and adds the rows printed above it.
    auto& s = r.summary(12);
    s.label(60, 2, 30, QStringLiteral("Total General..:")).bold();
    s.sum(94, 2, 25, QStringLiteral("monto")).mask(money).right().bold();
    s.label(60, 7, 30, QStringLiteral("Total Gastos:")).bold();
    s.count(94, 7, 25).right().bold();
}

void TFrmGastosvar::BitBtn2Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Gastos Varios");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:C")};
    o.clean = gvb::xl::cleanCambio4;
    o.columnClean.insert(Tabla->ColumnOf(QStringLiteral("monto")), gvb::xl::cleanCambioComa);
    gvb::xl::ExportToExcel(*Tabla, o);
}
