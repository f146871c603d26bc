// Each inflater this build holds (zlib, and ISA-L where it is built) against zlib's own deflate:
// the same bytes and CRC-32 however the input and the room arrive, and a stream cut short never
// taken for a whole one.
#include "platform/base/Inflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace {

// A raw deflate stream (as a zip entry holds it) of `text`.
std::vector<std::uint8_t> deflated(const std::string& text) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&z, text.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct Inflated {
    std::string bytes;
    bool ended = false, damaged = false;
    std::uint32_t crc = 0;
};

// Feeds `raw` `inStep` bytes at a time into `outStep` bytes of room at a time.
Inflated inflateAll(gvb::inflate::Backend b, const std::vector<std::uint8_t>& raw, std::size_t inStep, std::size_t outStep) {
    const auto in = gvb::inflate::make(b);
    Inflated r;
    std::size_t fed = 0;
    const std::uint8_t* next = raw.data();
    std::size_t left = 0;
    std::vector<std::uint8_t> room(outStep);
    for (int idle = 0; idle < 3 && !r.ended && !r.damaged;) {
        if (left == 0 && fed < raw.size()) {
            left = std::min(inStep, raw.size() - fed);
            fed += left;
        }
        std::uint8_t* to = room.data();
        std::size_t space = room.size();
        const std::size_t leftBefore = left;
        const gvb::inflate::Result res = in->inflate(next, left, to, space);
        r.bytes.append(reinterpret_cast<const char*>(room.data()), room.size() - space);
        r.ended = res == gvb::inflate::Result::End;
        r.damaged = res == gvb::inflate::Result::Damaged;
        idle = (left == leftBefore && space == room.size()) ? idle + 1 : 0;
    }
    r.crc = in->crc();
    return r;
}

TEST(Inflater, EveryBackEndInflatesAlikeWhateverThePieces) {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 7919 % 100003) + "</v></c>";
    const std::vector<std::uint8_t> raw = deflated(text);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    struct Pieces {
        std::size_t in, out;
    } pieces[] = {{raw.size(), text.size()}, {1, 7}, {4096, 1}, {65536, 262144}};
    for (const gvb::inflate::Backend b : gvb::inflate::available()) {
        SCOPED_TRACE(gvb::inflate::name(b));
        for (const Pieces& p : pieces) {
            SCOPED_TRACE(std::to_string(p.in) + " in, " + std::to_string(p.out) + " out");
            const Inflated r = inflateAll(b, raw, p.in, p.out);
            EXPECT_TRUE(r.ended);
            EXPECT_FALSE(r.damaged);
            EXPECT_TRUE(r.bytes == text) << r.bytes.size() << " bytes of " << text.size();
            EXPECT_EQ(r.crc, crc);
        }
        // Cut short: what there is comes out, and the end never does.
        const std::vector<std::uint8_t> cut(raw.begin(), raw.begin() + static_cast<long>(raw.size() / 2));
        const Inflated r = inflateAll(b, cut, 512, 4096);
        EXPECT_FALSE(r.ended);
        EXPECT_GT(r.bytes.size(), 0u);
        EXPECT_EQ(r.bytes, text.substr(0, r.bytes.size()));
        // Not a deflate stream at all (a reserved block type).
        EXPECT_TRUE(inflateAll(b, {0xff, 0xff, 0xff, 0xff}, 4, 64).damaged);
    }
}

