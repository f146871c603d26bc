#pragma once
// What the expenses' forms share besides the concept tree: the currencies an expense is kept in, the
// earliest-date refusal of their lists and entry, and the server's time for their prints.
#include "core/base/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TfrmData;

namespace gvb::expenses {

// The currencies offered, the bank's own first.
inline const QStringList kCurrencies{QStringLiteral("BS"), QStringLiteral("COP"), QStringLiteral("USD"),
                                     QStringLiteral("BRL")};

// The conciliation states, each written as its first letter ("P", "C", "V"); the lists that filter by
// state offer "Todos" first (letter "T" where a statement takes it).
inline const QStringList kStates{QStringLiteral("Pendiente"), QStringLiteral("Conciliado"), QStringLiteral("Verificar")};
inline const QString kAllStates = QStringLiteral("Todos");

// True, after "No puede procesar Fechas menores a : " and the user's earliest date, when `from` lies
// before that date.
bool dateRefused(const TfrmData& d, const QDate& from);

// The answer of a writing function the forms show or read as it comes ("SELECT f(args) AS alias");
// nullopt after the failure was shown.
std::optional<QString> writerAnswer(TfrmData& d, const QString& function, const gvb::SqlArgs& args, const QString& alias);

// The server's time of day ("select curtime() as voy"); nullopt after the failure was shown.
std::optional<QString> serverTime(TfrmData& d);

}  // namespace gvb::expenses
