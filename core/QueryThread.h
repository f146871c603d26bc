#pragma once
// A worker thread for one long job (a query, a wait before an export): the work runs in the worker,
// then the completion runs on the user-interface thread. The thread frees itself when it ends.
//
// A statement run in the worker uses a database connection of its own, never the data module's
// shared query objects; its rows travel to the user-interface thread as plain data, captured by the
// work and read by the completion (see RunQueryWithWait).
#include "core/base/Statement.h"
#include "platform/base/Db.h"

#include <QString>
#include <QThread>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TForm;
class TfrmData;
class TfrmWait;

class TQueryThread final : public QThread {
    Q_OBJECT
public:
    using Proc = std::function<void()>;
    using FailedProc = std::function<void(const QString& message)>;

    // Stores the procedures (any may be empty) and starts the thread at once. When the work ends
    // normally the completion runs on the user-interface thread. When the work throws, the
    // completion does not run; the failure runs there instead with the error's text, or, when no
    // failure procedure was given, the error is shown. Errors of the completion or the failure
    // procedure are shown as well. Returns the thread, which must not be used after it ends.
    static TQueryThread* Create(Proc queryProc, Proc completedProc, FailedProc failedProc = {});

    // Threads created and not freed yet (for an orderly shutdown and for tests).
    static int Alive();

    ~TQueryThread() override;

protected:
    void run() override;

private:
    TQueryThread(Proc queryProc, Proc completedProc, FailedProc failedProc);
    Proc FQueryProc;
    Proc FCompletedProc;
    FailedProc FFailedProc;
};

namespace gvb {

// A statement that failed in a worker: the connection or the server refused it.
class QueryFailed : public std::runtime_error {
public:
    explicit QueryFailed(db::Error error);
    const db::Error& error() const { return error_; }

private:
    db::Error error_;
};

// Opens a connection of its own with the given account and settings, runs the statement and
// returns every result set it produced; throws QueryFailed. For use inside a worker. With the data
// module's settings (frmData->connectParams()) the connection presents the signed-in session first.
std::vector<db::ResultSet> QueryOnOwnConnection(const db::ConnectParams& params, const std::string& sql);

// The whole protocol of a caller: shows a new wait form (kept in frmWait) with `text` on its top
// panel, runs `work` in a query thread and returns at once with the wait form. On the
// user-interface thread afterwards, after a normal end, `completed` runs while the wait form is
// still up (it may advance its animation or close it itself); after a failure the wait form goes
// first and then `failed` gets the error's text (without one the error is shown). In every case the
// wait form is closed and freed, and frmWait no longer points at it.
TfrmWait* RunWithWait(const QString& text, TQueryThread::Proc work, TQueryThread::Proc completed,
                      TQueryThread::FailedProc failed = {});

// RunWithWait for one statement on a connection of its own: `completed` receives its result sets.
TfrmWait* RunQueryWithWait(const QString& text, const db::ConnectParams& params, const std::string& sql,
                           std::function<void(std::vector<db::ResultSet>& results)> completed,
                           TQueryThread::FailedProc failed = {});

// One statement or a few, in order, on one connection of their own in a query thread, with no wait
// form (a refresh that repeats on a timer). On the user-interface thread afterwards `completed`
// receives every result set of every statement; after a failure `failed` receives the outcome a
// statement call would have given (a refusal with the server's text, a lost connection, an error),
// ready for gvb::showFailure. The thread is returned; it frees itself.
using ResultsDone = std::function<void(std::vector<db::ResultSet>& results)>;
using OutcomeFailed = std::function<void(const Outcome& outcome)>;
TQueryThread* RunStatements(const db::ConnectParams& params, std::vector<std::string> sql, ResultsDone completed,
                            OutcomeFailed failed);

// RunStatements under a new wait form showing `text` (closed and freed in every case), as
// RunQueryWithWait.
TfrmWait* RunStatementsWithWait(const QString& text, const db::ConnectParams& params, std::vector<std::string> sql,
                                ResultsDone completed, OutcomeFailed failed);

// A long read that keeps the window painting: the statement runs in a query thread on a connection
// of its own while a local event loop turns under an application-modal wait form showing `text` (so
// the forms' commands rest until it answered), then its rows are held by `q` as if q had run it. The
// outcome is the one d.select would give (Ok with q open on the first row, a refusal, a failure);
// the caller reads q as after d.select. For statements that take seconds on a full day.
Outcome selectWaiting(TfrmData& d, Query* q, const QString& sql, const QString& text);

// A form's long read: selectWaiting under "Consultando...", inside FormShow too (the first fill of a
// drill). The user's commands rest meanwhile under the application-modal wait form; a test's script
// for the form runs once FormShow has returned (tests/support/FormDriver.h).
Outcome selectLong(const TForm& form, TfrmData& d, Query* q, const QString& sql);

}  // namespace gvb
