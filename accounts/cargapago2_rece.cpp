#include "accounts/cargapago2_rece.h"

#include "accounts/Cargopago3_rece.h"
#include "accounts/Cargosvar_rece.h"
#include "core/Data.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmcargapago2_rece* frmcargapago2_rece = nullptr;

namespace {

// The sub-banks' sheet: each column once, for the statements, the grid, the totals and the print.
// "Ajustes" holds every charge of the day, so that every row adds up to its balance. Laid out by hand,
// a column a line.
// clang-format off
const gvb::acc::SheetColumns kSubBankSheet{
    .leading = {{.name = "cod_agencia", .header = "Codigo", .width = 80, .printCaption = "Codigo", .printX = 0, .printWidth = 20},
                {.name = "nombre", .header = "Nombre", .width = 220, .select = gvb::rep::markedOutOfRange("cualnombre_rec(cod_agencia)"),
                 .printCaption = "Nombre", .printX = 20, .printWidth = 56}},
    .amounts = gvb::acc::settlementAmounts("Ajustes", gvb::rep::kSubBankDayCharges),
    // "Dias Dif." is a column the sub-banks' rows have no figure for: always empty, no value of anyone's.
    .trailing = {{.name = "df", .header = "Dias Dif.", .width = 60, .select = "SPACE(0)"}},
    .adjustments = "ajustes",
    .payments = "pagos",
    .searchFirst = "cod_agencia",
    .searchSecond = "nombre",
    .sortable = "cod_agencia",
    .countCaption = "Total Receptores :",
    .lastEntryCaption = "Ultimo Registro Intoroducido: ",
    .quietFirstEmpty = false};
// clang-format on

}  // namespace

