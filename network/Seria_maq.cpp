#include "network/Seria_maq.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "network/Seria_maqman.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSeria_maq* frmSeria_maq = nullptr;

namespace {
const QString kSeriaMaqList = QStringLiteral(
    "SELECT id,serial,cod_agencia,estado,cualnombre(cod_agencia),CualBanca(cod_agencia),"
    "cualnombre_rec(CualBanca(cod_agencia)) as nombre_ban FROM seriales_maq");
const QString kSeriaMaqReport = QStringLiteral(
    "SELECT id,serial,cod_agencia,estado,cualnombre(cod_agencia) as nombre_age,CualBanca(cod_agencia),"
    "cualnombre_rec(CualBanca(cod_agencia)) as nombre_ban FROM seriales_maq");
// The list's columns named after the statement's fields.
const QString kSeriaMaqName = QStringLiteral("cualnombre(cod_agencia)");
const QString kSeriaMaqBank = QStringLiteral("CualBanca(cod_agencia)");
}  // namespace

TfrmSeria_maq::TfrmSeria_maq(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSeria_maq"));
    setCaption(QStringLiteral("..::  Seriales de Maquinitas  ::.."));
    resize(900, 480);

    busqueda = named(new QLineEdit(this), QStringLiteral("busqueda"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("id"), QStringLiteral("ID"), ColumnKind::Integer, 60},
        {QStringLiteral("serial"), QStringLiteral("Serial"), ColumnKind::Text, 140},
        {QStringLiteral("cod_agencia"), QStringLiteral("Cod_Agencia"), ColumnKind::Text, 90},
        {kSeriaMaqName, QStringLiteral("Nombre"), ColumnKind::Text, 200},
        {QStringLiteral("estado"), QStringLiteral("Estado"), ColumnKind::Text, 60},
        {kSeriaMaqBank, QStringLiteral("Banca"), ColumnKind::Text, 80},
        {QStringLiteral("nombre_ban"), QStringLiteral("Receptor"), ColumnKind::Text, 200},
    });
    totalAgencias = named(new QLabel(this), QStringLiteral("totalAgencias"));

    gvb::ui::ButtonRow search(this);
    search.addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    search.addWidget(busqueda, 1);
    busco = search.add(QStringLiteral("Buscar"), QStringLiteral("busco"), [this] { buscoClick(); });
    muestro = search.add(QStringLiteral("Todos"), QStringLiteral("muestro"), [this] { muestroClick(); });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdAgregar->hide();
    cmdEliminar->hide();
    limpia = buttons.add(QStringLiteral("Mantenimiento"), QStringLiteral("limpia"), [this] { limpiaClick(); });
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    buttons.stretch();
    buttons.addWidget(new QLabel(QStringLiteral("TOTAL DE AGENCIAS:"), this));
    buttons.addWidget(totalAgencias);
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(search.layout());
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::CellClick, [this] { ListaClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { limpiaClick(); });
}

TfrmSeria_maq::~TfrmSeria_maq() {
    if (frmSeria_maq == this) frmSeria_maq = nullptr;
}

void TfrmSeria_maq::FormShow() {
    limpia->setEnabled(false);
    Rellenas();
}

void TfrmSeria_maq::Rellenas() { fill(QString()); }

QString TfrmSeria_maq::statement(const TfrmData& d, const QString& search) {
    if (search.isEmpty()) return kSeriaMaqList;
    const QString t = gvb::likeLiteral(search);
    return kSeriaMaqList + QStringLiteral(" where cod_agencia like ") + d.Q(t + QLatin1Char('%')) +
           QStringLiteral(" or serial like ") + d.Q(t + QLatin1Char('%')) +
           QStringLiteral(" or cualnombre(cod_agencia) like ") + d.Q(QLatin1Char('%') + t + QLatin1Char('%'));
}

void TfrmSeria_maq::fill(const QString& search) {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement(d, search));
    if (!r) {
        Lista->ClearRows();
        totalAgencias->setText(QStringLiteral("0"));
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Lista, *r.query());
    const int total = Lista->RowCount();
    if (total == 0) {
        // The list always shows a row: an empty registry shows one with ID 0.
        const int row = Lista->AddRow();
        Lista->Cells(QStringLiteral("id"), row) = 0;
    }
    totalAgencias->setText(QString::number(total));
}

