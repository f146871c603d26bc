#include "core/Usuba.h"

#include "core/UserEditing.h"
#include "core/usura.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QLineEdit>

TfrmUsuba* frmUsuba = nullptr;

namespace {

using gvb::ui::ColumnKind;

gvb::ui::GridColumn hidden(const char* name) {
    return {QString::fromLatin1(name), QString::fromLatin1(name), ColumnKind::Text, 120, {}, false};
}

}  // namespace

// Named after the fields of the list's statement; "clave" is never read (the password stays on the
// server).
TfrmUsuba::TfrmUsuba(QWidget* parent)
    : ListForm(parent, {QStringLiteral("frmUsuba"),
                        QStringLiteral("Usuarios Banca"),
                        QStringLiteral("Lista"),
                        {
                            {QStringLiteral("nombre_user"), QStringLiteral("Nombre Usuario"), ColumnKind::Text, 260},
                            {QStringLiteral("usuario_ban"), QStringLiteral("Usuario"), ColumnKind::Text, 120},
                            {QStringLiteral("clave"), QStringLiteral("Clave"), ColumnKind::Text, 120, {}, false},
                            {QStringLiteral("codigo_ban"), QStringLiteral("Banca"), ColumnKind::Text, 120},
                            {QStringLiteral("estado_user"), QStringLiteral("Estado"), ColumnKind::Text, 120},
                            hidden("nivel_ban"), hidden("dia_con"), hidden("dia_cargo"), hidden("telefono"),
                            hidden("configura"), hidden("dias_cla"), hidden("usu_lote"),
                        },
                        true,
                        {},
                        QSize(760, 460)}) {}

TfrmUsuba::~TfrmUsuba() {
    if (frmUsuba == this) frmUsuba = nullptr;
}

gvb::Outcome TfrmUsuba::read(TfrmData& d) {
    return d.select(gvb::Retry::Read, d.Query1,
                    QStringLiteral("SELECT nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,"
                                   "telefono,configura,dias_cla,usu_lote FROM usuarios_banca WHERE codigo_ban=") +
                        d.Q(d.BDBANCA));
}

void TfrmUsuba::afterFill() { Lista->Sort(Lista->ColumnOf(QStringLiteral("nombre_user")), Qt::AscendingOrder); }

void TfrmUsuba::openNew() {
    auto& e = gvb::ui::single<Tfrmusura>();
    e.usuario->setEnabled(true);
    for (QLineEdit* w : {e.nombre, e.usuario, e.clave, e.estadoActual, e.nivel, e.telefono}) w->clear();
    e.dias_c->setText(QStringLiteral("999"));
    e.diasCargo->setText(QStringLiteral("999"));
    e.bancaActual->setText(data().BDBANCA);
    e.xconfi->setText(QStringLiteral("0"));
    e.xconfimo->setText(QStringLiteral("0"));
    e.xxl->clear();
    e.diasClave->setText(QStringLiteral("180"));
    e.ShowModal();
}

void TfrmUsuba::openRow(int r) {
    auto& e = gvb::ui::single<Tfrmusura>();
    auto cell = [&](const char* column) { return Lista->text(QString::fromLatin1(column), r); };
    e.nombre->setText(cell("nombre_user"));
    e.usuario->setText(cell("usuario_ban"));
    e.usuario->setEnabled(false);
    e.clave->clear();
    e.estadoActual->setText(cell("estado_user"));
    e.bancaActual->setText(cell("codigo_ban"));
    e.nivel->setText(cell("nivel_ban"));
    e.dias_c->setText(cell("dia_con"));
    e.diasCargo->setText(cell("dia_cargo"));
    e.telefono->setText(cell("telefono"));
    const QString configura = cell("configura");
    e.xconfi->setText(configura.left(1));
    e.xconfimo->setText(configura.mid(1, 1));
    e.xxl->setText(cell("usu_lote"));
    e.diasClave->setText(cell("dias_cla"));
    e.ShowModal();
}

std::optional<TfrmUsuba::Deletion> TfrmUsuba::deletion(int r) {
    const QString nombre = Lista->text(QStringLiteral("nombre_user"), r);
    const QString usuario = Lista->text(QStringLiteral("usuario_ban"), r);
    const QString banca = Lista->text(QStringLiteral("codigo_ban"), r);
    return Deletion{{},
                    [=](TfrmData& d) { return gvb::users::removeCall(d, banca, usuario); },
                    QStringLiteral("Elimino el Usuario de Banca: ") + nombre + QStringLiteral("  Usuario: ") + usuario +
                        QStringLiteral("  Banca: ") + banca};
}
