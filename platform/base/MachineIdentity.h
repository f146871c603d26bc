#pragma once
// What identifies the machine the console runs on (Linux): the serial of the file system that holds
// the working directory, the hardware text built from the firmware (SMBIOS) texts the kernel shows
// under /sys/class/dmi/id and from /proc/cpuinfo, the local host name and IPv4 address.
//
// The identity must be the same whoever runs the console, so only files every user can read are
// used; where the kernel shows a value to root only, a stable readable value stands in for it:
//   - system serial number ("Sr1:")  -> product_name
//   - system UUID ("UID:")           -> /etc/machine-id (or /var/lib/dbus/machine-id), upper-cased
//   - baseboard serial ("Sr2:")      -> board_name
//   - processor serial ("Sr3:")      -> left out: the kernel shows no processor serial, and the
//                                       SMBIOS version that gates it is readable by root only.
// Processors are the physical packages of /proc/cpuinfo ("physical id"; one when it is absent):
// type "Central Processor", family "<vendor_id> <cpu family>", version the model name, and the
// identifier "PID" + seven blanks + the processor signature (stepping, model and family packed as
// the processor's identification register holds them) in upper-case hexadecimal. The feature half
// of the identifier is left zero, because the kernel's list of flags changes with its version and
// boot options and the identity must not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gvb {

// The 32-bit serial of the file system holding dir: the two words of its statfs identifier
// combined (ext4 and btrfs derive it from the file system's UUID), else its device number.
std::uint32_t VolumeSerial(const std::string& dir);
// MD5 hex of that serial written as 8 upper-case hexadecimal digits.
std::string VolumeSerialDigest(const std::string& dir = ".");

struct CpuPackage {
    std::string family;    // "<vendor_id> <cpu family>"
    std::string version;   // model name
    std::uint64_t id = 0;  // processor signature
};
// The physical processors listed in a /proc/cpuinfo text, in order of first appearance.
std::vector<CpuPackage> parseCpuInfo(std::string_view text);

// The hardware text; root is the file-system root that holds sys/, proc/ and etc/ (tests pass a
// fake tree).
std::string GetInfoBiosSerials(const std::string& root = "/");

std::string LocalHostName();
// The first IPv4 address of an interface that is up and not the loopback; "127.0.0.1" when none.
std::string LocalIPv4();

}  // namespace gvb
