#pragma once
// The sending of an other system's day, without widgets: what "Procesar" of the import form does
// once the user agreed, run in a worker thread (blocking) on connections of its own.
//
//   gvb::othersys::ImportSender s(d.connectParams(), std::move(preview), layout);
//   s.system = id; s.day = day; s.user = ...; s.bank = ...; s.token = ...;
//   s.heading = "Procesado el archivo : ...";                  // the summary's opening
//   s.progress = [](int sent) { ... };                          // from the worker threads
//   s.run();                                                    // in a query thread
//   if (!s.error.empty()) ... s.failedLine() ...                // nothing of the import is stored
//   else if (s.baca == "1") ShowMessage(s.closedMessage());
//
// run() makes the calls of one import:
//   CALL his_sistemas_lote(...)          start: what an earlier attempt of the session left pending goes
//   CALL his_sistemas_fuera_lote(...)    the marked lines, the user's yes to leave them out, 1,000 a call
//   CALL his_sistemas_pro_lote(...)      the unmarked lines, 1,000 a call
//   SELECT his_sistemas_div_cero(...)    the lines whose formulas divided by zero (posted as 0)
//   CALL his_sistemas_fuera_auditar(...) with marked lines: their audit prepared before the closing
//   SELECT his_sistemas_fin(... 'A' ...) the day stored and posted, or nothing
// A large day goes over several connections of the session at once (up to kConnections, one per
// kLinesPerCall lines; the server checks and computes each call on its own core), every line of one
// code in the same share of the lines, over one connection, in the file's order: a code sent twice
// keeps its last line, as over one connection. Each connection takes the next share left. A call
// that met a deadlock was undone whole and goes again (up to three times).
// A refused line or a lost connection stops every connection; the failure named is that of the
// earliest line, and the batch is dropped (the next start drops it when the connection is gone).
//
// Every line of one code goes in one share: codes compare as the server compares them (its collation,
// utf8mb4_unicode_ci: case, accents and trailing blanks aside), so that two lines of one code, "X-A1"
// and "x-á1", reach the server over one connection in the file's order and the last one is kept, as
// the server keeps it. A file whose codes are all ASCII is keyed here (case and blanks aside, which is
// the collation's rule on ASCII); any other is keyed by the server's own weights of its codes, asked
// once.
//
// The summary the closing records and the message after it name at most kNamed lines of each list
// (the lines left out, the lines whose formulas divided by zero) with the count of the others. The
// summary starts with the counts and the lines whose formulas divided by zero, then the file's heading
// and the lines left out: what the closing keeps of it (2,000 characters) holds the counts and the
// division by zero whatever the day holds. The closing's audit holds every line left out and every
// line whose formulas divided by zero, one row a line. A lock conflict, or a duplicate key that only a
// closing of the same day at the same moment gives, comes back in our words (kLockConflictText); a
// closing that met a deadlock was undone whole and goes again, once.
#include "othersys/ImportPreview.h"

#include "platform/base/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gvb::othersys {

class ImportSender {
public:
    static constexpr int kLinesPerCall = 1000;
    static constexpr int kConnections = 8;   // at most; one per kLinesPerCall lines
    static constexpr int kNamed = 30;        // lines named in the summary and in the message, per list
    static constexpr int kLineChars = 200;   // of each line named

    ImportSender(db::ConnectParams params, preview::Preview preview, const preview::Layout& layout);

    QString system, user, bank, token;
    QDate day;
    QString heading;                     // the summary's opening: the file, system, day, ignored lines, totals
    std::function<void(int)> progress;   // lines sent so far, from any worker thread

    // Sends the day and closes it (see above). Blocking.
    void run();

    // What came of it.
    gvb::db::Error error;        // a refusal or failure: nothing of the import is stored
    std::string baca;            // the closing's answer ("1" closed, "0" refused) when no error
    QStringList leftOut;         // "Fila 9 (X-ZZ): Codigo alterno desconocido: X-ZZ", each marked line
    QStringList dividedByZero;   // the codes whose line's formulas divided by zero, posted as 0
    QString summary;             // what the closing recorded
    QStringList setAside;        // the codes the closing set aside: their accounts would leave the range
    QStringList noRoom;          // the lines (cod_2) the closing set aside: their posting would leave
                                 // their code no room for its fixed charges and loans

