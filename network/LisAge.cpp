/*
 * Lists a bank's agencies and offers a status filter, a search on the server and live filtering as
 * the user types. It also edits, adds and deletes agencies, switches whole zones, prints a list
 * and exports to Excel. Each load fills the visible grid Lista, then runs a second statement to
 * fill the hidden grid listaCompleta. That grid holds every returned column plus eight columns
 * decoded from each row's JSON document, and the export writes it. The four address catalogues are
 * read when the form shows and turn the document's ids into names.
 */
#include "network/LisAge.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "network/ReceiverReport.h"
#include "network/agencia.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/NumberMask.h"
#include "reports/ExcelExport.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLisAge* frmLisAge = nullptr;

namespace {
// The JSON document column is left out of listaCompleta's plain columns and decoded into the extra
// columns instead.
const QString kLisAgeDoc = QStringLiteral("age_data");

// Reads the decimal from the query's current row and formats it with d.formato for display.
QString lisAgeMoney(const TfrmData& d, gvb::Query& q, const char* column) {
    return QString::fromStdString(
        gvb::formatFloat(d.formato.toStdString(), q.FieldByName(QString::fromLatin1(column)).AsDecimal()));
}
}  // namespace

// The order here is the order in which leojson fills its output; montarListaCompleta names each
// column "x_" plus the caption and matches them by index.
const QStringList& TfrmLisAge::extraColumns() {
    static const QStringList columns{QStringLiteral("Estado"),    QStringLiteral("Municipio"),
                                     QStringLiteral("Parroquia"), QStringLiteral("Ciudad"),
                                     QStringLiteral("Cedula"),    QStringLiteral("Fecha_Entrada"),
                                     QStringLiteral("Fecha_Salida"), QStringLiteral("Correo")};
    return columns;
}

