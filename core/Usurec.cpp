#include "core/Usurec.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/UserEditing.h"
#include "core/Rights.h"
#include "core/Usuredit.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsurec* frmUsurec = nullptr;

namespace {

// The list's columns (the password is never read).
const QString kSelect = QStringLiteral(
    "SELECT nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,telefono,configura,dias_cla,"
    "cualnombre_rec(codigo_ban) as nom_rec FROM usuarios_banca WHERE ");

}  // namespace

TfrmUsurec::TfrmUsurec(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsurec"));
    setCaption(QStringLiteral(".:: Usuarios de Receptores ::."));
    resize(820, 480);

    // Named after the fields of the list's statement; "clave" is never read, "configura" keeps
    // only the payment digit.
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("nombre_user"), QStringLiteral("Nombre Usuario"), ColumnKind::Text, 240},
        {QStringLiteral("usuario_ban"), QStringLiteral("Usuario"), ColumnKind::Text, 100},
        {QStringLiteral("clave"), QStringLiteral("Clave"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("codigo_ban"), QStringLiteral("Banca"), ColumnKind::Text, 100},
        {QStringLiteral("estado_user"), QStringLiteral("Estado"), ColumnKind::Text, 100},
        {QStringLiteral("nivel_ban"), QStringLiteral("Nivel"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("dia_con"), QStringLiteral("Dias"), ColumnKind::Text, 100},
        {QStringLiteral("dia_cargo"), QStringLiteral("Dias Cargo"), ColumnKind::Text, 100},
        {QStringLiteral("telefono"), QStringLiteral("telefono"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("nom_rec"), QStringLiteral("nom_rec"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("configura"), QStringLiteral("configura"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("dias_cla"), QStringLiteral("dias_cla"), ColumnKind::Text, 100, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    busqueda = buttons.add(new QLineEdit(this), QStringLiteral("busqueda"));
    cmdBuscar = buttons.add(QStringLiteral("Buscar"), QStringLiteral("cmdBuscar"), [this] { cmdBuscarClick(); });
    cmdTodos = buttons.add(QStringLiteral("Todos"), QStringLiteral("cmdTodos"), [this] { cmdTodosClick(); });
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(busqueda, &QLineEdit::returnPressed, [this] { cmdBuscarClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { ListaCellDblClick(); });
}

TfrmUsurec::~TfrmUsurec() {
    if (frmUsurec == this) frmUsurec = nullptr;
}

void TfrmUsurec::FormShow() {
    gvb::ui::single<TfrmUsuredit>().vi->clear();
    Rellenar();
}

void TfrmUsurec::Rellenar() {
    const TfrmData& d = data();
    if (d.BDBANCA == u"0001")
        fill(QStringLiteral("codigo_ban<>") + d.Q("0001"));
    else
        fill(QStringLiteral("codigo_ban=") + d.Q(d.BDBANCA) + QStringLiteral(" or EsMiRec(codigo_ban,") +
             d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI"));
}

void TfrmUsurec::cmdBuscarClick() {
    const TfrmData& d = data();
    // A prefix search: what was typed matches literally ("%", "_" and "\" are no wildcards).
    const QString x = d.Q(gvb::likeLiteral(busqueda->text()) + QLatin1Char('%'));
    const QString like = QStringLiteral(" and (nombre_user like ") + x + QStringLiteral(" or usuario_ban like ") + x +
                         QStringLiteral(" or codigo_ban like ") + x + QLatin1Char(')');
    if (d.BDBANCA == u"0001")
        fill(QStringLiteral("codigo_ban<>") + d.Q("0001") + like);
    else
        fill(QStringLiteral("EsMiRec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI") + like);
}

void TfrmUsurec::cmdTodosClick() {
    busqueda->clear();
    Rellenar();
}

void TfrmUsurec::fill(const QString& where) {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, kSelect + where);
    if (!r) {
        Lista->ClearRows();   // an empty list because the statement failed: the failure says so
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("configura"), row) = q.FieldByName(QStringLiteral("configura")).AsString().left(1);
    });
    Lista->Sort(Lista->ColumnOf(QStringLiteral("nombre_user")), Qt::AscendingOrder);
}

void TfrmUsurec::cmdAgregarClick() {
    const TfrmData& d = data();
    auto& e = gvb::ui::single<TfrmUsuredit>();
    for (QLineEdit* w : {e.nombre, e.usuario, e.clave, e.receptorActual, e.telefono}) w->clear();
    e.estadoActual->setText(QStringLiteral("A"));
    // The operator's own rights, but never his super-user flag (98 to 100 start at "0").
    QString nivel = d.Nivel.left(gvb::rights::kLastRight);
    nivel = nivel.leftJustified(gvb::rights::kLastRight, QLatin1Char('0')) + QStringLiteral("000");
    e.nivel->setText(nivel);
    e.diasConsulta->setText(QStringLiteral("999"));
    e.diasCargo->setText(QStringLiteral("999"));
    e.xconfi->setText(QStringLiteral("0"));
    e.diasClave->setText(QStringLiteral("180"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsurec::cmdModificarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    auto& e = gvb::ui::single<TfrmUsuredit>();
    auto cell = [&](const char* column) { return Lista->text(QString::fromLatin1(column), r); };
    e.nombre->setText(cell("nombre_user"));
    e.usuario->setText(cell("usuario_ban"));
    e.clave->clear();
    e.estadoActual->setText(cell("estado_user"));
    e.receptorActual->setText(cell("codigo_ban") + QLatin1Char(' ') + cell("nom_rec"));
    e.nivel->setText(cell("nivel_ban"));
    e.diasConsulta->setText(cell("dia_con"));
    e.diasCargo->setText(cell("dia_cargo"));
    e.telefono->setText(cell("telefono"));
    e.xconfi->setText(cell("configura"));
    e.diasClave->setText(cell("dias_cla"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsurec::ListaCellDblClick() {
    if (Lista->SelectedRow() < 0) return;
    busqueda->clear();
    cmdModificarClick();
}

void TfrmUsurec::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    const QString nombre = Lista->text(QStringLiteral("nombre_user"), r);
    const QString usuario = Lista->text(QStringLiteral("usuario_ban"), r);
    const QString banca = Lista->text(QStringLiteral("codigo_ban"), r);
    gvb::users::remove(data(), banca, usuario,
                       QStringLiteral("Elimino el Usuario de Receptor: ") + nombre + QStringLiteral("  Usuario: ") +
                           usuario + QStringLiteral("  Receptor: ") + banca);
    Rellenar();
}