void TfrmSeria_maq::ListaClick() { limpia->setEnabled(true); }

void TfrmSeria_maq::buscoClick() { fill(busqueda->text()); }

void TfrmSeria_maq::muestroClick() {
    busqueda->clear();
    Rellenas();
}

void TfrmSeria_maq::limpiaClick() {
    const int row = Lista->SelectedRow();
    // The empty registry's row is no device.
    if (row < 0 || Lista->text(QStringLiteral("serial"), row).isEmpty()) return;
    auto& m = gvb::ui::single<TfrmSeria_maqman>();
    m.MISION = 2;
    m.idDispositivo->setText(Lista->text(QStringLiteral("id"), row));
    m.cCodAgencia->setText(Lista->text(QStringLiteral("cod_agencia"), row) + QLatin1Char(' ') +
                           Lista->text(kSeriaMaqName, row));
    m.serial->setText(Lista->text(QStringLiteral("serial"), row));
    m.serial->setEnabled(false);
    m.cEstado->setText(Lista->text(QStringLiteral("estado"), row));
    m.ShowModal();
    Rellenas();
    limpia->setEnabled(false);
}

void TfrmSeria_maq::cmdAgregarClick() {
    auto& m = gvb::ui::single<TfrmSeria_maqman>();
    m.MISION = 1;
    m.idDispositivo->clear();
    m.cCodAgencia->clear();
    m.serial->clear();
    m.serial->setEnabled(true);
    m.cEstado->setText(QStringLiteral("A"));
    m.ShowModal();
    Rellenas();
}

void TfrmSeria_maq::cmdEliminarClick() {
    const int row = Lista->SelectedRow();
    if (row < 0 || Lista->text(QStringLiteral("serial"), row).isEmpty()) return;
    const QString id = Lista->text(QStringLiteral("id"), row);
    const QString serial = Lista->text(QStringLiteral("serial"), row);
    const QString agency = Lista->text(QStringLiteral("cod_agencia"), row);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \r-La Maquina: ") + agency, gvb::ui::Icon::Question))
        return;
    TfrmData& d = data();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("b_maq_bor"), {id});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Elimino Serial:") + serial + QStringLiteral("  ") + QStringLiteral("Cod: ") + agency +
            QStringLiteral(" Age: ") + Lista->text(kSeriaMaqName, row) + QStringLiteral("  Banca: ") +
            Lista->text(kSeriaMaqBank, row) + QStringLiteral(" Rece: ") + Lista->text(QStringLiteral("nombre_ban"), row));
    Rellenas();
}

void TfrmSeria_maq::buildReport(gvb::report::Report& r) {
    r.title = QStringLiteral("REPORTE DE MAQUINITAS");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& title = r.titleBand(10);
    title.label(0, 0, 196, QStringLiteral("REPORTE DE MAQUINITAS")).bold().size(12).center();
    auto& heads = r.columnHeader(6);
    const struct {
        double x, w;
        const char* head;
        const char* column;
    } columns[] = {{0, 32, "Serial", "serial"},
                   {33, 20, "Codigo_Age", "cod_agencia"},
                   {54, 50, "Nombre Agencia ", "nombre_age"},
                   {105, 13, "Estado", "estado"},
                   {119, 20, "Codigo_Ban", "CualBanca(cod_agencia)"},
                   {140, 56, "Nombre Banca", "nombre_ban"}};
    auto& line = r.detail(5);
    for (const auto& c : columns) {
        heads.label(c.x, 0, c.w, QString::fromLatin1(c.head)).bold();
        line.field(c.x, 0, c.w, QString::fromLatin1(c.column));
    }
    heads.line(0, 5.5, 196);
    r.pageFooter(6).pageNumber(150, 0, 46, QStringLiteral("Pagina : %1")).right();
}

void TfrmSeria_maq::cmdReporteClick() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, kSeriaMaqReport);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::report::DataSet rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    d.Query->Close();
    if (rows.empty()) {
        ShowMessage(QStringLiteral("No existen registros!!!"));
        return;
    }
    gvb::report::Report report;
    buildReport(report);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}