    // "Fila 9 (X-A1)": the line that failed, or empty.
    QString failedLine() const;
    // The answer after a closing: "Se Ejecutaron Correctamente los Calculos..." with the lists named
    // (the lines left out, those divided by zero, the codes set aside).
    QString closedMessage() const;
    // The preview sent, given back.
    preview::Preview& lines() { return preview_; }

    // "<title> (N):<afterTitle>a<sep>b<sep>... y M mas<more>": at most kNamed lines, each cut to
    // kLineChars characters.
    static QString namedList(const QString& title, const QStringList& lines, const QString& separator,
                             const QString& more = {}, const QString& afterTitle = QStringLiteral(" "));
    // The codes a closing (his_sistemas_fin) set aside, in the closing's session: their accounts would
    // leave the day rows' range, so they were not recalculated.
    static constexpr const char* kSetAsideCodes =
        "SELECT IFNULL(@acc_fuera_codigos, '') AS fuera, IFNULL(@ots_sin_margen, '') AS sin_margen";
    // The list those codes come in ("A1, R2") split; none for an empty list.
    static QStringList setAsideCodes(const QString& listed);
    // "\r\nCuentas fuera del rango admitido, ...: A1, R2", added to a closing's answer; empty when none.
    static QString setAsideText(const QStringList& codes);
    // The share (of n) of the lines a code's lines go in, each share over one connection, by the code's
    // key (codeKeys).
    static int shareOf(std::string_view key, int n);
    // The key of each code as the server compares codes: equal keys for "X-A1", "x-a1 " and "X-Á1".
    // Codes all ASCII are keyed without asking (asciiKey); otherwise the server's weights of the codes
    // under its collation are asked over c. False when that failed (c.lastError() says why).
    static bool codeKeys(gvb::db::Connection& c, const std::vector<std::string_view>& codes, std::vector<std::string>& keys);
    // An ASCII code trimmed of blanks and upper-cased.
    static std::string asciiKey(std::string_view code);
    // The lines `rows` (preview rows) as his_sistemas_pro_lote and his_sistemas_margen take them: a JSON
    // array of [cod_2, C2, ..., C10], each sent column's text as it is sent, an unsent one empty.
    static std::string linesJson(const preview::Preview& p, int codeColumn, const std::array<int, 11>& sent,
                                 const std::size_t* rows, std::size_t count);
    // The preview's question before anything is sent: which unmarked lines the closing would set aside
    // because their postings would leave a code they reach no room or out of range (their own, or a
    // sub-bank's above them, its figures or its sums), and which rows of the day it takes away (their
    // code sent by no line) it would keep for the same reason. Asked of the
    // server's own rule in one call over c (his_sistemas_margen, which stores nothing of the day and locks
    // nothing), with every such line and the codes of the lines already marked, which are sent as left
    // out (the closing keeps the row of the day such a line names as it was: no drop): each line set
    // aside is marked in the closing's words ("SIN MARGEN: ..."), each row kept goes to p.kept. Every unmarked line of a code of the system is sent, and the server picks
    // the lines it judges one by one by the closing's own criterion. False when
    // the call failed (c.lastError() says why).
    static bool markNoRoom(gvb::db::Connection& c, preview::Preview& p, const preview::Layout& layout,
                           const preview::Codes& codes, const QString& system, const QDate& day);

private:
    void send();
    struct Outcome {
        std::ptrdiff_t failedRow = -1;   // the preview row the failure names; -1 none
        gvb::db::Error error;
    };
    Outcome sendRows(gvb::db::Connection& c, const std::vector<std::size_t>& rows, std::atomic<bool>& stop,
                     std::atomic<int>& done) const;
    bool sendLeftOut(gvb::db::Connection& c);
    bool readDividedByZero(gvb::db::Connection& c);
    QString summaryText() const;

    db::ConnectParams params_;
    preview::Preview preview_;
    int codeColumn_ = 1;              // the grid column sent as the alternate code
    std::array<int, 11> sent_{};      // element i (2..10) >= 1 sends grid column i
    std::ptrdiff_t failedRow_ = -1;   // the preview row of the line that failed or was refused
};

}   // namespace gvb::othersys