// A zip entry read through the entry reader, its source handing `raw` over `step` bytes at a time:
// a whole entry comes out whole; a fault of the entry is named, whatever the back end.
TEST(Inflater, TheEntryReaderChecksWhatTheArchiveDeclares) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<v>" + std::to_string(i * 7919 % 100003) + "</v>";
    const std::vector<std::uint8_t> raw = deflated(text);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    using Status = gvb::inflate::EntryReader::Status;
    struct Case {
        const char* what;
        std::size_t rawBytes;   // what the source holds of `raw`
        std::uint64_t size;
        std::optional<std::uint32_t> crc;
        bool sourceFails;
        Status expected;
    };
    const Case cases[] = {
        {"whole", raw.size(), text.size(), crc, false, Status::Ok},
        {"whole, no checksum declared", raw.size(), text.size(), std::nullopt, false, Status::Ok},
        {"declared one byte longer", raw.size(), text.size() + 1, crc, false, Status::WrongSize},
        {"declared one byte shorter", raw.size(), text.size() - 1, crc, false, Status::WrongSize},
        {"another checksum", raw.size(), text.size(), crc ^ 1, false, Status::WrongCrc},
        {"its data cut short", raw.size() / 2, text.size(), crc, false, Status::Truncated},
        {"the source fails", raw.size(), text.size(), crc, true, Status::ReadFailed},
        {"no deflate stream", 0, 4, std::nullopt, false, Status::Damaged},
    };
    const std::vector<std::uint8_t> junk = {0xff, 0xff, 0xff, 0xff};
    for (const gvb::inflate::Backend b : gvb::inflate::available()) {
        SCOPED_TRACE(gvb::inflate::name(b));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::vector<std::uint8_t>& from = c.expected == Status::Damaged ? junk : raw;
            const std::size_t holds = c.expected == Status::Damaged ? junk.size() : c.rawBytes;
            std::size_t at = 0;
            gvb::inflate::EntryReader in(
                [&](std::uint8_t* to, std::size_t room) -> std::int64_t {
                    if (c.sourceFails && at > 0) return -1;
                    const std::size_t n = std::min({room, holds - at, std::size_t{1000}});
                    std::copy_n(from.begin() + static_cast<long>(at), n, to);
                    at += n;
                    return static_cast<std::int64_t>(n);
                },
                c.size, c.crc, b);
            std::string out;
            std::vector<std::uint8_t> room(4096);
            std::size_t got = 0;
            Status st;
            while ((st = in.read(room.data(), room.size(), got)) == Status::Ok && got > 0)
                out.append(reinterpret_cast<const char*>(room.data()), got);
            EXPECT_EQ(st, c.expected);
            if (c.expected == Status::Ok) {
                EXPECT_TRUE(out == text) << out.size() << " bytes of " << text.size();
            } else {
                // A fault is kept.
                EXPECT_EQ(in.read(room.data(), room.size(), got), c.expected);
            }
        }
    }
}

// Entry readers alive at once, more of them than the blocks kept for reuse, each read a bite at a time
// in turn: each gives its own entry whole and checked; so do as many made again afterwards from the
// blocks the first ones gave back (memory reused holds nothing of the entry read before).
TEST(Inflater, EntryReadersAliveAtOnceKeepToTheirOwnEntries) {
    constexpr int kReaders = 12;
    std::vector<std::string> texts;
    std::vector<std::vector<std::uint8_t>> raws;
    for (int r = 0; r < kReaders; ++r) {
        std::string text;
        for (int i = 0; i < 3000 + 500 * r; ++i) text += "<v>" + std::to_string((i + 1) * (r + 7) % 99991) + "</v>";
        raws.push_back(deflated(text));
        texts.push_back(std::move(text));
    }
    using gvb::inflate::EntryReader;
    for (const gvb::inflate::Backend b : gvb::inflate::available()) {
        SCOPED_TRACE(gvb::inflate::name(b));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first readers" : "readers made again");
            std::vector<std::size_t> at(kReaders, 0);
            std::vector<std::unique_ptr<EntryReader>> readers;
            for (int r = 0; r < kReaders; ++r) {
                const auto& raw = raws[static_cast<std::size_t>(r)];
                const auto crc = static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(texts[static_cast<std::size_t>(r)].data()),
                          static_cast<uInt>(texts[static_cast<std::size_t>(r)].size())));
                std::size_t& pos = at[static_cast<std::size_t>(r)];
                readers.push_back(std::make_unique<EntryReader>(
                    [&raw, &pos](std::uint8_t* to, std::size_t room) -> std::int64_t {
                        const std::size_t n = std::min({room, raw.size() - pos, std::size_t{700}});
                        std::copy_n(raw.begin() + static_cast<long>(pos), n, to);
                        pos += n;
                        return static_cast<std::int64_t>(n);
                    },
                    texts[static_cast<std::size_t>(r)].size(), crc, b));
            }
            std::vector<std::string> out(kReaders);
            std::vector<bool> done(kReaders, false);
            std::vector<std::uint8_t> room(1500);
            for (int left = kReaders; left > 0;) {
                for (int r = 0; r < kReaders; ++r) {
                    if (done[static_cast<std::size_t>(r)]) continue;
                    std::size_t got = 0;
                    const EntryReader::Status st = readers[static_cast<std::size_t>(r)]->read(room.data(), room.size(), got);
                    ASSERT_EQ(st, EntryReader::Status::Ok) << "reader " << r;
                    if (got == 0) {
                        done[static_cast<std::size_t>(r)] = true;
                        --left;
                    }
                    out[static_cast<std::size_t>(r)].append(reinterpret_cast<const char*>(room.data()), got);
                }
            }
            for (int r = 0; r < kReaders; ++r)
                EXPECT_TRUE(out[static_cast<std::size_t>(r)] == texts[static_cast<std::size_t>(r)]) << "reader " << r;
        }
    }
}

