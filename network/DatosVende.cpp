/*
 * Lists vendor records from datos_vendedores, each with its agency's name, and drives the editor
 * TfrmDatosVende1 to add or change them. Rellenar rebuilds the grid when the form is shown and
 * again after every add, change or delete attempt that reaches the server. Adding and changing
 * clear or fill the editor's widgets, set its modo label to "A" or "M", show it modally and then
 * reload. Deleting calls the same stored function as the editor, b_datos_vendedores, with only the
 * cedula and the mode "E" filled in.
 */
#include "network/DatosVende.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "network/DatosVende1.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

// The destructor clears this pointer only while it still points at the form being destroyed.
TfrmDatosVende* frmDatosVende = nullptr;

namespace {

// nomage is the agency's name, which cualnombre computes from cod_agencia; Rellenar may append a
// WHERE clause to this query.
const QString kDatosVendeList = QStringLiteral("SELECT *,cualnombre(cod_agencia) as nomage FROM datos_vendedores");

// The grid's columns in order: the visible ones carry their caption.
struct DatosVendeColumn {
    const char* name;
    const char* caption;   // nullptr: hidden
};
// The array order is the grid's column order. Hidden columns are still declared so that
// ListaDblClick can read their values by name from the selected row.
constexpr DatosVendeColumn kDatosVendeColumns[] = {
    {"cedula", "Cedula"}, {"nombre", "Nombre"}, {"apellido", "Apellidos"}, {"cod_agencia", "Cod Agencia"},
    {"direccion", "Direccion"}, {"telefono1", "Telefono"}, {"nomage", nullptr}, {"direccionp", nullptr},
    {"telefono2", nullptr}, {"telefono3", nullptr}, {"telefono4", nullptr}, {"banco", nullptr},
    {"cuenta", nullptr}, {"horario", nullptr}, {"nombre2", nullptr}, {"apellido2", nullptr},
    {"usuario", nullptr}, {"direccionf2", nullptr}, {"telefonof2", nullptr}, {"tiempoconoce2", nullptr},
    {"tiempoconoce3", nullptr}, {"nombre3", nullptr}, {"apellido3", nullptr}, {"telefonof3", nullptr},
    {"direccionf3", nullptr},
};

}  // namespace