TfrmLisAge::TfrmLisAge(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmLisAge"));
    setCaption(QStringLiteral(".:: Agencias ::."));
    resize(900, 560);

    filtroReceptor = named(new QLineEdit(this), QStringLiteral("filtroReceptor"));
    filtroCodigo = named(new QLineEdit(this), QStringLiteral("filtroCodigo"));
    filtroNombre = named(new QLineEdit(this), QStringLiteral("filtroNombre"));
    status = named(new QComboBox(this), QStringLiteral("status"));
    status->addItems({QStringLiteral("Activas"), QStringLiteral("Desactivas"), QStringLiteral("Todas")});
    busco = named(new QPushButton(QStringLiteral("Buscar"), this), QStringLiteral("busco"));
    muestro = named(new QPushButton(QStringLiteral("Todos"), this), QStringLiteral("muestro"));
    busco->setAutoDefault(false);
    muestro->setAutoDefault(false);
    totalAgencias = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalAgencias"));
    // The hidden label is set to "N" before the editor opens, and cmdModificarClick reads it again
    // after the editor closes.
    respuestaEditor = named(new QLabel(this), QStringLiteral("respuestaEditor"));
    respuestaEditor->hide();

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    Lista->SetColumns({
        {QStringLiteral("codigo_ban"), QStringLiteral("Receptor"), ColumnKind::Text, 80},
        {QStringLiteral("grupo"), QStringLiteral("Grupo"), ColumnKind::Text, 120},
        {QStringLiteral("codigo_age"), QStringLiteral("Codigo"), ColumnKind::Text, 80},
        {QStringLiteral("nombre_age"), QStringLiteral("Agencia"), ColumnKind::Text, 260},
        {QStringLiteral("estado_age"), QStringLiteral("Estado"), ColumnKind::Text, 60},
        {QStringLiteral("zona"), QStringLiteral("Zona"), ColumnKind::Text, 70},
        {QStringLiteral("xter"), QStringLiteral("% Terminal"), ColumnKind::Text, 70, {}, false},
        {QStringLiteral("xtri"), QStringLiteral("% Triple"), ColumnKind::Text, 70, {}, false},
        {QStringLiteral("xgan"), QStringLiteral("% Gana."), ColumnKind::Text, 70, {}, false},
        {QStringLiteral("cobrador_age"), QStringLiteral("Cobrador"), ColumnKind::Text, 70, {}, false},
        {QStringLiteral("config"), QStringLiteral("config"), ColumnKind::Text, 50, {}, false},
    });
    // No fixed columns: montarListaCompleta rebuilds them on every load from the statement's
    // fields.
    listaCompleta = named(new gvb::ui::Grid(this), QStringLiteral("listaCompleta"));
    listaCompleta->hide();

    gvb::ui::ButtonRow buttons(this);
    cmdModificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdExcel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExcel"), [this] { cmdExcelClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    gvb::ui::PopupMenu popup(this, Lista);
    activarZona = popup.add(QStringLiteral("Activar Zona"), QStringLiteral("activarZona"), [this] { zona(true); });
    desactivarZona = popup.add(QStringLiteral("Desactivar Zona"), QStringLiteral("desactivarZona"), [this] { zona(false); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(filtroReceptor);
    top->addWidget(new QLabel(QStringLiteral("Codigo Age:"), this));
    top->addWidget(filtroCodigo);
    top->addWidget(new QLabel(QStringLiteral("Nombre Age:"), this));
    top->addWidget(filtroNombre);
    top->addWidget(new QLabel(QStringLiteral("Status: "), this));
    top->addWidget(status);
    top->addWidget(busco);
    top->addWidget(muestro);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("TOTAL DE AGENCIAS:"), this));
    count->addWidget(totalAgencias);
    count->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(count);
    outer->addLayout(buttons.layout());

    on(busco, &QPushButton::clicked, [this] { buscoClick(); });
    on(muestro, &QPushButton::clicked, [this] { muestroClick(); });
    on(status, &QComboBox::currentIndexChanged, [this] { statusChange(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
    // Typing only hides or shows rows already loaded; no statement runs.
    for (QLineEdit* e : {filtroReceptor, filtroCodigo, filtroNombre})
        on(e, &QLineEdit::textChanged, [this] { liveFilter(); });
}

TfrmLisAge::~TfrmLisAge() {
    // Clears the global pointer only when it points at this form, so a second instance cannot
    // clear another's pointer.
    if (frmLisAge == this) frmLisAge = nullptr;
}

void TfrmLisAge::FormShow() {
    TfrmData& d = data();
    status->setCurrentIndex(0);
    // Set directly as well, because when the combo is already at index 0 it emits no change and
    // statusChange would not run.
    estado = QStringLiteral("A");
    Lista->ClearRows();
    listaCompleta->ClearColumns();
    totalAgencias->setText(QStringLiteral("0"));
    loadCatalogues();
    const bool headOffice = d.BDBANCA == u"0001";
    // Deletion is offered only when BDBANCA is "0001", and cmdEliminarClick checks this again.
    cmdEliminar->setVisible(headOffice);
    // Zones are shared by every bank: only the head bank switches a whole zone.
    activarZona->setVisible(headOffice);
    desactivarZona->setVisible(headOffice);
    activarZona->setEnabled(headOffice);
    desactivarZona->setEnabled(headOffice);
}

void TfrmLisAge::loadCatalogues() {
    TfrmData& d = data();
    struct Source {
        QStringList* into;
        const char* routine;
        const char* id;
        const char* name;
    };
    // Each entry names the list to fill, the routine to call, and its id and name fields; the list
    // entries are stored as "id-name".
    const Source sources[] = {{&Estado, "b_direccion_e", "id_estado", "estado"},
                              {&Municipio, "b_marco_prueba", "id_municipio", "municipio"},
                              {&Parroquia, "b_marco_prueba2", "id_parroquia", "parroquia"},
                              {&Ciudad, "b_marco_prueba3", "id_ciudad", "ciudad"}};
    for (const Source& s : sources) {
        s.into->clear();
        const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query9, QString::fromLatin1(s.routine), {});
        // A failed routine shows its failure and leaves that catalogue empty; the other catalogues
        // are still read.
        if (!r) {
            gvb::showFailure(r);
            continue;
        }
        gvb::Query& q = *r.query();
        for (q.First(); !q.Eof(); q.Next())
            s.into->append(q.FieldByName(QString::fromLatin1(s.id)).AsString() + QStringLiteral("-") +
                           q.FieldByName(QString::fromLatin1(s.name)).AsString());
        q.Close();
    }
}

// Splits at the first dash, so a name may itself contain dashes: for id "12", the entry
// "12-Norte-Sur" gives "Norte-Sur". Entries without a dash are skipped, and an id with no match
// gives an empty string.
QString TfrmLisAge::BuscarNombrePorId(const QStringList& catalogue, const QString& id) {
    for (const QString& entry : catalogue) {
        const qsizetype dash = entry.indexOf(u'-');
        if (dash < 0) continue;
        if (entry.left(dash) == id) return entry.mid(dash + 1);
    }
    return {};
}

QStringList TfrmLisAge::leojson(const QString& document) const {
    QStringList out(8);
    // Documents of five characters or fewer give eight empty strings without being parsed. A
    // document that is not a JSON object also ends up empty, because missing keys read as empty
    // text.
    if (document.size() <= 5) return out;
    const QJsonObject o = QJsonDocument::fromJson(document.toUtf8()).object();
    const auto text = [&](const char* key) {
        const QJsonValue v = o.value(QString::fromLatin1(key));
        // Numbers are written as whole integers, so 14 and 14.0 both give "14".
        if (v.isDouble()) return QString::number(static_cast<qint64>(v.toDouble()));
        return v.toString();
    };
    const auto byId = [&](const QStringList& catalogue, const char* key) {
        const QString id = text(key);
        // An empty id or "-1" leaves the name empty without a lookup.
        if (id.isEmpty() || id == u"-1") return QString();
        return BuscarNombrePorId(catalogue, id);
    };
    // The state id goes straight to the lookup, so an id with no catalogue entry also gives an
    // empty name.
    out[0] = BuscarNombrePorId(Estado, text("estado"));
    out[1] = byId(Municipio, "municipio");
    out[2] = byId(Parroquia, "parroquia");
    out[3] = byId(Ciudad, "ciudad");
    out[4] = text("cedula");
    out[5] = text("fecha_entrada");
    out[6] = text("fecha_salida");
    out[7] = text("correo");
    return out;
}

void TfrmLisAge::statusChange() {
    switch (status->currentIndex()) {
    case 0: estado = QStringLiteral("A"); break;
    case 1: estado = QStringLiteral("D"); break;
    default: estado.clear(); break;
    }
}

void TfrmLisAge::Rellenar() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, gvb::scope::agencyList(d, estado));
    // On failure the grid is emptied and the count reset, so stale rows are never shown with an
    // error.
    if (!r) {
        Lista->ClearRows();
        totalAgencias->setText(QStringLiteral("0"));
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // After each row is copied, the three percentage columns are replaced by their formatted text.
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("xter"), row) = lisAgeMoney(d, q, "xter");
        Lista->Cells(QStringLiteral("xtri"), row) = lisAgeMoney(d, q, "xtri");
        Lista->Cells(QStringLiteral("xgan"), row) = lisAgeMoney(d, q, "xgan");
    });
    q.Close();
    totalAgencias->setText(QString::number(Lista->RowCount()));
    // Applies whatever is typed in the filters to the new rows; the count above includes rows the
    // filter hides.
    liveFilter();
    // The hidden full list is read with the same status, so the export matches the listing.
    montarListaCompleta(gvb::scope::agencyListAllColumns(d, estado));
}

