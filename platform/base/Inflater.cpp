#include "platform/base/Inflater.h"

#include "platform/base/Crew.h"
#include "platform/base/InflaterBackends.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace gvb::inflate {

std::vector<Backend> available() {
#if GVB_HAVE_ISAL
    return {Backend::Isal, Backend::Zlib};
#else
    return {Backend::Zlib};
#endif
}

Backend preferred() { return available().front(); }

const char* name(Backend b) { return b == Backend::Isal ? "ISA-L" : "zlib"; }

std::unique_ptr<Inflater> make(Backend b) {
#if GVB_HAVE_ISAL
    if (b == Backend::Isal) return backends::makeIsal();
#else
    (void)b;
#endif
    return backends::makeZlib();
}

namespace {

class BlockPool {
public:
    static void* take(std::size_t size) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < count_; ++i)
                if (kept_[i].size == size) {
                    void* block = kept_[i].block;
                    kept_[i] = kept_[--count_];
                    return block;
                }
        }
        return ::operator new(size);
    }
    static void giveBack(void* block, std::size_t size) noexcept {
        if (!block) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (count_ < kKept) {
                kept_[count_++] = {block, size};
                return;
            }
        }
        ::operator delete(block);
    }

private:
    struct Kept {
        void* block;
        std::size_t size;
    };
    static constexpr std::size_t kKept = 8;
    static inline std::mutex mutex_;
    static inline Kept kept_[kKept];
    static inline std::size_t count_ = 0;
};

}   // namespace

void* backends::takeBlock(std::size_t size) { return BlockPool::take(size); }
void backends::giveBackBlock(void* block, std::size_t size) noexcept { BlockPool::giveBack(block, size); }

void EntryReader::GiveBack::operator()(std::uint8_t* block) const { BlockPool::giveBack(block, kInput); }

EntryReader::EntryReader(Source source, std::uint64_t declaredSize, std::optional<std::uint32_t> declaredCrc, Backend b)
    : source_(std::move(source)),
      inflater_(make(b)),
      in_(static_cast<std::uint8_t*>(BlockPool::take(kInput))),
      declared_(declaredSize),
      crc_(declaredCrc) {}

EntryReader::Status EntryReader::read(std::uint8_t* out, std::size_t room, std::size_t& got) {
    got = 0;
    if (fault_ != Status::Ok) return fault_;
    // Until something comes out, the stream ends, or a fault: a call that gives nothing before the
    // end would read as the end.
    while (got == 0 && room > 0 && !finished_) {
        if (avail_ == 0 && !inputEnded_) {
            const std::int64_t raw = source_(in_.get(), kInput);
            if (raw < 0) return fault_ = Status::ReadFailed;
            inputEnded_ = raw == 0;
            next_ = in_.get();
            avail_ = static_cast<std::size_t>(raw);
        }
        const std::size_t before = avail_;
        std::uint8_t* to = out;
        std::size_t left = room;
        const Result r = inflater_->inflate(next_, avail_, to, left);
        if (r == Result::Damaged) return fault_ = Status::Damaged;
        got = room - left;
        produced_ += got;
        if (r == Result::End) {
            finished_ = true;
            if (produced_ != declared_)
                fault_ = Status::WrongSize;
            else if (crc_ && inflater_->crc() != *crc_)
                fault_ = Status::WrongCrc;
            if (fault_ != Status::Ok) {
                got = 0;
                return fault_;
            }
        } else if (got == 0 && avail_ == before && (inputEnded_ || before > 0)) {
            // Nothing inflated from what was there: the data ends before the stream does.
            return fault_ = Status::Truncated;
        }
    }
    return Status::Ok;
}

namespace {

// Rings given back, kept for the next reader: on this kind of machine a fresh page of memory costs
// more than inflating a page's worth, and a ring freed goes back to the system. Two are kept (two
// workbooks read at once), each of the largest size asked so far.
class RingPool {
public:
    // A kept ring of at least `size` bytes, and its own size in `got` (what to give back with it).
    static std::unique_ptr<std::uint8_t[]> take(std::size_t size, std::size_t& got) {
        std::lock_guard<std::mutex> lock(mutex());
        auto& kept = rings();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->first >= size) {
                got = it->first;
                auto ring = std::move(it->second);
                kept.erase(it);
                return ring;
            }
        got = size;
        return nullptr;
    }
    static void giveBack(std::unique_ptr<std::uint8_t[]> ring, std::size_t size) {
        std::lock_guard<std::mutex> lock(mutex());
        auto& kept = rings();
        if (kept.size() < 2) kept.emplace_back(size, std::move(ring));
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::pair<std::size_t, std::unique_ptr<std::uint8_t[]>>>& rings() {
        static std::vector<std::pair<std::size_t, std::unique_ptr<std::uint8_t[]>>> r;
        return r;
    }
};

}   // namespace

