#pragma once
// Threads kept for the process: work handed to one of them runs beside the caller without a thread
// started and ended for it each time (a preview every few milliseconds would otherwise do so).
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace gvb::crew {

// Runs `work` on a kept thread, then `done` once the thread is idle again (or ending) and has let go
// of everything `work` used; false when no thread could start (neither runs then). `work` must not
// throw. fresh: on a thread started for it, which ends after it instead of being kept.
bool run(std::function<void()> work, std::function<void()> done, bool fresh = false);

// Work run on a kept thread while the caller does its own share, then waited for. Where no thread can
// start, the caller runs it at once, itself (orHere), or nobody does (beside() says so). What the work
// throws, wait() throws.
class Beside {
public:
    explicit Beside(std::function<void()> work, bool orHere = true);
    bool beside() const { return beside_; }
    ~Beside();   // waits for the work (what it throws is dropped then)
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    void wait();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        std::atomic<bool> done{false};
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_;
    bool beside_ = false, waited_ = false;
};

}   // namespace gvb::crew
