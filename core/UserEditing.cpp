#include "core/UserEditing.h"

#include "core/Data.h"
#include "core/Niveles.h"
#include "core/Rights.h"
#include "platform/FormRegistry.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <stdexcept>

namespace gvb::users {

void limitLengths(QLineEdit* nombre, QLineEdit* usuario, QLineEdit* clave, QLineEdit* telefono) {
    nombre->setMaxLength(kNombre);
    usuario->setMaxLength(kUsuario);
    clave->setMaxLength(kClave);
    telefono->setMaxLength(kTelefono);
}

bool lockedFor(const TfrmData& d, const QString& storedNivel) {
    return d.Superusu != u"1" && rights::superUserFlag(storedNivel) == u"1";
}

void setEditable(std::initializer_list<QWidget*> controls, bool editable) {
    for (QWidget* w : controls) w->setEnabled(editable);
}

void editRights(QLineEdit* nivel, const QString& tipo, const QString& queusuario) {
    auto& n = ui::single<TfrmNiveles>();
    n.nivelAcceso->setText(nivel->text());
    n.tipo = tipo;
    n.queusuario->setText(queusuario);
    n.ShowModal();
    nivel->setText(n.nivelAcceso->text());
}

bool save(TfrmData& d, User u, bool locked) {
    if (u.nombre.isEmpty() || u.usuario.isEmpty()) {
        if (u.nombre.isEmpty()) ShowMessage(QStringLiteral("Ingrese un Nombre Usuario!!!!"));
        if (u.usuario.isEmpty()) ShowMessage(QStringLiteral("Ingrese Usuario!!!!"));
        return false;
    }
    if (locked) {
        ShowMessage(QStringLiteral("Solo un super usuario puede modificar a un super usuario"));
        return false;
    }
    const QString clave = u.clave.isEmpty() ? QStringLiteral("igual") : u.clave.left(kClave);
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query9, QStringLiteral("Ussban"),
               {u.banca, u.nombre.left(kNombre), u.usuario.left(kUsuario), clave, u.nivel, u.estado, u.diaCon,
                u.diaCargo, u.telefono.left(kTelefono), u.configura, u.diasCla, u.lotes.left(kLotes), d.cheuser2,
                d.BDBANCA, d.BDID});
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    d.Query9->Close();
    return true;
}

gvb::Outcome removeCall(TfrmData& d, const QString& banca, const QString& usuario) {
    return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("dusuban"), {banca, usuario, d.cheuser2, d.BDBANCA, d.BDID});
}

bool remove(TfrmData& d, const QString& banca, const QString& usuario, const QString& auditText) {
    const gvb::Outcome r = removeCall(d, banca, usuario);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    d.Query1->Close();
    d.audit(auditText);
    return true;
}

}  // namespace gvb::users
