#include "accounts/cargapago2.h"

#include "accounts/DayRows.h"

#include "accounts/Mensa3.h"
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
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

Tfrmcargapago2* frmcargapago2 = nullptr;

namespace {

const gvb::acc::SheetColumns kAgencySheet{
    {{"reso", "Receptor", 70}, {"cod_agencia", "Codigo", 80}, {"nombre_age", "Nombre", 200}},
    {{"pendiente", "Pendiente", 100},
     {"util_dia", "Utilidad del Dia", 100},
     {"ajustes", "Ajuste", 100},
     {"pagos", "Pago/Envio", 100},
     {"saldo", "Saldo", 100}},
    {{"df", "Dias Dif.", 60}},
    "ajustes",
    "pagos",
    "cod_agencia",
    "nombre_age",
    "cod_agencia"};

const QColor kYellow(255, 255, 0);

// The entry dialogs of the payments (another unit of the accounts); a column opens one only once it
// is registered.
const QString kChargeDialog = QStringLiteral("TfrmCargosvar");
const QString kPaymentDialog = QStringLiteral("TfrmCargopago3");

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

    auto* outer = new QVBoxLayout(this);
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
    outer->addLayout(top);
    outer->addWidget(searchPanel());
    outer->addWidget(Tabla, 1);
    outer->addWidget(lastEntryPanel());
    outer->addWidget(totalsPanel());

    Tabla0->SetColumns({{"id", "ID", ColumnKind::Integer, 60},
                         {"cod_agencia", "Codigo", ColumnKind::Text, 80},
                         {"nombre_age", "Nombre", ColumnKind::Text, 180},
                         {"banca", "Banca", ColumnKind::Text, 60},
                         {"usuario", "Usuario", ColumnKind::Text, 80},
                         {"monto", "Monto", ColumnKind::Money, 100, gvb::acc::kSheetMask},
                         {"desc_pago", "Descripcion", ColumnKind::Text, 150},
                         {"fecha_car", "Fecha/Hora", ColumnKind::Text, 130}});

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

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
    QString s = QStringLiteral("SELECT cualbanca(cod_agencia) as reso, cod_agencia,cualnombre(cod_agencia) as nombre_age,"
                               "pendiente,pagos,ajustes,util_dia,saldo,age_max_deuda(cod_agencia) as max ,0 as df "
                               "from historico_pendiente where fecha=") +
                d.Q(fec1);
    for (const QString& c : conditions()) s += QStringLiteral(" and ") + c;
    return s + QStringLiteral(" order by reso,cod_agencia");
}

QString Tfrmcargapago2::printStatement() const {
    const TfrmData& d = data();
    QStringList c = conditions();
    c << QStringLiteral("fecha=") + d.Q(fec1);
    return QStringLiteral("SELECT cualbanca(cod_agencia) as reso, cod_agencia,cualnombre(cod_agencia) as nombre_age,"
                          "pendiente,pagos,ajustes,util_dia,saldo from historico_pendiente where ") +
           c.join(QStringLiteral(" and "));
}

void Tfrmcargapago2::Rellenar(const QString&) {
    TfrmData& d = data();
    fec1 = fecha->Date().toString(Qt::ISODate);
    const QString last = QStringLiteral("SELECT id,cod_agencia,cualnombre(cod_agencia) as nombre_age,banca,usuario,monto,"
                                        "desc_pago,fecha_car,fecha from pagos_envios where banca=") +
                         d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1");
    if (!fillLastEntry(d, last, [this](gvb::Query& q) {
            for (const char* c : {"cod_agencia", "nombre_age"})
                Tabla0->Cells(QString::fromLatin1(c), 0) = q.FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        })) {
        Limpiar();
        return;
    }
    gvb::Query* q = sheetRows(d.select(gvb::Retry::Read, d.Query1, statement()));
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
        gvb::forms::setField(f, "Label15", Tabla->text(QStringLiteral("reso"), row));
        gvb::forms::setField(f, "cCodAgencia", codeName);
        gvb::forms::setField(f, "Label12", Tabla->text(QStringLiteral("pagos"), row));
    } else {
        gvb::forms::setField(f, "cLoteriar", receiver.text());
        gvb::forms::setField(f, "cCodagencia", codeName);
        gvb::forms::setField(f, "Label12", Tabla->text(QStringLiteral("ajustes"), row));
    }
    gvb::forms::setField(f, "Label4", ddmmyyyy(fecha->Date()));
    gvb::forms::setField(f, "sema", QStringLiteral("1"));
    gvb::forms::setField(f, "Label10", Tabla->text(QStringLiteral("pendiente"), row));
    gvb::forms::setField(f, "Label14", Tabla->text(QStringLiteral("saldo"), row));
    openEntry(f);
}

