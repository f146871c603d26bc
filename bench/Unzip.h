#pragma once
// The floor of the workbook benchmarks: a part of a zip archive unzipped and nothing else, its raw
// bytes read through libzip and inflated by the same entry reader the workbook reader uses
// (platform/base/Inflater.h), so that reader and floor differ only by the reading itself.
#include "platform/base/Inflater.h"

#include <zip.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gvb::bench {

// The inflated size of `part` (0 when the archive has no such part or it is damaged). `buf` is the
// room inflated into, reused from call to call.
inline std::uint64_t unzipPart(zip_t* z, const char* part, std::vector<std::uint8_t>& buf) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, part, 0, &st) != 0) return 0;
    const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE;
    zip_file_t* f = zip_fopen(z, part, deflated ? ZIP_FL_COMPRESSED : 0);
    if (!f) return 0;
    if (buf.size() < 256 * 1024) buf.resize(256 * 1024);
    std::uint64_t n = 0;
    zip_int64_t got;
    if (!deflated) {
        while ((got = zip_fread(f, buf.data(), buf.size())) > 0) n += static_cast<std::uint64_t>(got);
    } else {
        // The reader's own entry reader: the same refill loop and the same checks at the part's end.
        auto source = [f](std::uint8_t* to, std::size_t room) { return zip_fread(f, to, room); };
        std::optional<std::uint32_t> crc;
        if (st.valid & ZIP_STAT_CRC) crc = st.crc;
        gvb::inflate::EntryReader in(source, st.size, crc);
        std::size_t inflated = 0;
        gvb::inflate::EntryReader::Status r;
        while ((r = in.read(buf.data(), buf.size(), inflated)) == gvb::inflate::EntryReader::Status::Ok && inflated > 0)
            n += inflated;
        if (r != gvb::inflate::EntryReader::Status::Ok) n = 0;
    }
    zip_fclose(f);
    return n;
}

}   // namespace gvb::bench
