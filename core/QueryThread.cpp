#include "core/QueryThread.h"

#include "core/WaitForm.h"
#include "core/base/Data.h"
#include "core/base/Query.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace {

std::atomic<int> aliveThreads{0};

QString unknownError() { return QStringLiteral("Error desconocido"); }

// Queues a call on the user-interface thread.
void onUiThread(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

}  // namespace

TQueryThread* TQueryThread::Create(Proc queryProc, Proc completedProc, FailedProc failedProc) {
    auto* t = new TQueryThread(std::move(queryProc), std::move(completedProc), std::move(failedProc));
    t->start();
    return t;
}

int TQueryThread::Alive() { return aliveThreads.load(); }

TQueryThread::TQueryThread(Proc queryProc, Proc completedProc, FailedProc failedProc)
    : FQueryProc(std::move(queryProc)), FCompletedProc(std::move(completedProc)), FFailedProc(std::move(failedProc)) {
    ++aliveThreads;
    // The object lives on the user-interface thread; it is freed there once the thread has ended,
    // so whatever the procedures captured is released there too.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TQueryThread::~TQueryThread() {
    wait();
    --aliveThreads;
}

void TQueryThread::run() {
    bool failed = false;
    QString message;
    try {
        if (FQueryProc) FQueryProc();
    } catch (const std::exception& e) {
        failed = true;
        message = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        message = unknownError();
    }

    if (!failed) {
        if (FCompletedProc) onUiThread([done = FCompletedProc] { gvb::ui::guarded(done); });
        return;
    }
    onUiThread([fail = FFailedProc, message] {
        gvb::ui::guarded([&] {
            if (fail)
                fail(message);
            else
                ShowError(message);
        });
    });
}

namespace gvb {

namespace {
std::string describe(const db::Error& e) {
    if (e.message.empty()) return "error " + std::to_string(e.number);
    return e.message;
}
}  // namespace

QueryFailed::QueryFailed(db::Error error) : std::runtime_error(describe(error)), error_(std::move(error)) {}

std::vector<db::ResultSet> QueryOnOwnConnection(const db::ConnectParams& params, const std::string& sql) {
    db::Connection c;
    if (!c.connect(params)) throw QueryFailed(c.lastError());
    std::vector<db::ResultSet> results;
    if (!c.execute(sql, &results)) throw QueryFailed(c.lastError());
    return results;
}

TfrmWait* RunWithWait(const QString& text, TQueryThread::Proc work, TQueryThread::Proc completed,
                      TQueryThread::FailedProc failed) {
    auto* wait = new TfrmWait();
    frmWait = wait;
    wait->Panel2->setText(text);
    wait->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QPointer<TfrmWait> guard(wait);
    auto closeWait = [guard] {
        if (!guard) return;
        if (frmWait == guard) frmWait = nullptr;
        guard->close();
        guard->deleteLater();
    };
    TQueryThread::Create(
        std::move(work),
        [completed = std::move(completed), closeWait] {
            std::exception_ptr error;
            try {
                if (completed) completed();
            } catch (...) {
                error = std::current_exception();
            }
            closeWait();
            if (error) std::rethrow_exception(error);   // shown by the thread's guard
        },
        [failed = std::move(failed), closeWait](const QString& message) {
            closeWait();
            if (failed)
                failed(message);
            else
                ShowError(message);
        });
    return wait;
}

TfrmWait* RunQueryWithWait(const QString& text, const db::ConnectParams& params, const std::string& sql,
                           std::function<void(std::vector<db::ResultSet>& results)> completed,
                           TQueryThread::FailedProc failed) {
    auto results = std::make_shared<std::vector<db::ResultSet>>();
    return RunWithWait(
        text, [params, sql, results] { *results = QueryOnOwnConnection(params, sql); },
        [completed = std::move(completed), results] {
            if (completed) completed(*results);
        },
        std::move(failed));
}

namespace {

// The work and the failure of RunStatements: the statements run in order on one connection; the
// error of the one that failed is kept for the outcome.
struct StatementsJob {
    db::ConnectParams params;
    std::vector<std::string> sql;
    std::vector<db::ResultSet> results;
    db::Error error;