void Tfrmcargapago2::TablaKeyDown(int key) {
    if (key != Qt::Key_F8) return;
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& m = gvb::ui::single<TfrmMensa3>();
    m.marca->setText(QStringLiteral("A"));
    m.Label17->setText(Tabla->text(QStringLiteral("cod_agencia"), row));
    m.ShowModal();
}

void Tfrmcargapago2::cmdReporteClick() {
    TfrmData& d = data();
    fec1 = fecha->Date().toString(Qt::ISODate);
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query1, printStatement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    gvb::report::Report rep;
    buildReport(rep, {d.NombreBanca, gvb::rep::shortDate(d.SDate()), *time, receiver.text(),
                      gvb::rep::shortDate(fecha->Date()), d.cheuser2, cGrupo->currentText(), Muestra->currentText(),
                      totage->text()});
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void Tfrmcargapago2::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using gvb::report::Orientation;
    using gvb::report::Paper;
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    r.title = QStringLiteral("Pagos y Envios Agencias");
    auto& ph = r.pageHeader(34);
    ph.label(50, 0, 96, QStringLiteral("Pagos y Envios Agencias")).bold().size(12).center();
    ph.label(0, 0, 45, QStringLiteral("BANCA")).bold();
    ph.label(0, 5, 60, t.bankName);
    ph.label(0, 11, 20, QStringLiteral("Receptor:"));
    ph.label(20, 11, 60, t.receiver);
    ph.label(0, 16, 20, QStringLiteral("Grupor:"));
    ph.label(20, 16, 60, t.group);
    ph.label(0, 21, 20, QStringLiteral("Cobrador:"));
    ph.label(20, 21, 60, t.collector);
    ph.label(85, 11, 20, QStringLiteral("Usuario :"));
    ph.label(105, 11, 30, t.user);
    ph.pageNumber(150, 0, 46, QStringLiteral("Pagina : %1")).right();
    ph.label(140, 6, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(170, 6, 26, t.issued).right();
    ph.label(140, 11, 30, QStringLiteral("Fecha:"));
    ph.label(170, 11, 26, t.day).right();
    ph.label(140, 16, 30, QStringLiteral("Hora.:"));
    ph.label(170, 16, 26, t.time).right();
    struct Col {
        double x, w;
        const char* head;
        const char* field;
    };
    const Col cols[] = {{0, 16, "Receptor", "reso"},        {16, 16, "Codigo", "cod_agencia"},
                        {32, 44, "Nombre", "nombre_age"},    {76, 24, "Pendiente", "pendiente"},
                        {100, 24, "Util.Dia", "util_dia"},   {124, 24, "Ajustes", "ajustes"},
                        {148, 24, "Pagos/Envi", "pagos"},    {172, 24, "Saldo", "saldo"}};
    auto& det = r.detail(5);
    for (const Col& c : cols) {
        auto& h = ph.label(c.x, 28, c.w, QString::fromLatin1(c.head)).bold();
        auto& e = det.field(c.x, 0, c.w, QString::fromLatin1(c.field));
        if (c.x >= 76) {
            h.right();
            e.mask(gvb::acc::kSheetPrintMask).right().redNegative();
        } else {
            e.upper();
        }
    }
    addPrintSummary(r, kAgencySheet, {76, 100, 124, 148, 172}, 24, 32, QStringLiteral("Total Agencias: "), t.count);
}

void Tfrmcargapago2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Pagos Envios Agencia ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
