// The query thread and the wait form: a statement on a connection of its own in the worker while the
// user-interface thread keeps using its own connection; failures close the wait form and are shown;
// the spinner's steps and drawing.
#include "core/QueryThread.h"
#include "core/WaitForm.h"
#include "core/base/Data.h"
#include "core/base/Query.h"
#include "platform/Dialogs.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

#include <stdexcept>

using namespace gvb;
using gvb::test::DbTest;
using gvb::test::toRows;

namespace {

bool onUiThread() { return QThread::currentThread() == qApp->thread(); }

// Waits until every query thread has ended and been freed, and the wait forms are gone.
void settle() {
    ASSERT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string one(db::Connection& c, const std::string& sql) {
    std::vector<db::ResultSet> rs;
    if (!c.execute(sql, &rs)) throw std::runtime_error(c.lastError().message);
    return rs.at(0).rows.at(0).at(0).value_or("NULL");
}

}  // namespace

class QueryThreadDb : public DbTest {};

TEST_F(QueryThreadDb, WorkerStatementRunsOnItsOwnConnectionWhileTheUiThreadUsesQuery1) {
    ui::DialogRecorder rec;
    db::Connection query1;   // the connection the user-interface thread's queries use
    ASSERT_TRUE(query1.connect(db().consoleParams())) << query1.lastError().message;
    const std::string lock = db().quote("gvbt_thr_" + db().name());
    ASSERT_EQ(one(query1, "SELECT GET_LOCK(" + lock + ", 0)"), "1");

    // The worker's statement waits for the lock the user-interface thread holds, so both are
    // certainly at work at the same time.
    std::vector<db::ResultSet> got;
    bool done = false, doneOnUi = false, waitUpDuringCompletion = false;
    QPointer<TfrmWait> wait = gvb::RunQueryWithWait(
        "Descargando Data a Tabla", db().consoleParams(),
        "SELECT GET_LOCK(" + lock + ", 20) AS got, CONNECTION_ID() AS id",
        [&](std::vector<db::ResultSet>& rows) {
            got = std::move(rows);
            doneOnUi = onUiThread();
            waitUpDuringCompletion = frmWait == wait && wait->isVisible();
            done = true;
        });
    ASSERT_TRUE(wait);
    EXPECT_EQ(frmWait, wait.data());
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->Panel2->text(), "Descargando Data a Tabla");

    // Statements on Query1 go on while the worker's statement is blocked on the server.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return one(query1, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock' "
                               "AND ID <> CONNECTION_ID()") == "1";
        },
        10000));
    ASSERT_TRUE(query1.execute("SET @probe = 1")) << query1.lastError().message;
    ASSERT_TRUE(query1.execute("SET @probe = @probe + 2")) << query1.lastError().message;
    EXPECT_EQ(one(query1, "SELECT @probe"), "3");
    EXPECT_FALSE(done);
    ASSERT_EQ(one(query1, "SELECT RELEASE_LOCK(" + lock + ")"), "1");

    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    settle();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].rows.size(), 1u);
    EXPECT_EQ(got[0].rows[0][got[0].columnIndex("got")], "1");
    EXPECT_NE(got[0].rows[0][got[0].columnIndex("id")], std::to_string(query1.threadId()));
    EXPECT_TRUE(doneOnUi);
    EXPECT_TRUE(waitUpDuringCompletion);
    EXPECT_TRUE(wait.isNull());
    EXPECT_EQ(frmWait, nullptr);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(QueryThreadDb, FailingStatementClosesTheWaitFormAndIsReported) {
    struct Case {
        const char* name;
        std::string sql;
        bool wrongPassword;
        bool ownHandler;
        QString expected;   // a piece of the reported text
    };
    const Case cases[] = {
        {"unknown table, shown", "SELECT * FROM gvbt_no_such_table", false, false, "gvbt_no_such_table"},
        {"account refused, shown", "SELECT 1", true, false, "Access denied"},
        {"unknown table, caller's handler", "SELECT * FROM gvbt_no_such_table", false, true, "gvbt_no_such_table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogRecorder rec;
        auto params = db().consoleParams();
        if (c.wrongPassword) params.password += "x";
        bool completed = false;
        QString handled;
        bool waitGoneBeforeHandler = false;
        TQueryThread::FailedProc failed;
        if (c.ownHandler)
            failed = [&](const QString& m) {
                handled = m;
                waitGoneBeforeHandler = frmWait == nullptr && onUiThread();
            };
        QPointer<TfrmWait> wait = gvb::RunQueryWithWait(
            "Descargando Data a Tabla", params, c.sql, [&](std::vector<db::ResultSet>&) { completed = true; }, failed);
        settle();
        EXPECT_FALSE(completed);
        EXPECT_TRUE(wait.isNull());
        EXPECT_EQ(frmWait, nullptr);
        if (c.ownHandler) {
            EXPECT_TRUE(rec.events.empty());
            EXPECT_TRUE(handled.contains(c.expected)) << handled.toStdString();
            EXPECT_TRUE(waitGoneBeforeHandler);
        } else {
            ASSERT_EQ(rec.events.size(), 1u);
            EXPECT_EQ(rec.events[0].kind, ui::DialogEvent::Error);
            EXPECT_TRUE(rec.last().contains(c.expected)) << rec.last().toStdString();
        }
    }
}

TEST_F(QueryThreadDb, StatementsShareOneConnectionAndAFailureIsAnOutcome) {
    ui::DialogRecorder rec;
    struct Case {
        const char* name;
        std::vector<std::string> sql;
        std::string value;           // the first cell of the rows, or "" when it failed
        Outcome::Kind kind;          // of the failure
        const char* text;
    } cases[] = {
        {"a variable kept from one statement to the next", {"SET @gvbt_x = 41", "SELECT @gvbt_x + 1"}, "42",
         Outcome::Kind::Ok, ""},
        {"a routine's refusal", {"BEGIN NOT ATOMIC SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no va'; END"}, "",
         Outcome::Kind::Refused, "no va"},
        {"an error", {"SELECT * FROM gvbt_no_such_table"}, "", Outcome::Kind::Failed, "gvbt_no_such_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value;
        std::optional<Outcome> failure;
        gvb::RunStatements(
            db().consoleParams(), c.sql,
            [&](std::vector<db::ResultSet>& rows) { value = rows.at(0).rows.at(0).at(0).value_or("NULL"); },
            [&](const Outcome& o) { failure = o; });
        settle();
        EXPECT_EQ(value, c.value);
        if (c.kind == Outcome::Kind::Ok) {
            EXPECT_FALSE(failure.has_value());
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->kind(), c.kind);
            EXPECT_TRUE(failure->text().contains(c.text)) << failure->text().toStdString();
        }
    }
    EXPECT_TRUE(rec.events.empty()) << "the caller shows a failure";
}

TEST_F(QueryThreadDb, ALongReadKeepsTheEventLoopTurningAndHandsItsRowsToTheQuery) {
    ui::DialogRecorder rec;
    TfrmData d;
    d.setConnectParams(db().consoleParams());
    gvb::Query q(&d.Loteria);
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(5);
    const Outcome r = gvb::selectWaiting(d, &q, "SELECT SLEEP(0.4) AS s, 7 AS v UNION ALL SELECT 0, 8", "Consultando...");
    t.stop();
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.query(), &q);
    EXPECT_GE(ticks, 20) << "the window kept its events going";
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("v").AsString(), "7");
    q.Next();
    EXPECT_EQ(q.FieldByName("v").AsString(), "8");
    EXPECT_EQ(frmWait, nullptr);
    const Outcome bad = gvb::selectWaiting(d, &q, "SELECT * FROM gvbt_no_such_table", "Consultando...");
    EXPECT_TRUE(bad.failed());
    EXPECT_FALSE(q.Active());
    settle();
}