    void run() {
        db::Connection c;
        if (!c.connect(params)) fail(c.lastError());
        // Without a transaction of the list's own every statement is one whole transaction: a deadlock,
        // which rolled all of it back, runs that statement again, as the data module's runner does.
        const bool ownTransaction = std::any_of(sql.begin(), sql.end(), [](const std::string& s) {
            const QString t = QString::fromStdString(s).trimmed().toUpper();
            return t.startsWith(QLatin1String("START")) || t.startsWith(QLatin1String("BEGIN")) ||
                   t.startsWith(QLatin1String("SET AUTOCOMMIT"));
        });
        for (const std::string& s : sql) {
            std::vector<db::ResultSet> sets;
            bool ok = c.execute(s, &sets);
            for (int again = 0;
                 !ok && !ownTransaction && again < TfrmData::kLockRetries && c.lastError().number == db::Error::kDeadlock;
                 ++again) {
                sets.clear();
                ok = c.execute(s, &sets);
            }
            if (!ok) fail(c.lastError());
            for (auto& set : sets) results.push_back(std::move(set));
        }
    }
    [[noreturn]] void fail(db::Error e) {
        error = lockConflictAsText(e);
        throw QueryFailed(std::move(e));
    }
    Outcome outcome(const QString& message) const {
        db::Error e = error;
        if (e.empty()) e.message = message.toStdString();   // a failure that was not the server's
        return Outcome(e.sqlstate == "45000" ? Outcome::Kind::Refused : Outcome::Kind::Failed, nullptr, e);
    }
};

}  // namespace

// The three procedures of a query thread running `job`.
struct StatementsProcs {
    TQueryThread::Proc work, completed;
    TQueryThread::FailedProc failed;
};
StatementsProcs procsOf(const db::ConnectParams& params, std::vector<std::string> sql, ResultsDone completed,
                        OutcomeFailed failed) {
    auto job = std::make_shared<StatementsJob>();
    job->params = params;
    job->sql = std::move(sql);
    return {[job] { job->run(); },
            [job, completed = std::move(completed)] {
                if (completed) completed(job->results);
            },
            [job, failed = std::move(failed)](const QString& message) {
                const Outcome o = job->outcome(message);
                if (failed)
                    failed(o);
                else
                    showFailure(o);
            }};
}

TQueryThread* RunStatements(const db::ConnectParams& params, std::vector<std::string> sql, ResultsDone completed,
                            OutcomeFailed failed) {
    StatementsProcs p = procsOf(params, std::move(sql), std::move(completed), std::move(failed));
    return TQueryThread::Create(std::move(p.work), std::move(p.completed), std::move(p.failed));
}

Outcome selectWaiting(TfrmData& d, Query* q, const QString& sql, const QString& text) {
    q->Close();
    auto job = std::make_shared<StatementsJob>();
    job->params = d.connectParams();
    job->sql = {sql.toStdString()};
    auto* wait = new TfrmWait();
    wait->Panel2->setText(text);
    wait->setWindowModality(Qt::ApplicationModal);
    wait->show();
    // The loop and the flags live on this frame: the thread's procedures reach them only until the
    // answer, and this function returns only after it.
    QEventLoop loop;
    auto state = std::make_shared<std::pair<bool, QString>>(false, QString());   // done, failure text
    auto ok = std::make_shared<bool>(false);
    QPointer<QEventLoop> guard(&loop);
    TQueryThread::Create([job] { job->run(); },
                         [state, ok, guard] {
                             *ok = true;
                             state->first = true;
                             if (guard) guard->quit();
                         },
                         [state, guard](const QString& message) {
                             state->first = true;
                             state->second = message;
                             if (guard) guard->quit();
                         });
    if (!state->first) loop.exec();
    wait->close();
    wait->deleteLater();
    if (!*ok) return job->outcome(state->second);
    q->adopt(job->results.empty() ? db::ResultSet{} : std::move(job->results.front()));
    return Outcome(Outcome::Kind::Ok, q, {});
}

Outcome selectLong(const TForm&, TfrmData& d, Query* q, const QString& sql) {
    return selectWaiting(d, q, sql, QStringLiteral("Consultando..."));
}

TfrmWait* RunStatementsWithWait(const QString& text, const db::ConnectParams& params, std::vector<std::string> sql,
                                ResultsDone completed, OutcomeFailed failed) {
    StatementsProcs p = procsOf(params, std::move(sql), std::move(completed), std::move(failed));
    return RunWithWait(text, std::move(p.work), std::move(p.completed), std::move(p.failed));
}

}  // namespace gvb
