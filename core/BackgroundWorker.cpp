#include "core/BackgroundWorker.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QCoreApplication>

#include <chrono>
#include <exception>

class TBackgroundWorker::Thread : public QThread {
public:
    explicit Thread(TBackgroundWorker* owner) : owner_(owner) {}

protected:
    void run() override { owner_->threadBody(); }

private:
    TBackgroundWorker* owner_;
};

struct TBackgroundWorker::Pending {
    bool done = false;
    std::exception_ptr error;
};

namespace {
QString errorText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}
}  // namespace

TBackgroundWorker::TBackgroundWorker(QObject* owner) : QObject(owner) {}

TBackgroundWorker::~TBackgroundWorker() {
    if (!thread_) return;
    cancellationPending_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    cleanUp();
    try {
        ShowError(QStringLiteral("Before closing the application, '%1' must be stopped").arg(objectName()));
    } catch (...) {
    }
}

void TBackgroundWorker::Execute() {
    if (working_)
        throw EBackgroundWorker(
            QStringLiteral("The background worker named '%1' is already running").arg(objectName()).toStdString());
    cancelled_ = false;
    cancellationPending_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    working_ = true;
    try {
        thread_ = new Thread(this);
        thread_->start(Priority);
    } catch (...) {
        cleanUp();
        throw;
    }
}

void TBackgroundWorker::Cancel() {
    if (working_) cancellationPending_ = true;
}

void TBackgroundWorker::WaitFor() {
    if (thread_ && QThread::currentThread() == thread_)
        throw EBackgroundWorker(QStringLiteral("'%1.WaitFor' cannot be called inside the OnWork event handler")
                                    .arg(objectName())
                                    .toStdString());
    while (working_) {
        unsigned long seen;
        {
            std::lock_guard lock(mutex_);
            seen = posted_;
        }
        QCoreApplication::sendPostedEvents(this, 0);
        if (!working_) break;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return posted_ != seen; });
    }
}

void TBackgroundWorker::checkWorkerThread(const char* method) const {
    if (!thread_ || QThread::currentThread() != thread_)
        throw EBackgroundWorker(QStringLiteral("You must call '%1.%2' only inside the OnWork event handler")
                                    .arg(objectName(), QLatin1String(method))
                                    .toStdString());
}

void TBackgroundWorker::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    {
        std::lock_guard lock(mutex_);
        ++posted_;
    }
    changed_.notify_all();
}

// Posts `call` and blocks the worker until the user-interface thread has run it. When the component
// is being destroyed meanwhile, the wait ends with an error so the work unwinds.
void TBackgroundWorker::postAndWait(std::function<void()> call) {
    auto pending = std::make_shared<Pending>();
    post([this, pending, call = std::move(call)] {
        std::exception_ptr error;
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            pending->done = true;
            pending->error = error;
        }
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending->done || stopping_; });
    if (!pending->done)
        throw EBackgroundWorker(
            QStringLiteral("Before closing the application, '%1' must be stopped").arg(objectName()).toStdString());
    if (pending->error) std::rethrow_exception(pending->error);
}

void TBackgroundWorker::ReportProgress(int PercentDone) {
    checkWorkerThread("ReportProgress");
    post([this, PercentDone] { gvb::ui::guarded([&] { DoWorkProgress(PercentDone); }); });
}

void TBackgroundWorker::ReportProgressWait(int PercentDone) {
    checkWorkerThread("ReportProgressWait");
    postAndWait([this, PercentDone] { gvb::ui::guarded([&] { DoWorkProgress(PercentDone); }); });
}

void TBackgroundWorker::ReportFeedback(int FeedbackID, int FeedbackValue) {
    checkWorkerThread("ReportFeedback");
    post([this, FeedbackID, FeedbackValue] { gvb::ui::guarded([&] { DoWorkFeedback(FeedbackID, FeedbackValue); }); });
}

void TBackgroundWorker::ReportFeedbackWait(int FeedbackID, int FeedbackValue) {
    checkWorkerThread("ReportFeedbackWait");
    postAndWait(
        [this, FeedbackID, FeedbackValue] { gvb::ui::guarded([&] { DoWorkFeedback(FeedbackID, FeedbackValue); }); });
}

void TBackgroundWorker::Synchronize(const std::function<void()>& method) {
    checkWorkerThread("Synchronize");
    if (!method) return;
    postAndWait(method);
}

void TBackgroundWorker::AcceptCancellation() {
    checkWorkerThread("AcceptCancellation");
    cancelled_ = true;
    cancellationPending_ = false;
}

void TBackgroundWorker::DoWork() {
    if (OnWork) OnWork(*this);
}

void TBackgroundWorker::DoWorkComplete(bool Cancelled) {
    if (OnWorkComplete) OnWorkComplete(*this, Cancelled);
}

void TBackgroundWorker::DoWorkProgress(int PercentDone) {
    if (OnWorkProgress) OnWorkProgress(*this, PercentDone);
}

void TBackgroundWorker::DoWorkFeedback(int FeedbackID, int FeedbackValue) {
    if (OnWorkFeedback) OnWorkFeedback(*this, FeedbackID, FeedbackValue);
}

// In the worker thread.
void TBackgroundWorker::threadBody() {
    threadId_ = QThread::currentThreadId();
    std::exception_ptr error;
    try {
        DoWork();
    } catch (...) {
        error = std::current_exception();
    }
    bool stopping;
    {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
    }
    if (stopping) return;   // the component is going away; nothing is reported
    if (error) {
        // A failed work counts as cancelled; its error is shown before the completion.
        cancelled_ = true;
        cancellationPending_ = false;
        post([text = errorText(error)] { ShowError(text); });
    }
    const bool cancelled = cancelled_;
    post([this, cancelled] { complete(cancelled); });
}

// On the user-interface thread, once the worker has posted its last message.
void TBackgroundWorker::complete(bool cancelled) {
    cleanUp();
    gvb::ui::guarded([&] { DoWorkComplete(cancelled); });
}

void TBackgroundWorker::cleanUp() {
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    threadId_ = nullptr;
    working_ = false;
}
