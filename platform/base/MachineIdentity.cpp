/*
 * Gathers the values that identify this Linux machine from files any user can read. VolumeSerial
 * folds the statfs file-system identifier into 32 bits, falling back to the device number, and
 * VolumeSerialDigest hashes that serial's 8-digit hex text. GetInfoBiosSerials concatenates tagged
 * fields: DMI attributes, the machine-id, and one group per physical package that parseCpuInfo
 * derives from /proc/cpuinfo. Every path is resolved against a root directory. A missing file adds
 * an empty value; it never causes a failure.
 */
#include "platform/base/MachineIdentity.h"

#include "platform/base/Hashes.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace gvb {

namespace {

// Returns nullopt only when the file cannot be opened; an empty file gives "".
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A sysfs attribute: its text without the line end the kernel adds.
std::optional<std::string> readAttribute(const std::string& path) {
    // Strips every trailing CR and LF, not just one.
    auto text = readText(path);
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    return text;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The whole text must be decimal digits, so "" and "6a" give nullopt.
std::optional<unsigned> number(std::string_view s) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The identification signature of an x86 processor from its family, model and stepping.
std::uint64_t signature(unsigned family, unsigned model, unsigned stepping) {
    const unsigned baseFamily = family < 15 ? family : 15;
    const unsigned extFamily = family < 15 ? 0 : family - 15;
    return (stepping & 0xF) | ((model & 0xF) << 4) | ((baseFamily & 0xF) << 8) | (((model >> 4) & 0xF) << 16) |
           ((extFamily & 0xFF) << 20);
}

}  // namespace

// The two identifier words are combined with XOR. If that gives zero, st_dev folded to 32 bits is
// used instead. The result is 0 when both calls fail.
std::uint32_t VolumeSerial(const std::string& dir) {
    struct statfs fs{};
    if (::statfs(dir.c_str(), &fs) == 0) {
        int words[2];
        // The assertion makes sure the copy covers exactly the identifier.
        static_assert(sizeof words == sizeof fs.f_fsid);
        std::memcpy(words, &fs.f_fsid, sizeof words);
        const auto serial = static_cast<std::uint32_t>(words[0]) ^ static_cast<std::uint32_t>(words[1]);
        if (serial) return serial;
    }
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) {
        const auto dev = static_cast<std::uint64_t>(st.st_dev);
        return static_cast<std::uint32_t>(dev ^ (dev >> 32));
    }
    return 0;
}

// Nine bytes hold eight digits plus the NUL; serial 0x1A2B is written as "00001A2B" before
// hashing.
std::string VolumeSerialDigest(const std::string& dir) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", VolumeSerial(dir));
    return HashStringHex(text, false);
}

