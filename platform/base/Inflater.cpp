#include "platform/base/Inflater.h"

#include "platform/base/InflaterBackends.h"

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

EntryReader::EntryReader(Source source, std::uint64_t declaredSize, std::optional<std::uint32_t> declaredCrc, Backend b)
    : source_(std::move(source)), inflater_(make(b)), declared_(declaredSize), crc_(declaredCrc) {}

EntryReader::Status EntryReader::read(std::uint8_t* out, std::size_t room, std::size_t& got) {
    got = 0;
    if (fault_ != Status::Ok) return fault_;
    // Until something comes out, the stream ends, or a fault: a call that gives nothing before the
    // end would read as the end.
    while (got == 0 && room > 0 && !finished_) {
        if (avail_ == 0 && !inputEnded_) {
            const std::int64_t raw = source_(in_.data(), in_.size());
            if (raw < 0) return fault_ = Status::ReadFailed;
            inputEnded_ = raw == 0;
            next_ = in_.data();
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

}   // namespace gvb::inflate