TfrmDatosVende::TfrmDatosVende(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDatosVende"));
    setCaption(QStringLiteral(".:: Listado Datosa del Vendedor ::."));
    resize(900, 460);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    std::vector<gvb::ui::GridColumn> columns;
    for (const auto& c : kDatosVendeColumns) {
        const bool shown = c.caption != nullptr;
        // A column with a caption is shown 130 wide under that caption. A column without one gets
        // an empty caption, a width of 10 and is hidden; {"nomage", nullptr}, for example, becomes
        // a hidden 10-wide column.
        columns.push_back({QString::fromLatin1(c.name), shown ? QString::fromLatin1(c.caption) : QString(),
                           ColumnKind::Text, shown ? 130 : 10, {}, shown});
    }
    Lista->SetColumns(columns);

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    // "Mantenimiento" and a double click on the grid both run ListaDblClick.
    cmdMantenimiento = buttons.add(QStringLiteral("Mantenimiento"), QStringLiteral("cmdMantenimiento"),
                                   [this] { ListaDblClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdExportar =
        buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExportar"), [this] { cmdExportarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { ListaDblClick(); });
}

TfrmDatosVende::~TfrmDatosVende() {
    if (frmDatosVende == this) frmDatosVende = nullptr;
}

void TfrmDatosVende::FormShow() { Rellenar(); }

void TfrmDatosVende::Rellenar() {
    TfrmData& d = data();
    QString sql = kDatosVendeList;
    // At a sub-bank console, only vendors whose agency esmiag reports as "SI" for the console's
    // BDBANCA are listed.
    if (gvb::scope::isSubBankConsole(d))
        sql += QStringLiteral(" WHERE esmiag(cod_agencia,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        // On a failed read the grid is emptied before the message, so rows from an earlier load do
        // not remain.
        Lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Lista, *r.query());
}

void TfrmDatosVende::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmDatosVende1>();
    e.cLoteriar->clear();
    e.Bancos->clear();
    // Every QLineEdit child of the editor is cleared, so no box still shows an earlier vendor.
    for (QLineEdit* box : e.findChildren<QLineEdit*>()) box->clear();
    e.bancoId->clear();
    e.horario->clear();
    e.usuario->clear();
    e.modo->setText(QStringLiteral("A"));
    e.ShowModal();
    // The grid is reloaded after the editor closes, whether it was accepted or cancelled.
    Rellenar();
}

void TfrmDatosVende::ListaDblClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;   // nothing selected: nothing to change
    auto cell = [&](const char* column) { return Lista->text(QString::fromLatin1(column), r); };
    auto& e = gvb::ui::single<TfrmDatosVende1>();
    e.cLoteriar->clear();
    // The vendor's own agency becomes the only item, as "code name". The editor's FormShow appends
    // the console's agencies after it and selects index 0, so this agency starts selected.
    e.cLoteriar->addItem(cell("cod_agencia") + QLatin1Char(' ') + cell("nomage"));
    e.cedula->setText(cell("cedula"));
    e.nombre->setText(cell("nombre"));
    e.apellido->setText(cell("apellido"));
    e.direccion->setText(cell("direccion"));
    e.direccionPersonal->setText(cell("direccionp"));
    e.telefono1->setText(cell("telefono1"));
    e.telefono2->setText(cell("telefono2"));
    e.telefono3->setText(cell("telefono3"));
    e.telefono4->setText(cell("telefono4"));
    e.cuenta->setText(cell("cuenta"));
    e.ref1Nombre->setText(cell("nombre2"));
    e.ref1Apellido->setText(cell("apellido2"));
    e.ref1Telefono->setText(cell("telefonof2"));
    e.ref1Direccion->setText(cell("direccionf2"));
    e.ref1Tiempo->setText(cell("tiempoconoce2"));
    e.ref2Nombre->setText(cell("nombre3"));
    e.ref2Apellido->setText(cell("apellido3"));
    e.ref2Telefono->setText(cell("telefonof3"));
    e.ref2Direccion->setText(cell("direccionf3"));
    e.ref2Tiempo->setText(cell("tiempoconoce3"));
    e.Bancos->clear();
    // bancoId and horarioGuardado are hidden labels. In mode "M" the editor's FormShow reads them
    // to select the bank and the horario position.
    e.bancoId->setText(cell("banco"));
    e.horario->clear();
    e.horarioGuardado->setText(cell("horario"));
    e.usuario->clear();
    e.usuario->addItem(cell("usuario"));
    e.modo->setText(QStringLiteral("M"));
    e.ShowModal();
    Rellenar();
}

void TfrmDatosVende::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    const QString cedula = Lista->text(QStringLiteral("cedula"), r);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Desea Eliminar este Vendedor.: ") + Lista->text(QStringLiteral("nombre"), r) +
                     QLatin1Char(' ') + Lista->text(QStringLiteral("apellido"), r),
                 gvb::ui::Icon::Question, false))
        return;
    TfrmData& d = data();
    // Uses the same 26 positional arguments as the editor's "Aceptar": index 3 carries the cedula
    // and index 24 the mode, here "E". Every other argument is an empty string.
    gvb::SqlArgs args(26, QString());
    args[3] = cedula;
    args[24] = QStringLiteral("E");
    const gvb::Outcome out =
        d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_datos_vendedores"), args, QStringLiteral("datoven"));
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    const QString datoven = out.value(QStringLiteral("datoven"));
    d.Query9->Close();
    // "0" reports an error and "1" is audited and confirmed. Any other answer shows nothing, but
    // the grid is still reloaded below.
    if (datoven == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
    } else if (datoven == u"1") {
        d.audit(QStringLiteral("Elimino Datos del Vendedor con cedula : ") + cedula);
        ShowMessage(QStringLiteral("Eliminacion Exitosa..."));
    }
    Rellenar();
}

void TfrmDatosVende::cmdExportarClick() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte Datos Vendededores ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Lista, o);   // every column, the last one included
}

void TfrmDatosVende::cmdCerrarClick() { Close(); }