TEST(QueryThread, WorkThatThrowsSkipsTheCompletionAndIsShownOnTheUiThread) {
    ui::DialogRecorder rec;
    bool completed = false;
    TQueryThread::Create([] { throw std::runtime_error("Fallo en el proceso"); }, [&] { completed = true; });
    // No completion: nothing is shown, nothing touches the interface.
    std::atomic<bool> ran{false};
    TQueryThread::Create([&] { ran = true; }, {});
    settle();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rec.texts(), QStringList{"Fallo en el proceso"});
}

TEST(QueryThread, CompletionThatThrowsStillClosesTheWaitForm) {
    ui::DialogRecorder rec;
    QPointer<TfrmWait> wait = gvb::RunWithWait("Exportando a Excel", [] {}, [] { throw std::runtime_error("Disco lleno"); });
    settle();
    EXPECT_TRUE(wait.isNull());
    EXPECT_EQ(frmWait, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{"Disco lleno"});
}

TEST(WaitForm, AnimationStepsAtMostEveryHundredMilliseconds) {
    TfrmWait w;
    w.UpdateAnimationAt(1000);
    EXPECT_EQ(w.RotationAngle(), 15);
    w.UpdateAnimationAt(1050);   // 50 ms later: no step
    EXPECT_EQ(w.RotationAngle(), 15);
    w.UpdateAnimationAt(1100);
    EXPECT_EQ(w.RotationAngle(), 30);
    for (quint32 t = 1200; t < 1200 + 22 * 100; t += 100) w.UpdateAnimationAt(t);
    EXPECT_EQ(w.RotationAngle(), 0);   // 24 steps: a whole turn

    // The tick count wraps around after 2^32 ms; the difference still counts.
    TfrmWait v;
    v.UpdateAnimationAt(0xFFFFFFF0u);
    v.UpdateAnimationAt(0x00000050u);   // 96 ms later
    EXPECT_EQ(v.RotationAngle(), 15);
    v.UpdateAnimationAt(0x00000054u);   // 100 ms later
    EXPECT_EQ(v.RotationAngle(), 30);
}

TEST(WaitForm, SpinnerDotsSitOnTheRingInFadingGreys) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    {
        QPainter p(&img);
        TfrmWait::PaintSpinner(p, 100, 90, 30, 100);
    }
    // Dot i lies at 90 + 30·i degrees, y growing downwards; greys round halves to even.
    struct Dot {
        int i, x, y, grey;
    };
    for (const Dot d : {Dot{0, 100, 130, 255}, Dot{2, 74, 115, 212}, Dot{3, 70, 100, 191}, Dot{6, 100, 70, 128},
                        Dot{9, 130, 100, 64}, Dot{10, 126, 115, 42}, Dot{11, 115, 126, 21}}) {
        SCOPED_TRACE(d.i);
        EXPECT_EQ(img.pixel(d.x, d.y), qRgb(d.grey, d.grey, d.grey));
    }
    EXPECT_EQ(img.pixel(100, 100), qRgb(0, 0, 255));
}