void TfrmLisAge::muestroClick() {
    // Each clear fires liveFilter on the old rows before Rellenar reads every agency again.
    filtroReceptor->clear();
    filtroCodigo->clear();
    filtroNombre->clear();
    Rellenar();
}

void TfrmLisAge::buscoClick() {
    TfrmData& d = data();
    // The rows are cleared before the query, so a failed search leaves the list empty.
    Lista->ClearRows();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    gvb::scope::agencySearch(d, estado, filtroReceptor->text(), filtroCodigo->text(),
                                                             filtroNombre->text()));
    if (!r) {
        totalAgencias->setText(QStringLiteral("0"));
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Lista, q);
    q.Close();
    totalAgencias->setText(QString::number(Lista->RowCount()));
    liveFilter();
    // The full list is built with the same status and filter texts as the visible search.
    montarListaCompleta(
        gvb::scope::agencySearchAllColumns(d, estado, filtroReceptor->text(), filtroCodigo->text(), filtroNombre->text()));
}

void TfrmLisAge::montarListaCompleta(const QString& sql) {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    listaCompleta->ClearColumns();
    // Every column but the document in the statement's order; the document is decoded into the
    // eight columns that close the grid, found by its name wherever the statement puts it.
    for (const QString& name : q.FieldNames())
        if (name != kLisAgeDoc) listaCompleta->AddColumn({name, name, gvb::ui::ColumnKind::Text, 100});
    for (const QString& name : extraColumns())
        listaCompleta->AddColumn({QStringLiteral("x_") + name, name, gvb::ui::ColumnKind::Text, 100});
    gvb::ui::GridUpdate update(listaCompleta);
    for (q.First(); !q.Eof(); q.Next()) {
        const int row = listaCompleta->AddRow();
        for (const QString& name : q.FieldNames()) {
            if (name == kLisAgeDoc) continue;
            // The mensaje column is always written empty, whatever the statement returns.
            listaCompleta->Cells(name, row) = name == u"mensaje" ? QString() : q.FieldByName(name).AsString();
        }
        const QStringList decoded =
            q.hasField(kLisAgeDoc) ? leojson(q.FieldByName(kLisAgeDoc).AsString()) : QStringList(8);
        for (int i = 0; i < 8; ++i) listaCompleta->Cells(QStringLiteral("x_") + extraColumns()[i], row) = decoded[i];
    }
    q.Close();
}

