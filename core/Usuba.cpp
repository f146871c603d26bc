#include "core/Usuba.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/UserEditing.h"
#include "core/usura.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsuba* frmUsuba = nullptr;

TfrmUsuba::TfrmUsuba(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsuba"));
    setCaption(QStringLiteral("Usuarios Banca"));
    resize(760, 460);

    // Named after the fields of the list's statement; "clave" is never read (the password stays
    // on the server).
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("nombre_user"), QStringLiteral("Nombre Usuario"), ColumnKind::Text, 260},
        {QStringLiteral("usuario_ban"), QStringLiteral("Usuario"), ColumnKind::Text, 120},
        {QStringLiteral("clave"), QStringLiteral("Clave"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("codigo_ban"), QStringLiteral("Banca"), ColumnKind::Text, 120},
        {QStringLiteral("estado_user"), QStringLiteral("Estado"), ColumnKind::Text, 120},
        {QStringLiteral("nivel_ban"), QStringLiteral("nivel_ban"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("dia_con"), QStringLiteral("dia_con"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("dia_cargo"), QStringLiteral("dia_cargo"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("telefono"), QStringLiteral("telefono"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("configura"), QStringLiteral("configura"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("dias_cla"), QStringLiteral("dias_cla"), ColumnKind::Text, 120, {}, false},
        {QStringLiteral("usu_lote"), QStringLiteral("usu_lote"), ColumnKind::Text, 120, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

TfrmUsuba::~TfrmUsuba() {
    if (frmUsuba == this) frmUsuba = nullptr;
}

void TfrmUsuba::FormShow() { Rellenar(); }

void TfrmUsuba::Rellenar() {
    if (!frmData) throw std::logic_error("TfrmUsuba: there is no data module");
    TfrmData& d = *frmData;
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,"
                       "telefono,configura,dias_cla,usu_lote FROM usuarios_banca WHERE codigo_ban=") +
            d.Q(d.BDBANCA));
    if (!r) {
        Lista->ClearRows();   // an empty list because the statement failed: the failure says so
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Lista, *r.query());
    Lista->Sort(Lista->ColumnOf(QStringLiteral("nombre_user")), Qt::AscendingOrder);
}

void TfrmUsuba::cmdAgregarClick() {
    TfrmData& d = *frmData;
    auto& e = gvb::ui::single<Tfrmusura>();
    e.Edit2->setEnabled(true);
    for (QLineEdit* w : {e.Edit1, e.Edit2, e.Edit3, e.Edit4, e.Edit6, e.Edit8}) w->clear();
    e.dias_c->setText(QStringLiteral("999"));
    e.Edit7->setText(QStringLiteral("999"));
    e.Edit5->setText(d.BDBANCA);
    e.xconfi->setText(QStringLiteral("0"));
    e.xconfimo->setText(QStringLiteral("0"));
    e.xxl->clear();
    e.Edit17->setText(QStringLiteral("180"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsuba::cmdModificarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    auto& e = gvb::ui::single<Tfrmusura>();
    auto cell = [&](const char* column) { return Lista->text(QString::fromLatin1(column), r); };
    e.Edit1->setText(cell("nombre_user"));
    e.Edit2->setText(cell("usuario_ban"));
    e.Edit2->setEnabled(false);
    e.Edit3->clear();
    e.Edit4->setText(cell("estado_user"));
    e.Edit5->setText(cell("codigo_ban"));
    e.Edit6->setText(cell("nivel_ban"));
    e.dias_c->setText(cell("dia_con"));
    e.Edit7->setText(cell("dia_cargo"));
    e.Edit8->setText(cell("telefono"));
    const QString configura = cell("configura");
    e.xconfi->setText(configura.left(1));
    e.xconfimo->setText(configura.mid(1, 1));
    e.xxl->setText(cell("usu_lote"));
    e.Edit17->setText(cell("dias_cla"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsuba::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    const QString nombre = Lista->text(QStringLiteral("nombre_user"), r);
    const QString usuario = Lista->text(QStringLiteral("usuario_ban"), r);
    const QString banca = Lista->text(QStringLiteral("codigo_ban"), r);
    gvb::users::remove(banca, usuario,
                       QStringLiteral("Elimino el Usuario de Banca: ") + nombre + QStringLiteral("  Usuario: ") + usuario +
                           QStringLiteral("  Banca: ") + banca);
    Rellenar();
}
