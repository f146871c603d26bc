// The background worker: progress and feedback reach the user-interface thread in order, the waiting
// reports return only once handled, cancellation, a failing work, misuse, and destruction mid-run.
#include "core/BackgroundWorker.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// True when the caller runs on the application's thread; the handlers record this for the checks.
bool runsOnUiThread() { return QThread::currentThread() == qApp->thread(); }

// Returns the message of an EBackgroundWorker thrown by f, or "(nothing thrown)". Other exception
// types are not caught and escape to the test.
QString thrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const EBackgroundWorker& e) {
        return QString::fromStdString(e.what());
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(BackgroundWorker, ReportsReachTheUiThreadInOrderAndWaitingReportsReturnOnceHandled) {
    TBackgroundWorker w;
    QStringList log;
    bool allOnUi = true;
    int lastProgress = 0, lastFeedback = 0;
    int progressSeenByWorker = -1, feedbackSeenByWorker = -1;
    bool workOnUi = true;
    w.OnWork = [&](TBackgroundWorker& bw) {
        workOnUi = runsOnUiThread();
        bw.ReportProgress(10);
        bw.ReportFeedback(1, 42);
        bw.ReportProgressWait(50);
        // Read right after the waiting report. A value of 50 shows the UI handler had already run
        // when ReportProgressWait returned.
        progressSeenByWorker = lastProgress;
        bw.ReportFeedbackWait(2, 7);
        feedbackSeenByWorker = lastFeedback;
        bw.Synchronize([&] { log << "sync"; allOnUi = allOnUi && runsOnUiThread(); });
    };
    w.OnWorkProgress = [&](TBackgroundWorker&, int p) {
        log << QString("p%1").arg(p);
        allOnUi = allOnUi && runsOnUiThread();
        lastProgress = p;
    };
    w.OnWorkFeedback = [&](TBackgroundWorker&, int id, int v) {
        log << QString("f%1=%2").arg(id).arg(v);
        allOnUi = allOnUi && runsOnUiThread();
        lastFeedback = v;
    };
    w.OnWorkComplete = [&](TBackgroundWorker& bw, bool cancelled) {
        log << (cancelled ? "cancelled" : "done");
        // IsWorking is already false inside OnWorkComplete.
        allOnUi = allOnUi && runsOnUiThread() && !bw.IsWorking();
    };

    w.Execute();
    // Execute returns at once, with the worker still marked as working.
    EXPECT_TRUE(w.IsWorking());
    // WaitFor returns only after OnWorkComplete has run, since "done" is already logged.
    w.WaitFor();
    EXPECT_FALSE(w.IsWorking());
    EXPECT_EQ(w.ThreadID(), nullptr);
    // Plain reports keep their place among waiting ones: p10 and f1=42 come before p50.
    EXPECT_EQ(log, (QStringList{"p10", "f1=42", "p50", "f2=7", "sync", "done"}));
    EXPECT_EQ(progressSeenByWorker, 50);
    EXPECT_EQ(feedbackSeenByWorker, 7);
    EXPECT_TRUE(allOnUi);
    EXPECT_FALSE(workOnUi);
}

TEST(BackgroundWorker, CancellationIsPolledAndAcceptedAndClearedByTheNextRun) {
    TBackgroundWorker w;
    // Cancel while idle leaves nothing pending.
    w.Cancel();   // idle: nothing happens
    EXPECT_FALSE(w.CancellationPending());

    bool cancelOnThree = true;
    w.OnWork = [&](TBackgroundWorker& bw) {
        // Each pass polls for cancellation before its waiting report.
        for (int i = 0; i < 1000; ++i) {
            if (bw.CancellationPending()) {
                bw.AcceptCancellation();
                return;
            }
            bw.ReportProgressWait(i);
        }
    };
    int lastProgress = -1;
    w.OnWorkProgress = [&](TBackgroundWorker& bw, int p) {
        lastProgress = p;
        // Report 3 waits for this handler, so the cancel is seen at the next poll, before report 4
        // is sent; lastProgress stays 3.
        if (cancelOnThree && p == 3) bw.Cancel();
    };
    std::vector<bool> completions;
    w.OnWorkComplete = [&](TBackgroundWorker&, bool cancelled) { completions.push_back(cancelled); };

    w.Execute();
    w.WaitFor();
    EXPECT_EQ(lastProgress, 3);
    EXPECT_TRUE(w.IsCancelled());
    // Accepting clears the pending request and leaves IsCancelled true.
    EXPECT_FALSE(w.CancellationPending());

    cancelOnThree = false;
    // The next run starts clear and sends all 1000 reports, the last being 999.
    w.Execute();
    w.WaitFor();
    EXPECT_EQ(lastProgress, 999);
    EXPECT_FALSE(w.IsCancelled());
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST(BackgroundWorker, FailingWorkIsShownThenCompletesAsCancelled) {
    struct Case {
        const char* name;
        TWorkEvent work;
    };
    const Case cases[] = {
        {"work throws", [](TBackgroundWorker&) { throw std::runtime_error("Sin conexion"); }},
        {"synchronized call throws",
         [](TBackgroundWorker& bw) {
             // The exception thrown on the UI thread comes back into the work, so the feedback
             // after it is never sent.
             bw.Synchronize([] { throw std::runtime_error("Sin conexion"); });
             bw.ReportFeedback(9, 9);   // never reached
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gvb::ui::DialogRecorder rec;
        TBackgroundWorker w;
        w.OnWork = c.work;
        bool feedback = false;
        w.OnWorkFeedback = [&](TBackgroundWorker&, int, int) { feedback = true; };
        int shownBeforeCompletion = -1;
        bool cancelled = false;
        w.OnWorkComplete = [&](TBackgroundWorker&, bool cl) {
            cancelled = cl;
            // A box is already recorded when completion runs, so the error is shown first;
            // completion then reports cancelled.
            shownBeforeCompletion = static_cast<int>(rec.events.size());
        };
        w.Execute();
        w.WaitFor();
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(shownBeforeCompletion, 1);
        EXPECT_EQ(rec.texts(), QStringList{"Sin conexion"});
        EXPECT_FALSE(feedback);
    }
}

TEST(BackgroundWorker, MisuseIsRefusedWithItsError) {
    TBackgroundWorker w;
    // The object name appears in each error message.
    w.setObjectName("bwLimites");
    const QString outside = "You must call 'bwLimites.%1' only inside the OnWork event handler";
    // From the user-interface thread, idle or working alike.
    const std::pair<QString, std::function<void()>> calls[] = {
        {"AcceptCancellation", [&] { w.AcceptCancellation(); }},
        {"ReportProgress", [&] { w.ReportProgress(1); }},
        {"ReportProgressWait", [&] { w.ReportProgressWait(1); }},
        {"ReportFeedback", [&] { w.ReportFeedback(1, 1); }},
        {"ReportFeedbackWait", [&] { w.ReportFeedbackWait(1, 1); }},
        {"Synchronize", [&] { w.Synchronize([] {}); }},
    };
    // Every call meant for the work throws when made from the UI thread while idle.
    for (const auto& [name, call] : calls) EXPECT_EQ(thrownBy(call), outside.arg(name));

    std::atomic<bool> release{false};
    // Spins until release, keeping the worker busy for the checks below.
    w.OnWork = [&](TBackgroundWorker&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    w.Execute();
    // A second Execute during a run is refused.
    EXPECT_EQ(thrownBy([&] { w.Execute(); }), "The background worker named 'bwLimites' is already running");
    // During a run, the same calls from the UI thread still throw.
    for (const auto& [name, call] : calls) EXPECT_EQ(thrownBy(call), outside.arg(name));
    release = true;
    w.WaitFor();
    EXPECT_FALSE(w.IsWorking());
}

TEST(BackgroundWorker, DestroyedWhileWorkingStopsTheWorkAndSaysSo) {
    struct Case {
        const char* name;
        TWorkEvent work;
    };
    const Case cases[] = {
        {"blocked in a waiting report", [](TBackgroundWorker& bw) { for (;;) bw.ReportProgressWait(1); }},
        {"polling the cancellation",
         [](TBackgroundWorker& bw) {
             while (!bw.CancellationPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }},
    };
    // The second case leaves its loop only once CancellationPending turns true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gvb::ui::DialogRecorder rec;
        bool completed = false, progressed = false;
        // Allocated with new so it can be deleted while its work runs.
        auto* w = new TBackgroundWorker;
        w->setObjectName("bwPremios");
        w->OnWork = c.work;
        w->OnWorkProgress = [&](TBackgroundWorker&, int) { progressed = true; };
        w->OnWorkComplete = [&](TBackgroundWorker&, bool) { completed = true; };
        w->Execute();
        delete w;   // no message has been handled: a waiting worker must be released, not deadlock
        // Events posted before the delete are handled now, yet neither handler may run.
        QCoreApplication::processEvents();
        EXPECT_FALSE(completed);
        EXPECT_FALSE(progressed);
        // A single box names the worker by its object name.
        EXPECT_EQ(rec.texts(), QStringList{"Before closing the application, 'bwPremios' must be stopped"});
    }
}