void TfrmLisAge::liveFilter() {
    const struct {
        QLineEdit* edit;
        const char* column;
    } criteria[] = {{filtroReceptor, "codigo_ban"}, {filtroCodigo, "codigo_age"}, {filtroNombre, "nombre_age"}};
    for (int row = 0; row < Lista->RowCount(); ++row) {
        bool shown = true;
        for (const auto& c : criteria) {
            // The match is case-insensitive and every non-empty filter must match: typing "car" in
            // Nombre keeps "CARACAS 1" and hides "VALENCIA".
            const QString typed = c.edit->text().toUpper();
            if (!typed.isEmpty() && !Lista->text(QString::fromLatin1(c.column), row).toUpper().contains(typed)) shown = false;
        }
        Lista->setRowHidden(row, !shown);
    }
}

void TfrmLisAge::cmdModificarClick() {
    const int row = Lista->SelectedRow();
    // With no row selected, nothing opens.
    if (row < 0) return;
    auto& e = gvb::ui::single<TfrmAgencia>();
    const QString code = Lista->text(QStringLiteral("codigo_age"), row);
    e.bancage = Lista->text(QStringLiteral("codigo_ban"), row);
    e.mizona = Lista->text(QStringLiteral("zona"), row);
    e.codiage = code;
    e.xcobra = Lista->text(QStringLiteral("cobrador_age"), row);
    e.MISION = 2;
    // The row is read again only when the label still reads "N" after the modal editor closes; any
    // other text returns without reading.
    respuestaEditor->setText(QStringLiteral("N"));
    e.ShowModal();
    if (respuestaEditor->text() != u"N") return;
    TfrmData& d = data();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query2,
        QStringLiteral("SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona FROM agencias_banca WHERE codigo_age=") +
            d.Q(code));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // If the agency is no longer found, the row keeps its old values.
    if (!q.Eof()) {
        for (const char* c : {"codigo_ban", "grupo", "codigo_age", "nombre_age", "estado_age", "zona"})
            Lista->Cells(QString::fromLatin1(c), row) = q.FieldByName(QString::fromLatin1(c)).AsString();
    }
    q.Close();
}

void TfrmLisAge::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmAgencia>();
    e.MISION = 1;
    e.ShowModal();
    // The whole list is reloaded after adding, whatever the editor did.
    Rellenar();
}

void TfrmLisAge::cmdEliminarClick() {
    TfrmData& d = data();
    if (d.BDBANCA != u"0001") return;
    const int row = Lista->SelectedRow();
    if (row < 0) return;
    const QString code = Lista->text(QStringLiteral("codigo_age"), row);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \r-La Agencia:") + code + QStringLiteral("\r") +
                     QStringLiteral(" Sera Borrada la Toda la informacion de esta taquilla"))) {
        // Cancelling also reloads the list.
        Rellenar();
        return;
    }
    // Sums the agency's tickets that are not annulled; IFNULL turns "no tickets" into 0, which
    // allows deletion.
    const gvb::Outcome s = d.select(
        gvb::Retry::Read, d.Query2,
        QStringLiteral("SELECT IFNULL(sum(monto),0) as v from ren_tickets where cod_agencia=") + d.Q(code) +
            QStringLiteral(" and  anulado=") + d.Q("N"));
    if (!s) {
        gvb::showFailure(s);
        return;
    }
    const gvb::Decimal sold = s.query()->FieldByName(QStringLiteral("v")).AsDecimal();
    s.query()->Close();
    // Any non-zero total blocks deletion.
    if (!sold.isZero()) {
        ShowMessage(QStringLiteral("Tiene jugada para el dia de hoy y no podra ser eliminado..."));
        return;
    }
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("b_age_eli"), {code});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // The audit entry is written only after b_age_eli succeeds.
    d.audit(QStringLiteral("Elimino la Agencia -> ") + code + QStringLiteral(" a pesar de que se le advirtio"));
    Rellenar();
}

