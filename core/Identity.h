#pragma once
// Who a statement says is calling: the values the stored routines of the network and the lotteries
// take as user, bank and token, each named once so no form picks the wrong field.
//
//   d.call(gvb::Retry::Write, d.Query1, "b_rec_aut", {gvb::identity::cheuser(d), gvb::identity::kIp, ...});
//   d.call(gvb::Retry::Write, d.Query1, "porc_age_uno", {..., gvb::identity::writerBank(d), ...});
//
//   cheuser     the user typed at the sign-in form (TfrmClave.cheuser); cheuser2 when no sign-in form
//               exists. b_rec_aut, b_usu_age_lib and the audit call take it.
//   cheuser2    the signed-in user: what most writing routines take.
//   bank        BDBANCA, the console's bank.     token   BDID, the installation token.
//   kToken "token", kIp "ip", kTokenCapital "Token": the fixed texts some routines take in the
//   token's place (b_usu_age_lib, b_cel_usuarios, b_cel_dispositivo, b_datos_vendedores take
//   "token"; b_rec_aut "ip"; the collectors' pop-up orders "Token").
//   writerBank  the bank argument of the commission, limit and prize value writers: BDBANCA, or for a
//               super user (Superusu "1") the super-user text of console.ini, [red] superusuario_texto.
//               There is no built-in text: without the setting a super user's writers send BDBANCA.
//
// Settings of the network's forms (console.ini in the working directory; ./run generates both once):
//   [red] superusuario_texto   the super user's text for the value writers (above)
//   [reportes] clave_pdf       the PDF password offered while no report destination holds one; "" when unset
#include "core/Data.h"

#include <QString>

namespace gvb::identity {

inline const QString kToken = QStringLiteral("token");
inline const QString kIp = QStringLiteral("ip");
inline const QString kTokenCapital = QStringLiteral("Token");

QString cheuser(const TfrmData& d);
inline QString cheuser2(const TfrmData& d) { return d.cheuser2; }
inline QString bank(const TfrmData& d) { return d.BDBANCA; }
inline QString token(const TfrmData& d) { return d.BDID; }

bool isSuperUser(const TfrmData& d);        // Superusu is "1"
QString writerBank(const TfrmData& d);

// The settings above; "" when console.ini lacks them.
QString superUserText();
QString initialPdfPassword();

}  // namespace gvb::identity

