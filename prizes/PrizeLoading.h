#pragma once
// What the two result-loading forms (TfrmPremios_new and TfrmPremios) share: the date checks before
// a load, the call of b_premiun for one draw with the message of each answer, and the sign lists.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class TfrmData;
class TForm;
namespace gvb::ui {
class Grid;
}

namespace gvb::prizes {

// The grid of draws both forms show, named "Tabla": the lottery ("l"), the number typed ("num", at
// most numberLength characters), the sign or animal chosen (signColumn, a drop-down), the stored
// result's "fecha_pre", "hora_pre", "veces", the hidden sign kind "signo" and "hora", "premiado", and
// the hidden last column lastHidden; with `mark`, a check box "marca" first. Keys typed into the
// number and the sign pass the number filter; an edit goes through `accept` (guarded), which may
// refuse it.
struct DrawGrid {
    bool mark = false;
    int numberLength = 4;
    QString signColumn;
    QString lastHidden;
    std::function<bool(int col, int row, QString& text)> accept;
};
ui::Grid* drawGrid(TForm* form, const DrawGrid& spec);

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

// loadResult in a query thread under the wait form, on a connection of its own (a settlement takes
// seconds on a full day and the window keeps painting): the answer's message is shown on the
// user-interface thread, then `done` gets the outcome and, for a load, how many paid prizes the
// settlement kept although their line no longer wins.
void loadResultInBackground(TfrmData& d, const QString& date, const QString& lottery, const QString& number,
                            const QString& sign, std::function<void(LoadOutcome outcome, int kept)> done);

// One grid row's draw to load: the lottery ("l"), its sign kind ("signo"), the number typed ("num")
// and the sign chosen (signColumn, emptied first for a lottery without signs, kind "NO").
struct RowDraw {
    QString lottery, signo, number, sign;
};
// nullopt, after the message naming what is missing, when the row has no number or a lottery with
// signs (kind "SI") has no sign: nothing of the walk is loaded past it.
std::optional<RowDraw> rowDraw(ui::Grid& grid, int row, const QString& signColumn);

// The walk of a loading form over its grid: the rows it takes, in order, each checked by rowDraw and
// loaded by loadResultInBackground, the next one started from the answer of the one before; a loaded
// row gets "X" in its "premiado" cell. The walk stops at a row without its number or sign and after a
// failed statement (completed false); `finished` then runs with what happened. Nothing runs once
// `owner` is gone.
struct ResultWalk {
    QString date;
    QString signColumn;
    std::function<bool(int row)> takes;                        // whether the row is loaded
    std::function<QString(const RowDraw& draw)> numberToSend;  // the number b_premiun gets
    std::function<void(bool completed, bool ticked, bool loaded, int kept)> finished;
};
void walkResults(TfrmData& d, ui::Grid& grid, QObject* owner, ResultWalk walk);

}  // namespace gvb::prizes
