#pragma once
// A non-visual component that runs its OnWork event in a worker thread and brings progress,
// feedback, synchronous calls and the completion back to the user-interface thread (the thread the
// component lives on). One run at a time; the work polls CancellationPending() and answers a
// cancellation with AcceptCancellation().
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

class TBackgroundWorker;

class EBackgroundWorker : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TWorkEvent = std::function<void(TBackgroundWorker& Worker)>;
using TWorkCompleteEvent = std::function<void(TBackgroundWorker& Worker, bool Cancelled)>;
using TWorkProgressEvent = std::function<void(TBackgroundWorker& Worker, int PercentDone)>;
using TWorkFeedbackEvent = std::function<void(TBackgroundWorker& Worker, int FeedbackID, int FeedbackValue)>;

class TBackgroundWorker : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundWorker(QObject* owner = nullptr);
    // Destroying a working component is an error: the work is told to cancel, any waiting call of
    // the worker is released (it throws, so the work unwinds), the thread is waited for, and the
    // error "Before closing the application, '<name>' must be stopped" is shown.
    ~TBackgroundWorker() override;

    QThread::Priority Priority = QThread::NormalPriority;
    TWorkEvent OnWork;                    // in the worker thread
    TWorkCompleteEvent OnWorkComplete;    // the others on the user-interface thread
    TWorkProgressEvent OnWorkProgress;
    TWorkFeedbackEvent OnWorkFeedback;

    // Starts the work; throws EBackgroundWorker when a run is already under way.
    void Execute();
    // Asks a running work to stop; nothing happens while idle.
    void Cancel();
    // Handles the worker's messages until the run has completed (OnWorkComplete included).
    void WaitFor();

    bool IsWorking() const { return working_.load(); }
    bool CancellationPending() const { return cancellationPending_.load(); }
    bool IsCancelled() const { return cancelled_.load(); }
    Qt::HANDLE ThreadID() const { return threadId_.load(); }   // nullptr when there is none

    // Only inside OnWork (otherwise they throw EBackgroundWorker). The plain reports return at once;
    // the Wait forms and Synchronize return after the user-interface thread has handled them.
    void ReportProgress(int PercentDone);
    void ReportProgressWait(int PercentDone);
    void ReportFeedback(int FeedbackID, int FeedbackValue);
    void ReportFeedbackWait(int FeedbackID, int FeedbackValue);
    // Runs `method` on the user-interface thread and waits; an exception it throws is thrown here.
    void Synchronize(const std::function<void()>& method);
    void AcceptCancellation();

protected:
    virtual void DoWork();
    virtual void DoWorkComplete(bool Cancelled);
    virtual void DoWorkProgress(int PercentDone);
    virtual void DoWorkFeedback(int FeedbackID, int FeedbackValue);

private:
    class Thread;
    struct Pending;
    void checkWorkerThread(const char* method) const;
    void post(std::function<void()> call);
    void postAndWait(std::function<void()> call);
    void complete(bool cancelled);
    void cleanUp();
    void threadBody();

    Thread* thread_ = nullptr;
    std::atomic<bool> working_{false};
    std::atomic<bool> cancellationPending_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<Qt::HANDLE> threadId_{nullptr};

    // Guards the hand-over of waiting calls and the count of posted messages.
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned long posted_ = 0;
    bool stopping_ = false;
};
