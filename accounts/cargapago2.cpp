#include "accounts/cargapago2.h"

#include "accounts/DayRows.h"
#include "core/Data.h"
#include "core/FormFields.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmcargapago2* frmcargapago2 = nullptr;

namespace {

// The agencies' sheet: each column once, for the statements, the grid, the totals and the print.
// "Ajuste" holds every charge of the day, so that every row adds up to its balance. The agency's
// sub-bank, name and debt limit come from its row (kAgencyRows), joined once, not looked up per row.
// clang-format off
const gvb::acc::SheetColumns kAgencySheet{
    .leading = {{.name = "reso", .header = "Receptor", .width = 70, .select = "IFNULL(ag.codigo_ban, SPACE(0))",
                 .printCaption = "Receptor", .printX = 0, .printWidth = 16},
                {.name = "cod_agencia", .header = "Codigo", .width = 80, .printCaption = "Codigo", .printX = 16, .printWidth = 16},
                {.name = "nombre_age", .header = "Nombre", .width = 200, .select = gvb::rep::markedOutOfRange("IFNULL(ag.nombre_age, SPACE(0))"),
                 .printCaption = "Nombre", .printX = 32, .printWidth = 44}},
    .amounts = gvb::acc::settlementAmounts("Ajuste", gvb::rep::kAgencyDayCharges),
    .trailing = {{.name = "df", .header = "Dias Dif.", .width = 60, .select = "0"}},
    .adjustments = "ajustes",
    .payments = "pagos",
    .searchFirst = "cod_agencia",
    .searchSecond = "nombre_age",
    .sortable = "cod_agencia"};
// clang-format on

// The day rows with their agencies' rows (no column name is in both tables).
const QString kAgencyRows = QStringLiteral(
    " FROM historico_pendiente LEFT JOIN agencias_banca ag ON ag.codigo_age = cod_agencia WHERE ");

const QColor kYellow(255, 255, 0);

// The entry dialogs of the payments (another unit of the accounts); a column opens one only once it
// is registered.
const QString kChargeDialog = QStringLiteral("TfrmCargosvar");
const QString kPaymentDialog = QStringLiteral("TfrmCargopago3");
// Their agency fields ("code name"), each named as its dialog names it.
const char* const kChargeAgencyField = "cCodAgencia";
const char* const kPaymentAgencyField = "cCodagencia";

QString ddmmyyyy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

Tfrmcargapago2::Tfrmcargapago2(QWidget* parent)
    : SettlementSheet(parent, kAgencySheet),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 180, 80}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmcargapago2"));
    setCaption(QStringLiteral("*Cargar Pagos y Envios*"));
    cLoteriar->hide();
    fechaSheet = fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));
    Muestra = named(new QComboBox(this), QStringLiteral("Muestra"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Grupo:"), this));
    top->addWidget(cGrupo, 1);
    top->addWidget(new QLabel(QStringLiteral("Cobrador:"), this));
    top->addWidget(Muestra, 1);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    top->addWidget(cmdProcesar);
    const auto foot = layOutSheet(top, [this] { cmdReporteClick(); }, [this] { BitBtn1Click(); });
    cmdReporte = foot.print;
    BitBtn1 = foot.exportGrid;
    cmdCerrar = foot.close;

    on(cmdProcesar, &QPushButton::clicked, [this] { Rellenar(gvb::rep::kList); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(cGrupo, &QComboBox::activated, [this] { Limpiar(); });
    on(Muestra, &QComboBox::activated, [this] { Limpiar(); });
    on(fecha, &QDateEdit::dateChanged, [this] { fechaCloseUp(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
}

Tfrmcargapago2::~Tfrmcargapago2() {
    if (frmcargapago2 == this) frmcargapago2 = nullptr;
}

void Tfrmcargapago2::FormShow() {
    TfrmData& d = data();
    receiver.reset(d);
    resetSheet();
    fillChoices();
    const QSignalBlocker quiet(fecha);
    fecha->setDate(d.SDate());
    fec1 = d.SDate().toString(Qt::ISODate);
}

void Tfrmcargapago2::fillChoices() {
    TfrmData& d = data();
    gvb::acc::fillGroupList(*cGrupo, d, gvb::scope::kAllListed, QStringLiteral(" "));
    gvb::acc::fillCollectorList(*Muestra, d, gvb::scope::kAllListed);
}

void Tfrmcargapago2::xbrClick() { receiver.pick(this); }

QStringList Tfrmcargapago2::conditions() const {
    return gvb::acc::dayRowConditions(data(), receiver, gvb::acc::listedCode(*cGrupo, gvb::scope::kAllListed),
                                      gvb::acc::listedCode(*Muestra, gvb::scope::kAllListed));
}

QString Tfrmcargapago2::statement() const {
    const TfrmData& d = data();
    QString s = QStringLiteral("SELECT ") + kAgencySheet.selectList() + QStringLiteral(", ag.max_deuda AS max") +
                kAgencyRows + QStringLiteral("fecha=") + d.Q(fec1);
    for (const QString& c : conditions()) s += QStringLiteral(" and ") + c;
    return s + QStringLiteral(" order by reso,cod_agencia");
}

QString Tfrmcargapago2::printStatement() const {
    const TfrmData& d = data();
    QStringList c = conditions();
    c << QStringLiteral("fecha=") + d.Q(fec1);
    return QStringLiteral("SELECT ") + kAgencySheet.selectList(true) + kAgencyRows + c.join(QStringLiteral(" and "));
}

void Tfrmcargapago2::Rellenar(const QString&) {
    TfrmData& d = data();
    fec1 = fecha->Date().toString(Qt::ISODate);
    const QString last = QStringLiteral("SELECT id,cod_agencia,cualnombre(cod_agencia) as nombre_age,banca,usuario,monto,"
                                        "desc_pago,fecha_car,fecha from pagos_envios where banca=") +
                         d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1");
    if (!fillLastEntry(d, last)) {
        Limpiar();
        return;
    }
    gvb::Query* q = sheetRows(statement());
    if (!q) return;
    fillSheet(*q, [&](int row) {
        if (q->FieldByName(QStringLiteral("saldo")).AsDecimal() > q->FieldByName(QStringLiteral("max")).AsDecimal())
            for (const char* c : {"cod_agencia", "nombre_age"}) Tabla->Cells(QString::fromLatin1(c), row).setColor(kYellow);
    });
}

void Tfrmcargapago2::fechaCloseUp() {
    TfrmData& d = data();
    if (d.tipox(fecha->Date())) {
        ShowMessage(gvb::rep::kFechasMenores + gvb::rep::shortDate(d.dias));
        const QSignalBlocker quiet(fecha);
        fecha->setDate(d.SDate());
        return;
    }
    fec1 = fecha->Date().toString(Qt::ISODate);
    Limpiar();
}

bool Tfrmcargapago2::chargeDateAllowed(const QString& message) {
    TfrmData& d = data();
    if (!d.tipox_cargo(fecha->Date())) return true;
    ShowMessage(message + gvb::rep::shortDate(d.dias_cargo));
    // Back to the business date; the rows shown were of the refused day, so they go too, as after
    // any change of the date, and no entry can take their figures for another day.
    const QSignalBlocker quiet(fecha);
    fecha->setDate(d.SDate());
    fec1 = d.SDate().toString(Qt::ISODate);
    Limpiar();
    return false;
}

void Tfrmcargapago2::TablaCellDblClick(int col, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const QString code = Tabla->text(QStringLiteral("cod_agencia"), row);
    const QString codeName = code + QLatin1Char(' ') + Tabla->text(QStringLiteral("nombre_age"), row);
    auto& registry = gvb::ui::FormRegistry::instance();
    if (col == Tabla->ColumnOf(QStringLiteral("pendiente"))) {
        gvb::rep::openWith(gvb::rep::kAgencyPrizesClass,
                           gvb::rep::AgencyPrizesInput{code, Tabla->text(QStringLiteral("nombre_age"), row),
                                                       fecha->Date().addDays(-1)});
        return;
    }
    const bool charge = col == Tabla->ColumnOf(QStringLiteral("ajustes"));
    if (!charge && col != Tabla->ColumnOf(QStringLiteral("pagos"))) return;
    const QString dialog = charge ? kChargeDialog : kPaymentDialog;
    if (!registry.openable(dialog)) return;   // the entry dialogs come with their own unit
    if (!chargeDateAllowed(charge ? QStringLiteral("No puede Realizar Ajustes Menores a : ")
                                  : QStringLiteral("No puede Realizar Cargos Menores a : ")))
        return;
    Tabla->setSelectedRow(row);
    TForm& f = gvb::forms::form(dialog);
    if (charge) {
        gvb::forms::setField(f, "receptorTexto", Tabla->text(QStringLiteral("reso"), row));
        gvb::forms::setField(f, kChargeAgencyField, codeName);
        gvb::forms::setField(f, "segundoMonto", Tabla->text(QStringLiteral("pagos"), row));
    } else {
        gvb::forms::setField(f, "cLoteriar", receiver.text());
        gvb::forms::setField(f, kPaymentAgencyField, codeName);
        gvb::forms::setField(f, "segundoMonto", Tabla->text(QStringLiteral("ajustes"), row));
    }
    gvb::forms::setField(f, "dia", ddmmyyyy(fecha->Date()));
    gvb::forms::setField(f, "sema", QStringLiteral("1"));
    gvb::forms::setField(f, "pendiente", Tabla->text(QStringLiteral("pendiente"), row));
    gvb::forms::setField(f, "saldo", Tabla->text(QStringLiteral("saldo"), row));
    openEntry(f);
}

void Tfrmcargapago2::TablaKeyDown(int key) {
    if (key == Qt::Key_F8) openNotice(QStringLiteral("A"));
}

void Tfrmcargapago2::cmdReporteClick() {
    TfrmData& d = data();
    fec1 = fecha->Date().toString(Qt::ISODate);
    printSheet(printStatement(), [&](gvb::report::Report& rep, const QString& time) {
        buildReport(rep, {d.NombreBanca, gvb::rep::shortDate(d.SDate()), time, receiver.text(),
                          gvb::rep::shortDate(fecha->Date()), d.cheuser2, cGrupo->currentText(), Muestra->currentText(),
                          totage->text()});
    });
}

void Tfrmcargapago2::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    auto& ph = addPrintPage(r, {QStringLiteral("Pagos y Envios Agencias"), t.bankName, t.receiver, t.user, t.issued, t.day, t.time},
                            kAgencySheet);
    ph.label(0, 16, 20, QStringLiteral("Grupor:"));
    ph.label(20, 16, 60, t.group).elide();
    ph.label(0, 21, 20, QStringLiteral("Cobrador:"));
    ph.label(20, 21, 60, t.collector).elide();
    addPrintSummary(r, kAgencySheet, 32, QStringLiteral("Total Agencias: "), t.count);
}

void Tfrmcargapago2::BitBtn1Click() { exportGrid(QStringLiteral("Pagos Envios Agencia ")); }