void TfrmLisAge::zona(bool activar) {
    TfrmData& d = data();
    if (d.BDBANCA != u"0001") return;
    const int row = Lista->SelectedRow();
    if (row < 0) return;
    const QString zone = Lista->text(QStringLiteral("zona"), row);
    const QString verb = activar ? QStringLiteral("Activar") : QStringLiteral("Desactivar");
    const QString done = activar ? QStringLiteral("Activadas") : QStringLiteral("Desactivadas");
    if (!Confirm(QStringLiteral("Información"), QStringLiteral("Esta seguro de ") + verb +
                                                   QStringLiteral(" \r-La Zona :") + zone + QStringLiteral("\r") +
                                                   QStringLiteral(" Seran ") + done +
                                                   QStringLiteral(" Todas las taquillas de esa Zona")))
        return;
    // One call switches every agency of the zone: "A" to activate, "D" to deactivate.
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_age_zon"),
                                  {zone, activar ? QStringLiteral("A") : QStringLiteral("D")});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit((activar ? QStringLiteral("Activo la Zona -> ") : QStringLiteral("Desactivo la Zona -> ")) + zone);
    Rellenar();
    // Selects the same row index again when the reloaded list is still that long; after the reload
    // it may hold a different agency.
    if (row < Lista->RowCount()) Lista->setSelectedRow(row);
}

void TfrmLisAge::cmdReporteClick() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query2, gvb::scope::agencyPrint(d, estado));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::report::DataSet rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    // The rows are copied into the data set before the query is closed, so the preview does not
    // depend on the query.
    d.Query2->Close();
    if (rows.empty()) {
        ShowMessage(QStringLiteral("No existen registros!!!"));
        return;
    }
    gvb::report::Report report;
    buildReport(report);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmLisAge::buildReport(gvb::report::Report& r) {
    // The header labels and detail fields share x positions 0, 25, 105, 125 and 171 mm, and their
    // widths 25+80+20+46+25 add up to the 196 mm header line.
    r.title = QStringLiteral("REPORTE DE AGENCIAS");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(18);
    ph.label(0, 0, 196, QStringLiteral("REPORTE DE AGENCIAS")).bold().size(12).center();
    ph.label(0, 10, 25, QStringLiteral("Receptor")).bold();
    ph.label(25, 10, 80, QStringLiteral("Nombre Agencia ")).bold();
    ph.label(105, 10, 20, QStringLiteral("Estado")).bold();
    ph.label(125, 10, 46, QStringLiteral("Grupo")).bold();
    ph.label(171, 10, 25, QStringLiteral("Codigo")).bold();
    ph.line(0, 16, 196);
    auto& dt = r.detail(5);
    dt.field(0, 0, 25, QStringLiteral("codigo_ban"));
    dt.field(25, 0, 80, QStringLiteral("nombre_age"));
    dt.field(105, 0, 20, QStringLiteral("estado_age"));
    dt.field(125, 0, 46, QStringLiteral("grupo"));
    dt.field(171, 0, 25, QStringLiteral("codigo_age"));
}

void TfrmLisAge::cmdExcelClick() {
    // The emptiness check is made on the visible list, while the export writes the hidden full
    // list.
    if (Lista->RowCount() == 0) {
        ShowMessage(QStringLiteral("No hay informacion para exportar..."));
        return;
    }
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Listado General de Agencias ");
    o.businessDate = data().SDate();
    // "A2:F" keeps the first six columns, from the second row down, as text.
    o.textRanges = {QStringLiteral("A2:F")};
    o.askPlace = false;          // the working directory, as the file name says
    o.openAfterwards = false;
    gvb::xl::ExportToExcel(*listaCompleta, o);
}