ReadAhead::ReadAhead(std::unique_ptr<EntryReader> in, std::size_t piece, std::size_t pieces, bool keptThread)
    : in_(std::move(in)), piece_(std::max<std::size_t>(piece, 1)), pieces_(std::max<std::size_t>(pieces, 2)) {
    stride_ = kRoomBefore + piece_ + kRoomAfter;
    ring_ = RingPool::take(stride_ * pieces_, ringBytes_);
    if (!ring_) ring_.reset(new std::uint8_t[ringBytes_]);   // not cleared: a page is first touched by inflating
    sizes_.assign(pieces_, 0);
    running_ = true;
    threaded_ = gvb::crew::run([this] { run(); },
                               [this] {
                                   // Under the lock, notified before it is let go: the object may go the
                                   // moment the waiting destructor sees running_ false.
                                   std::lock_guard<std::mutex> lock(mutex_);
                                   running_ = false;
                                   letGo_.notify_all();
                               },
                               !keptThread);
    if (!threaded_) {
        running_ = false;
        RingPool::giveBack(std::move(ring_), ringBytes_);   // no thread: read() asks the entry reader itself
    }
}

ReadAhead::~ReadAhead() {
    if (!threaded_) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stop_ = true;
        free_.notify_one();
        letGo_.wait(lock, [this] { return !running_; });
    }
    RingPool::giveBack(std::move(ring_), ringBytes_);
}

void ReadAhead::run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            free_.wait(lock, [this] { return stop_ || filled_ < pieces_; });
            if (stop_) return;
        }
        // The piece at tail_ is the thread's alone until it is counted in filled_.
        std::uint8_t* to = pieceAt(tail_);
        std::size_t got = 0;
        EntryReader::Status s;
        std::exception_ptr error;
        try {
            s = in_->read(to, piece_, got);
        } catch (...) {
            error = std::current_exception();
            s = EntryReader::Status::ReadFailed;
        }
        const bool more = s == EntryReader::Status::Ok && got > 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (more) {
                sizes_[tail_] = got;
                tail_ = (tail_ + 1) % pieces_;
                filledSeen_.store(++filled_, std::memory_order_release);
            } else {
                ended_ = true;
                end_ = s;
                error_ = error;
                endedSeen_.store(true, std::memory_order_release);
            }
        }
        ready_.notify_one();
        if (!more) return;
    }
}

EntryReader::Status ReadAhead::read(std::uint8_t* out, std::size_t room, std::size_t& got) {
    got = 0;
    if (!threaded_) return in_->read(out, room, got);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return filled_ > 0 || ended_; });
        if (filled_ == 0) {
            if (error_) std::rethrow_exception(error_);
            return end_;
        }
    }
    // A piece counted in filled_ is the caller's alone until it gives it back.
    const std::size_t left = sizes_[head_] - offset_;
    got = std::min(room, left);
    if (got > 0) std::memcpy(out, pieceAt(head_) + offset_, got);
    offset_ += got;
    if (got == left) {
        head_ = (head_ + 1) % pieces_;
        offset_ = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            filledSeen_.store(--filled_, std::memory_order_release);
        }
        free_.notify_one();
    }
    return EntryReader::Status::Ok;
}

EntryReader::Status ReadAhead::take(std::uint8_t*& piece, std::size_t& got) {
    piece = nullptr;
    got = 0;
    // A caller that reads faster than the thread inflates waits for nearly every piece. It looks
    // again for a while before it sleeps: a sleeping thread is woken some tens of microseconds after
    // the piece is done, piece after piece. Yielding, it leaves the core to the inflating thread
    // where the two share one.
    if (filledSeen_.load(std::memory_order_acquire) <= held_ && !endedSeen_.load(std::memory_order_acquire)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
        while (filledSeen_.load(std::memory_order_acquire) <= held_ && !endedSeen_.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return filled_ > held_ || ended_; });
        if (filled_ == held_) {
            if (error_) std::rethrow_exception(error_);
            return end_;
        }
    }
    // Counted in filled_, the piece is the caller's alone until release().
    const std::size_t at = (head_ + held_) % pieces_;
    piece = pieceAt(at);
    got = sizes_[at];
    ++held_;
    return EntryReader::Status::Ok;
}

void ReadAhead::release() {
    if (held_ == 0) return;
    head_ = (head_ + 1) % pieces_;
    --held_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        filledSeen_.store(--filled_, std::memory_order_release);
    }
    free_.notify_one();
}

}   // namespace gvb::inflate