// Run ahead on a thread of its own, the entry reader answers the same: read a piece at a time, the
// same pieces and the same end or fault, every case of the table above; read in smaller bites, the
// same bytes. A source that throws is thrown again to the reader, after the pieces before it.
// Stopping early (one piece read, or none) ends the thread: the object goes without a wait, and the
// source is asked nothing after it.
TEST(Inflater, ReadAheadAnswersAsTheEntryReader) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<v>" + std::to_string(i * 7919 % 100003) + "</v>";
    const std::vector<std::uint8_t> raw = deflated(text);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    using gvb::inflate::EntryReader;
    using gvb::inflate::ReadAhead;
    using Status = EntryReader::Status;
    struct Case {
        const char* what;
        std::size_t rawBytes;
        std::uint64_t size;
        std::optional<std::uint32_t> crc;
        int failAt;   // the source fails (-1) or throws (-2) at its call of that number; 0: never
    };
    const Case cases[] = {
        {"whole", raw.size(), text.size(), crc, 0},
        {"declared one byte longer", raw.size(), text.size() + 1, crc, 0},
        {"declared one byte shorter", raw.size(), text.size() - 1, crc, 0},
        {"another checksum", raw.size(), text.size(), crc ^ 1, 0},
        {"its data cut short", raw.size() / 2, text.size(), crc, 0},
        {"the source fails", raw.size(), text.size(), crc, 20},
        {"the source throws", raw.size(), text.size(), crc, -20},
    };
    constexpr std::size_t kPiece = 4096;
    for (const gvb::inflate::Backend b : gvb::inflate::available()) {
        SCOPED_TRACE(gvb::inflate::name(b));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::atomic<int> calls{0};
            auto reader = [&] {
                calls = 0;
                auto at = std::make_shared<std::size_t>(0);
                return std::make_unique<EntryReader>(
                    [&, at](std::uint8_t* to, std::size_t room) -> std::int64_t {
                        const int call = ++calls;
                        if (c.failAt > 0 && call == c.failAt) return -1;
                        if (c.failAt < 0 && call == -c.failAt) throw std::runtime_error("the disk went away");
                        const std::size_t n = std::min({room, c.rawBytes - *at, std::size_t{1000}});
                        std::copy_n(raw.begin() + static_cast<long>(*at), n, to);
                        *at += n;
                        return static_cast<std::int64_t>(n);
                    },
                    c.size, c.crc, b);
            };
            // Every answer to reads of `bite` bytes, up to the end or the fault and once more.
            auto answers = [&](auto& in, std::size_t bite) {
                std::string out;
                std::vector<std::uint8_t> room(bite);
                std::size_t got = 0;
                for (int after = 0; after < 2;) {
                    Status st;
                    try {
                        st = in.read(room.data(), room.size(), got);
                    } catch (const std::runtime_error& e) {
                        out += std::string("|thrown ") + e.what();
                        break;
                    }
                    out += "|" + std::to_string(static_cast<int>(st)) + ":" + std::to_string(got) + ":";
                    out.append(reinterpret_cast<const char*>(room.data()), got);
                    if (st != Status::Ok || got == 0) ++after;
                }
                return out;
            };
            auto direct = reader();
            const std::string inTurn = answers(*direct, kPiece);
            ReadAhead ahead(reader(), kPiece);
            EXPECT_TRUE(ahead.threaded());
            EXPECT_TRUE(answers(ahead, kPiece) == inTurn) << "pieces differ";
            {
                // Taken where they lie, the same pieces: the one before still held while the next is
                // taken, and the room around each written over while the thread inflates further.
                struct InPlace {
                    ReadAhead& in;
                    bool holding = false;
                    Status read(std::uint8_t* out, std::size_t, std::size_t& got) {
                        std::uint8_t* piece = nullptr;
                        const Status st = in.take(piece, got);
                        if (st == Status::Ok && got > 0) {
                            std::memset(piece - ReadAhead::kRoomBefore, 'b', ReadAhead::kRoomBefore);
                            std::memset(piece + got, 'a', ReadAhead::kRoomAfter);
                            std::this_thread::yield();
                            std::memcpy(out, piece, got);
                            if (holding) in.release();
                            holding = true;
                        }
                        return st;
                    }
                };
                ReadAhead taken(reader(), kPiece, 3);
                InPlace inPlace{taken};
                EXPECT_TRUE(answers(inPlace, kPiece) == inTurn) << "pieces taken in place differ";
            }
            if (c.failAt >= 0) {
                // Bites smaller than a piece: the same bytes, the same last answer.
                ReadAhead bitten(reader(), kPiece);
                const std::string small = answers(bitten, 1000);
                std::string bytes, want;
                for (const auto* from : {&small, &inTurn})
                    for (std::size_t at = 0; (at = from->find('|', at)) != std::string::npos;) {
                        const std::size_t colon = from->find(':', from->find(':', at) + 1);
                        const std::size_t size = std::stoul(from->substr(from->find(':', at) + 1));
                        (from == &small ? bytes : want).append(*from, colon + 1, size);
                        at = colon + 1 + size;
                    }
                EXPECT_TRUE(bytes == want);
                EXPECT_EQ(small.substr(small.rfind('|')), inTurn.substr(inTurn.rfind('|')));
            }
        }
        // Stopped after one piece, or before any: its thread ends with it, however far ahead it was.
        for (const int pieces : {1, 0}) {
            std::atomic<int> calls{0};
            std::size_t at = 0;
            {
                ReadAhead ahead(std::make_unique<EntryReader>(
                                    [&](std::uint8_t* to, std::size_t room) -> std::int64_t {
                                        ++calls;
                                        const std::size_t n = std::min({room, raw.size() - at, std::size_t{1000}});
                                        std::copy_n(raw.begin() + static_cast<long>(at), n, to);
                                        at += n;
                                        return static_cast<std::int64_t>(n);
                                    },
                                    text.size(), crc, b),
                                kPiece, 2);
                std::vector<std::uint8_t> room(kPiece);
                std::size_t got = 0;
                for (int i = 0; i < pieces; ++i) EXPECT_EQ(ahead.read(room.data(), room.size(), got), Status::Ok);
            }
            const int afterwards = calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(calls, afterwards);
            EXPECT_LT(at, raw.size());   // it never inflated the whole entry for nobody
        }
    }
}

