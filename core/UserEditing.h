#pragma once
// What the two user editors share (the head bank's Tfrmusura and the sub-banks' TfrmUsuredit): the
// lengths of the user's columns, the guard that keeps a super user's row out of the hands of an
// operator who is not one, the rights editor, and the save through the stored procedure Ussban;
// and what the two user lists share: the deletion through dusuban.
#include <QString>

#include <initializer_list>

class QLineEdit;
class QWidget;
class TfrmData;

namespace gvb {
class Outcome;
}

namespace gvb::users {

// The columns of usuarios_banca (db/schema/01_core.sql); a password has at most 100 characters
// (the routines refuse a longer one).
inline constexpr int kNombre = 100;
inline constexpr int kUsuario = 30;
inline constexpr int kTelefono = 50;
inline constexpr int kLotes = 1000;
inline constexpr int kClave = 100;

// Each box takes at most its column's length (a longer text set or typed is cut).
void limitLengths(QLineEdit* nombre, QLineEdit* usuario, QLineEdit* clave, QLineEdit* telefono);

// The signed-in operator is not a super user and the edited user (his rights string as stored) is
// one: the operator may change nothing of him.
bool lockedFor(const TfrmData& d, const QString& storedNivel);
// Enables every control the user can change, or disables them all when the row is locked.
void setEditable(std::initializer_list<QWidget*> controls, bool editable);

// The rights editor on a user's rights string: tipo "B" / queusuario "UB" for a head-bank user, "R"
// / "UR" for a sub-bank user. The box gets back the string the editor gives back.
void editRights(QLineEdit* nivel, const QString& tipo, const QString& queusuario);

// One user as the editors send him.
struct User {
    QString banca, nombre, usuario, clave, nivel, estado, diaCon, diaCargo, telefono, configura, diasCla, lotes;
};

// Stores the user with Ussban (a new user and a change are the same call; an empty password keeps
// the stored one). Says what is missing and sends nothing without name or login; sends nothing for
// a locked row; cuts each text to its column's length; a refusal or failure is shown the project's
// way and nothing is stored. True when the server stored the user.
bool save(TfrmData& d, User user, bool locked);

// Deletes a user with the stored procedure dusuban and, once the server has done it, writes the
// audit row `auditText`; a refusal or failure is shown and nothing is audited. True when deleted.
bool remove(TfrmData& d, const QString& banca, const QString& usuario, const QString& auditText);
// The call alone (for a list that audits and shows failures itself, gvb::kit::ListForm).
gvb::Outcome removeCall(TfrmData& d, const QString& banca, const QString& usuario);

}  // namespace gvb::users
