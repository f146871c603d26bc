#include "platform/base/Crew.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace gvb::crew {

namespace {

// Each kept thread serves one caller at a time and waits between. One is started when none is idle
// (two workbooks read at once each have their own); a thread done with its work waits for the next,
// or ends when enough are idle already. The crew is never destroyed, so a kept thread never outlives
// what it uses; at the process's end the idle ones are asleep.
class Crew {
public:
    // Runs `work` on a kept thread, then `done` once the thread is idle again (or ending) and has let go
    // of everything `work` used; false when no thread could start (neither runs then).
    // fresh: on a thread started for it, which ends after it instead of being kept.
    static bool run(std::function<void()> work, std::function<void()> done, bool fresh) {
        static Crew* crew = new Crew;
        return crew->start(std::move(work), std::move(done), fresh);
    }

private:
    struct Hand {
        std::mutex mutex;
        std::condition_variable given;
        std::function<void()> work, done;
        std::atomic<bool> has{false};   // work given and not yet taken, looked at without the lock
        bool fresh = false;             // ends after its one work
    };
    // An idle thread looks for work for this long before it sleeps: work handed over within it (the
    // build of a sheet just read, beside the thread that inflated it) starts without a wake-up.
    static constexpr std::chrono::microseconds kLinger{500};
    static constexpr std::size_t kIdle = 2;

    bool start(std::function<void()> work, std::function<void()> done, bool fresh) {
        std::shared_ptr<Hand> hand;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!fresh && !idle_.empty()) {
                hand = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (hand) {
            {
                std::lock_guard<std::mutex> lock(hand->mutex);
                hand->work = std::move(work);
                hand->done = std::move(done);
                hand->has.store(true, std::memory_order_release);
            }
            hand->given.notify_one();
            return true;
        }
        hand = std::make_shared<Hand>();
        hand->fresh = fresh;
        hand->work = std::move(work);
        hand->done = std::move(done);
        try {
            std::thread([this, hand] { serve(hand); }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void serve(const std::shared_ptr<Hand>& hand) {
        for (;;) {
            std::function<void()> work, done;
            {
                std::unique_lock<std::mutex> lock(hand->mutex);
                hand->given.wait(lock, [&] { return static_cast<bool>(hand->work); });
                work = std::exchange(hand->work, nullptr);
                done = std::exchange(hand->done, nullptr);
                hand->has.store(false, std::memory_order_relaxed);
            }
            work();
            work = nullptr;
            bool kept = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!hand->fresh && idle_.size() < kIdle) {
                    idle_.push_back(hand);
                    kept = true;
                }
            }
            done();
            if (!kept) return;
            const auto until = std::chrono::steady_clock::now() + kLinger;
            while (!hand->has.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Hand>> idle_;
};

}   // namespace

bool run(std::function<void()> work, std::function<void()> done, bool fresh) {
    return Crew::run(std::move(work), std::move(done), fresh);
}

Beside::Beside(std::function<void()> work, bool orHere) : state_(std::make_shared<State>()) {
    const std::shared_ptr<State> st = state_;
    auto guarded = [st, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            st->error = std::current_exception();
        }
    };
    beside_ = run(guarded, [st] {
        {
            std::lock_guard<std::mutex> lock(st->mutex);
            st->done.store(true, std::memory_order_release);
        }
        st->ended.notify_one();
    });
    if (!beside_) {
        if (orHere) guarded();
        st->done.store(true, std::memory_order_release);
    }
}

Beside::~Beside() {
    try {
        wait();
    } catch (...) {
    }
}

void Beside::wait() {
    if (waited_) return;
    waited_ = true;
    // The caller's share is usually about as long as the work: it looks again for a while before it
    // sleeps.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
    while (!state_->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->ended.wait(lock, [this] { return state_->done.load(std::memory_order_acquire); });
    }
    if (state_->error) std::rethrow_exception(state_->error);
}

}   // namespace gvb::crew