// Readers ahead alive at once, more of them than the process keeps threads idle, read in turns from
// one thread a piece of each: each has a thread of its own (readers sharing one would wait forever
// on pieces never inflated), each gets its whole entry; and again, the kept threads reused.
TEST(Inflater, ReadersAheadAtOnceEachHaveAThreadOfTheirOwn) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "<v>" + std::to_string(i * 7919 % 100003) + "</v>";
    const std::vector<std::uint8_t> raw = deflated(text);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    using gvb::inflate::EntryReader;
    using gvb::inflate::ReadAhead;
    constexpr std::size_t kPiece = 1024, kReaders = 5;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<ReadAhead>> readers;
        for (std::size_t i = 0; i < kReaders; ++i) {
            auto at = std::make_shared<std::size_t>(0);
            auto source = [&raw, at](std::uint8_t* to, std::size_t room) -> std::int64_t {
                const std::size_t n = std::min({room, raw.size() - *at, std::size_t{1000}});
                std::copy_n(raw.begin() + static_cast<long>(*at), n, to);
                *at += n;
                return static_cast<std::int64_t>(n);
            };
            readers.push_back(
                std::make_unique<ReadAhead>(std::make_unique<EntryReader>(source, text.size(), crc), kPiece, 2));
            ASSERT_TRUE(readers.back()->threaded());
        }
        std::vector<std::string> out(kReaders);
        std::vector<std::uint8_t> room(kPiece);
        for (bool more = true; more;) {
            more = false;
            for (std::size_t i = 0; i < kReaders; ++i) {
                std::size_t got = 0;
                ASSERT_EQ(readers[i]->read(room.data(), room.size(), got), EntryReader::Status::Ok);
                out[i].append(reinterpret_cast<const char*>(room.data()), got);
                more = more || got > 0;
            }
        }
        for (const std::string& o : out) EXPECT_TRUE(o == text);
    }
}

}   // namespace
