#pragma once
// What the two result-loading forms (TfrmPremios_new and TfrmPremios) share: the date checks before
// a load, the call of b_premiun for one draw with the message of each answer, and the sign lists.
#include <QDate>
#include <QString>
#include <QStringList>

class TfrmData;

namespace gvb::prizes {

const QStringList& zodiacSigns();   // "ARI" .. "PIC"
const QStringList& caSigns();       // "Ca2", "Ca1", "CaM"

// The checks before a load: a date after the business date is refused; a date on or before the
// head bank's closing date (datos_banca.fecha_pre) asks, titled "Advertencia", whether to go on.
// False when the load must not start (the refusal, a "No", or the read's failure was shown).
bool mayLoadResults(TfrmData& d, const QDate& fecha);

enum class LoadOutcome {
    Loaded,     // 'X': the result is stored and its prizes settled
    NotLoaded,  // the server answered why not (its message was shown); the walk goes on
    Stop,       // the statement failed (shown as a failure): the walk stops
};

// SELECT b_premiun(date, lottery, number, sign, user, bank, token) AS premia, run once (never again
// after it may have reached the server), and the message of its answer.
LoadOutcome loadResult(TfrmData& d, const QString& date, const QString& lottery, const QString& number,
                       const QString& sign);

}  // namespace gvb::prizes
