#pragma once
// A raw deflate stream (the data of a zip entry) inflated piece by piece, with the CRC-32 of what
// came out, behind one small interface with a back end per library:
//   zlib  (InflaterZlib.cpp): always built; the library libzip itself inflates with.
//   ISA-L (InflaterIsal.cpp): built when CMake finds libisal (and GVB_ISAL is ON); its inflater and
//          CRC are about three times as fast as zlib's on x86-64 and aarch64, the bulk of reading a
//          large sheet. Elsewhere it runs portable C, no faster than zlib.
// preferred() is ISA-L where it is built, else zlib; both give the same bytes and the same CRC. The
// back ends' own makers are private to this library (InflaterBackends.h): a caller names a back end
// by Backend, which every build knows.
//
// A zip entry is read through EntryReader, which pulls the raw bytes, inflates them and checks what
// came out against the size and CRC-32 the archive declares:
//
//   gvb::inflate::EntryReader in([&](std::uint8_t* to, std::size_t n) { return zip_fread(f, to, n); },
//                                size, crc);
//   std::size_t got;
//   while (in.read(out, room, got) == EntryReader::Status::Ok && got > 0) { ... }
//
// A large entry whose reader does real work on each piece (the sheet reader's XML) is read through
// ReadAhead: an entry reader run on a thread of its own, a few pieces ahead of the caller, so
// inflating and reading overlap and the caller waits for the larger of the two, not their sum.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace gvb::inflate {

enum class Backend { Zlib, Isal };

enum class Result {
    More,      // consumed or produced what it could: give it more input or more room
    End,       // the stream's last block is inflated
    Damaged,   // the data is no valid deflate stream
};

class Inflater {
public:
    virtual ~Inflater() = default;
    // Inflates from [in, in + inLeft) into [out, out + outLeft); both advanced by what was used and
    // written. Neither moving means it needs what it was not given (input, or room).
    virtual Result inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t*& out, std::size_t& outLeft) = 0;
    // The CRC-32 (as zip entries carry it) of everything inflated so far.
    virtual std::uint32_t crc() const = 0;
};

// The back ends this build holds, the preferred first.
std::vector<Backend> available();
Backend preferred();
const char* name(Backend b);   // "zlib", "ISA-L"
// A fresh stream on that back end; one not built falls back to zlib.
std::unique_ptr<Inflater> make(Backend b = preferred());

// A deflated zip entry inflated to its end: raw bytes pulled from `source` 64 kB at a time (it
// answers how many it wrote, 0 at the end of the entry's data, below 0 when reading failed), what
// comes out checked at the stream's end against the declared size and, when given, CRC-32.
class EntryReader {
public:
    enum class Status {
        Ok,           // `got` bytes written (0: the entry is read whole and checked)
        ReadFailed,   // the source failed
        Damaged,      // no valid deflate stream
        Truncated,    // the data ends before the stream does
        WrongSize,    // the stream ends at another size than declared
        WrongCrc,     // the stream ends with another CRC-32 than declared
    };
    using Source = std::function<std::int64_t(std::uint8_t* to, std::size_t room)>;
    EntryReader(Source source, std::uint64_t declaredSize, std::optional<std::uint32_t> declaredCrc,
                Backend b = preferred());
    // Inflates up to `room` bytes into `out`; `got` is how many. A fault is kept: every later read
    // answers it again.
    Status read(std::uint8_t* out, std::size_t room, std::size_t& got);

private:
    Source source_;
    std::unique_ptr<Inflater> inflater_;
    // The raw bytes pulled from the source: a block kept from an earlier reader when there is one (see
    // Inflater.cpp), never cleared.
    static constexpr std::size_t kInput = 64 * 1024;
    struct GiveBack {
        void operator()(std::uint8_t* block) const;
    };
    std::unique_ptr<std::uint8_t, GiveBack> in_;
    const std::uint8_t* next_ = nullptr;
    std::size_t avail_ = 0;
    std::uint64_t declared_ = 0, produced_ = 0;
    std::optional<std::uint32_t> crc_;
    bool inputEnded_ = false, finished_ = false;
    Status fault_ = Status::Ok;
};

// An entry reader run ahead of its caller on a thread of its own, which inflates into a ring of
// `pieces` buffers of `piece` bytes (made once, reused piece after piece) while the caller takes what
// is done. The caller that reads `piece` bytes at a time gets the same pieces, the same checks and the
// same status, at the same point of the entry, as from the entry reader itself: the thread calls the
// entry reader with `piece` bytes of room and hands on each answer as it came, a fault after every
// piece inflated before it. The thread is one of a few kept for the process and reused reader after
// reader (a thread started for each would cost about what a small sheet's overlap saves); one is
// started only when none is idle. A caller may ask for a thread of the reader's own instead. The thread never runs past the object: destroying it stops the
// inflating (at most one piece later) and waits until the thread has let go of it, however the caller
// stopped reading. A machine that cannot start a thread gets the entry reader itself, piece by piece.
class ReadAhead {
public:
    // keptThread false: a thread started for this reader alone, ended with it.
    ReadAhead(std::unique_ptr<EntryReader> in, std::size_t piece, std::size_t pieces = 4, bool keptThread = true);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // As EntryReader::read: `got` bytes written (0 at the entry's end, checked), or the fault, which
    // every later read answers again. A piece larger than `room` is handed out over several reads.
    EntryReader::Status read(std::uint8_t* out, std::size_t room, std::size_t& got);
    // Whether a thread of its own inflates (false where none could start).
    bool threaded() const { return threaded_; }

    // In place of read(), on a threaded reader: the next piece where it lies in the ring. Its bytes,
    // kRoomBefore bytes before them and kRoomAfter after them are the caller's to read and write until
    // it gives the piece back (release(), oldest first); it takes a piece holding at most one (two at once while it copies
    // what it has not read out of the older). `got` 0 at the
    // entry's end, or the fault, as read() answers them.
    static constexpr std::size_t kRoomBefore = 4096, kRoomAfter = 64;
    EntryReader::Status take(std::uint8_t*& piece, std::size_t& got);
    void release();

private:
    void run();

    std::unique_ptr<EntryReader> in_;
    const std::size_t piece_, pieces_;
    std::unique_ptr<std::uint8_t[]> ring_;
    std::size_t ringBytes_ = 0;           // the ring's own size (a kept ring may be larger than asked)
    std::vector<std::size_t> sizes_;      // bytes in each piece of the ring
    std::size_t head_ = 0, offset_ = 0;   // the caller's piece and how much of it it took
    std::size_t held_ = 0;                // pieces take() handed out from head_ on and not given back
    std::size_t stride_ = 0;              // from one piece to the next in the ring, the room around it counted
    std::uint8_t* pieceAt(std::size_t i) const { return ring_.get() + i * stride_ + kRoomBefore; }
    std::size_t tail_ = 0;   // the thread's next piece
    // Shared, under mutex_: pieces ready, the stream's end or fault after them, a stop asked, whether
    // the thread still holds the object.
    std::mutex mutex_;
    std::condition_variable ready_, free_, letGo_;
    std::size_t filled_ = 0;
    bool ended_ = false, stop_ = false, running_ = false;
    // filled_ and ended_ as last set, read by take() without the lock while it looks for a piece.
    std::atomic<std::size_t> filledSeen_{0};
    std::atomic<bool> endedSeen_{false};
    EntryReader::Status end_ = EntryReader::Status::Ok;
    std::exception_ptr error_;
    bool threaded_ = false;
};

}   // namespace gvb::inflate