Tfrmcargapago2_rece::Tfrmcargapago2_rece(QWidget* parent) : SettlementSheet(parent, kSubBankSheet) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmcargapago2_rece"));
    setCaption(QStringLiteral("*Cargar Pagos y Envios* (Receptores)"));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    cod_trai = named(new QLabel(this), QStringLiteral("cod_trai"));
    cod_trai->setStyleSheet(QStringLiteral("font-weight: bold"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(cod_trai, 1);
    cmdRefrescar = named(new QPushButton(QStringLiteral("Refrescar"), this), QStringLiteral("cmdRefrescar"));
    top->addWidget(cmdRefrescar);
    const auto foot = layOutSheet(top, [this] { cmdReporteClick(); }, [this] { BitBtn1Click(); });
    cmdReporte = foot.print;
    BitBtn1 = foot.exportGrid;
    cmdCerrar = foot.close;

    on(cmdRefrescar, &QPushButton::clicked, [this] {
        pp->clear();
        pp1->clear();
        Rellenar(gvb::rep::kList);
    });
    // The opener sets the date before the show, which fills: only the user's change refills.
    on(fecha, &QDateEdit::dateChanged, [this] {
        if (isVisible()) fechaCloseUp();
    });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
}

Tfrmcargapago2_rece::~Tfrmcargapago2_rece() {
    if (frmcargapago2_rece == this) frmcargapago2_rece = nullptr;
}

void Tfrmcargapago2_rece::FormShow() {
    resetSheet();
    Rellenar(gvb::rep::kList);
}

QString Tfrmcargapago2_rece::parent() const {
    const QString p = cod_trai->text();
    return p == QStringLiteral("Todos") ? QString() : p;
}

QString Tfrmcargapago2_rece::statement() const { return dayStatement(xpapa, false); }

QString Tfrmcargapago2_rece::dayStatement(const QString& parentCode, bool printed) const {
    const TfrmData& d = data();
    return QStringLiteral("SELECT ") + kSubBankSheet.selectList(printed) +
           QStringLiteral(" FROM historico_pendiente_rec WHERE cod_padre=") + d.Q(parentCode) + QStringLiteral(" and fecha=") +
           d.Q(fecha->Date().toString(Qt::ISODate)) + QStringLiteral(" order by cod_agencia");
}

void Tfrmcargapago2_rece::Rellenar(const QString&) {
    TfrmData& d = data();
    xpapa.clear();
    const QString last = QStringLiteral("SELECT cod_agencia,cualnombre_rec(cod_agencia) as nombre_age,monto,desc_pago,id,"
                                        "banca,usuario,fecha,fecha_car from pagos_envios_rec where banca=") +
                         d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1");
    if (!fillLastEntry(d, last)) {
        Limpiar();
        return;
    }
    xpapa = parent();
    gvb::Query* q = sheetRows(statement());
    if (!q) return;
    fillSheet(*q);
}

void Tfrmcargapago2_rece::fechaCloseUp() {
    TfrmData& d = data();
    if (d.tipox(fecha->Date())) {
        ShowMessage(gvb::rep::kFechasMenores + gvb::rep::shortDate(d.dias));
        const QSignalBlocker quiet(fecha);
        fecha->setDate(d.SDate());
    }
    pp->clear();
    pp1->clear();
    Rellenar(gvb::rep::kList);
}

void Tfrmcargapago2_rece::TablaCellDblClick(int col, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const QString code = Tabla->text(QStringLiteral("cod_agencia"), row);
    if (col == Tabla->ColumnOf(QStringLiteral("cod_agencia"))) {
        const QDate day = fecha->Date();
        gvb::rep::openLevel<Tfrmcargapago2_rece>(this, [&](Tfrmcargapago2_rece& child) {
            child.cod_trai->setText(code);
            child.fecha->setDate(day);
            child.fecha->setEnabled(false);
        });
        return;
    }
    const bool charge = col == Tabla->ColumnOf(QStringLiteral("ajustes"));
    if (!charge && col != Tabla->ColumnOf(QStringLiteral("pagos"))) return;
    TfrmData& d = data();
    if (d.tipox_cargo(fecha->Date())) {
        ShowMessage(QStringLiteral("No puede Cargar Fechas menores a : ") + gvb::rep::shortDate(d.dias_cargo));
        return;
    }
    Tabla->setSelectedRow(row);
    const QString codeName = code + QLatin1Char(' ') + Tabla->text(QStringLiteral("nombre"), row);
    const QString day = gvb::rep::shortDate(fecha->Date());
    const QString pendiente = Tabla->text(QStringLiteral("pendiente"), row);
    const QString saldo = Tabla->text(QStringLiteral("saldo"), row);
    if (charge) {
        auto& e = gvb::ui::single<TfrmCargosvar_rece>();
        e.cLoteriar->setText(codeName);
        e.dia->setText(day);
        e.sema->setText(QStringLiteral("1"));
        e.pendiente->setText(pendiente);
        e.segundoMonto->setText(Tabla->text(QStringLiteral("pagos"), row));
        e.saldo->setText(saldo);
        e.openerFlag = senalEntrada;
        openEntry(e);
        return;
    }
    auto& e = gvb::ui::single<Tfrmcargopago3_rece>();
    e.cLoteriar->setText(codeName);
    e.dia->setText(day);
    e.pendiente->setText(pendiente);
    e.segundoMonto->setText(Tabla->text(QStringLiteral("ajustes"), row));
    e.saldo->setText(saldo);
    e.openerFlag = senalEntrada;
    openEntry(e);
}

void Tfrmcargapago2_rece::TablaKeyDown(int key) {
    if (key == Qt::Key_F8) openNotice(QStringLiteral("R"));
}

void Tfrmcargapago2_rece::cmdReporteClick() {
    TfrmData& d = data();
    // The rows the screen lists: the same parent and day.
    const QString sql = dayStatement(parent(), true);
    printSheet(sql, [&](gvb::report::Report& rep, const QString& time) {
        buildReport(rep, {d.NombreBanca, gvb::rep::shortDate(d.SDate()), time, gvb::rep::shortDate(fecha->Date()), d.cheuser2,
                          totage->text()});
    });
}

void Tfrmcargapago2_rece::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    // "Receptor:" printed empty: the sheet's level is its parent, not one sub-bank.
    addPrintPage(r, {QStringLiteral("Pagos y Envios Receptores"), t.bankName, QString(), t.user, t.issued, t.day, t.time},
                 kSubBankSheet);
    addPrintSummary(r, kSubBankSheet, 20, QStringLiteral("Total Receptores: "), t.count);
}

void Tfrmcargapago2_rece::BitBtn1Click() { exportGrid(QStringLiteral("Pagos Envios Receptor ")); }
