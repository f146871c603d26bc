// Work handed to a kept thread beside the caller: it runs on another thread while the caller works,
// wait() returns once it is done (or throws what it threw), and leaving the scope waits for it too;
// several at once each get a thread.
#include "platform/base/Crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(Crew, WorkBesideRunsOnAnotherThreadAndIsWaitedFor) {
    for (int round = 0; round < 50; ++round) {
        std::thread::id ranOn;
        int result = 0;
        {
            gvb::crew::Beside beside([&] {
                ranOn = std::this_thread::get_id();
                // Long enough that a wait returning early would see no result.
                std::this_thread::sleep_for(std::chrono::microseconds(round % 5 == 0 ? 2000 : 0));
                result = 42;
            });
            if (round % 2 == 0) {
                beside.wait();
                EXPECT_EQ(result, 42);
            }
        }   // an unwaited one is waited for here
        EXPECT_EQ(result, 42);
        EXPECT_NE(ranOn, std::this_thread::get_id());
    }
}

TEST(Crew, WhatTheWorkThrowsWaitThrows) {
    gvb::crew::Beside beside([] { throw std::runtime_error("sin memoria"); });
    try {
        beside.wait();
        FAIL() << "wait() did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sin memoria");
    }
    // Dropped when nobody waits: leaving the scope neither throws nor ends the process.
    {
        gvb::crew::Beside dropped([] { throw std::runtime_error("nadie espera"); });
    }
    // The thread serves the next work after one that threw.
    int after = 0;
    gvb::crew::Beside next([&] { after = 1; });
    next.wait();
    EXPECT_EQ(after, 1);
}

TEST(Crew, WorkBesideFromSeveralThreadsAtOnce) {
    constexpr int kCallers = 4, kRounds = 200;
    std::atomic<long> sum{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int r = 0; r < kRounds; ++r) {
                long mine = 0;
                gvb::crew::Beside beside([&] { mine = c * 1000 + r; });
                sum += 1;
                beside.wait();
                sum += mine;
            }
        });
    for (auto& t : callers) t.join();
    long want = 0;
    for (int c = 0; c < kCallers; ++c)
        for (int r = 0; r < kRounds; ++r) want += 1 + c * 1000 + r;
    EXPECT_EQ(sum.load(), want);
}

}   // namespace
