#pragma once
// What the three collection-route forms (TfrmRutas, TfrmRutasMod, TfrmRutaCopia) share: the week
// texts of their combos, the active collectors of the console's bank, and the one writer
// bl_ruta_cobrador, called with a JSON_OBJECT the server builds from quoted keys and values.
#include "core/base/Statement.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QComboBox;
class TfrmData;

namespace gvb::rutas {

// "00", "01", ..., "54" and "99": the item at position n is week n for n up to 54.
const QStringList& weekTexts();
inline const QString kTemplateWeek = QStringLiteral("99");

// Fills a combo with the active collectors of the console's bank (codes in capitals) and selects
// the first; false (and the failure shown) when they could not be read.
bool fillActiveCollectors(TfrmData& d, QComboBox& combo);

// CALL bl_ruta_cobrador(JSON_OBJECT('orden', order, pairs..., 'usu', user, 'ban', bank, 'tok', token))
// on the shared Query, every key and value quoted by the data module.
gvb::Outcome callRoute(TfrmData& d, const QString& order, const std::vector<std::pair<QString, QString>>& pairs);

// Shows the reply of "agrega" and "copiar99": "Error al insertar Ruta.." when `e` is "0", else the
// text of `mensaje`; a failed call as every failure. True when the call succeeded.
bool showReply(TfrmData& d, const gvb::Outcome& r);

}  // namespace gvb::rutas