// Works in two passes. The first collects one Block per logical processor from "key: value" lines;
// a blank line or a "processor" key starts a new block, and any keeps out blocks that had no
// recognised key. The second pass turns the blocks into packages.
std::vector<CpuPackage> parseCpuInfo(std::string_view text) {
    struct Block {
        std::string vendor, family, model, stepping, name, physical;
    };
    std::vector<Block> blocks;
    Block cur;
    bool any = false;
    auto flush = [&] {
        if (any) blocks.push_back(cur);
        cur = Block{};
        any = false;
    };
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (trim(line).empty()) {
            flush();
            continue;
        }
        const auto colon = line.find(':');
        // Lines without a colon are ignored.
        if (colon == std::string_view::npos) continue;
        const auto key = trim(line.substr(0, colon));
        const auto value = std::string(trim(line.substr(colon + 1)));
        if (key == "processor") {
            // A new logical processor, also where blocks are not separated by blank lines.
            flush();
            any = true;
        } else if (key == "vendor_id") {
            cur.vendor = value, any = true;
        } else if (key == "cpu family") {
            cur.family = value, any = true;
        } else if (key == "model") {
            cur.model = value, any = true;
        } else if (key == "stepping") {
            cur.stepping = value, any = true;
        } else if (key == "model name") {
            cur.name = value, any = true;
        } else if (key == "physical id") {
            cur.physical = value, any = true;
        }
    }
    flush();

    std::vector<CpuPackage> out;
    std::vector<std::string> seen;
    bool anyPhysical = false;
    // Once any block has a physical id, blocks without one are skipped, and only the first block
    // of each id is kept.
    for (const auto& b : blocks) anyPhysical = anyPhysical || !b.physical.empty();
    for (const auto& b : blocks) {
        if (b.vendor.empty() && b.family.empty() && b.name.empty()) continue;   // not a processor block
        if (anyPhysical) {
            if (b.physical.empty()) continue;
            bool known = false;
            for (const auto& s : seen) known = known || s == b.physical;
            if (known) continue;
            seen.push_back(b.physical);
        } else if (!out.empty()) {
            break;   // no package information: the machine counts as one processor
        }
        CpuPackage p;
        // vendor_id "X" with cpu family "6" gives "X 6". Without a vendor the family text stands
        // alone.
        p.family = b.vendor.empty() ? b.family : b.vendor + " " + b.family;
        p.version = b.name;
        const auto f = number(b.family), m = number(b.model), s = number(b.stepping);
        // id stays 0 unless family, model and stepping all parse as plain numbers.
        if (f && m && s) p.id = signature(*f, *m, *s);
        out.push_back(std::move(p));
    }
    return out;
}

// An empty root becomes "/", and a trailing slash is added so the file names can be appended
// directly.
std::string GetInfoBiosSerials(const std::string& rootIn) {
    std::string root = rootIn.empty() ? "/" : rootIn;
    if (root.back() != '/') root += '/';
    const std::string dmi = root + "sys/class/dmi/id/";
    // A missing attribute yields an empty value, but its tag is still written.
    auto attr = [&](const char* name) { return readAttribute(dmi + name).value_or(std::string()); };

    std::string text;
    text += "Vdr:" + attr("bios_vendor");
    text += "Vrs:" + attr("bios_version");
    text += "Rls:" + attr("bios_date");
    text += "Sr1:" + attr("product_name");
    auto machineId = readAttribute(root + "etc/machine-id");
    // The second file is used when the first is missing or empty. The value is trimmed and
    // upper-cased.
    if (!machineId || machineId->empty()) machineId = readAttribute(root + "var/lib/dbus/machine-id");
    std::string uid(trim(machineId.value_or(std::string())));
    for (char& c : uid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text += "UID:" + uid;

    // The kernel shows the baseboard's texts only when the firmware describes a baseboard.
    auto boardName = readAttribute(dmi + "board_name");
    auto boardVendor = readAttribute(dmi + "board_vendor");
    // Sr2 is written when either board file is readable, carrying board_name or "".
    if (boardName || boardVendor) text += "Sr2:" + boardName.value_or(std::string());

    const auto cpuinfo = readText(root + "proc/cpuinfo");
    for (const auto& p : parseCpuInfo(cpuinfo.value_or(std::string()))) {
        char pid[32];
        // Id 0x906EA gives "PID       906EA"; %llX writes upper-case digits without padding.
        std::snprintf(pid, sizeof pid, "PID       %llX", static_cast<unsigned long long>(p.id));
        text += "PTS:Central Processor";
        text += "PFS:" + p.family;
        text += "PVS:" + p.version;
        text += pid;
    }
    return text;
}

std::string LocalHostName() {
    char name[256] = {};
    // The zeroed buffer and the size minus one keep a truncated name NUL-terminated. Failure gives
    // "".
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string LocalIPv4() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return "127.0.0.1";
    std::string found;
    // Takes the first match in getifaddrs order; the loop stops as soon as found is set.
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char buf[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) found = buf;
    }
    ::freeifaddrs(list);
    return found.empty() ? "127.0.0.1" : found;
}

}  // namespace gvb
