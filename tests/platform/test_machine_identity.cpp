// The machine's identity on Linux, read from a fake file-system tree shaped like the kernel's.
#include "platform/base/Hashes.h"
#include "platform/base/MachineIdentity.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <fstream>

using namespace gvb;

namespace {

class FakeRoot {
public:
    FakeRoot() { EXPECT_TRUE(dir_.isValid()); }
    std::string root() const { return dir_.path().toStdString(); }
    void write(const std::string& rel, const std::string& content) {
        const std::string path = root() + "/" + rel;
        // Creates all missing parent folders first, because ofstream cannot open a file in a
        // folder that does not exist.
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before anything reads the file; binary mode writes the newlines byte for byte.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Writes only the firmware texts and the machine id; the board and processor files are left
    // for each test to add or omit.
    void firmware() {
        write("sys/class/dmi/id/bios_vendor", "American Megatrends Inc.\n");
        write("sys/class/dmi/id/bios_version", "F12\n");
        write("sys/class/dmi/id/bios_date", "03/14/2023\n");
        write("sys/class/dmi/id/product_name", "B450M DS3H\n");
        write("etc/machine-id", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    }

private:
    // QTemporaryDir removes the whole tree when the FakeRoot is destroyed, so every test starts
    // from an empty root.
    QTemporaryDir dir_;
};

// Builds one processor block in the kernel's cpuinfo layout, ending in a blank line; a null
// physical leaves out the package id line.
std::string cpuBlock(int n, const char* physical, const char* name, int family, int model, int stepping) {
    std::string b = "processor\t: " + std::to_string(n) + "\nvendor_id\t: GenuineIntel\ncpu family\t: " +
                    std::to_string(family) + "\nmodel\t\t: " + std::to_string(model) + "\nmodel name\t: " + name +
                    "\nstepping\t: " + std::to_string(stepping) + "\n";
    if (physical) b += std::string("physical id\t: ") + physical + "\n";
    return b + "flags\t\t: fpu vme de\n\n";
}

}  // namespace

TEST(MachineIdentity, HardwareTextInTheAgreedOrder) {
    FakeRoot fake;
    fake.firmware();
    fake.write("sys/class/dmi/id/board_vendor", "Gigabyte Technology Co., Ltd.\n");
    fake.write("sys/class/dmi/id/board_name", "B450M DS3H-CF\n");
    // Two packages of two logical processors each: one entry group per package, in table order.
    fake.write("proc/cpuinfo", cpuBlock(0, "0", "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz", 6, 79, 1) +
                                   cpuBlock(1, "0", "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz", 6, 79, 1) +
                                   cpuBlock(2, "1", "Intel(R) Xeon(R) CPU E5-2683 v4 @ 2.10GHz", 6, 79, 2) +
                                   cpuBlock(3, "1", "Intel(R) Xeon(R) CPU E5-2683 v4 @ 2.10GHz", 6, 79, 2));
    // The value after PID is the CPUID-style signature padded to twelve characters: family 6,
    // model 79 (0x4F) and stepping 1 pack as extended model 4, family 6, model F, stepping 1,
    // giving 406F1. The machine id is uppercased after UID:.
    EXPECT_EQ(GetInfoBiosSerials(fake.root()),
              "Vdr:American Megatrends Inc.Vrs:F12Rls:03/14/2023Sr1:B450M DS3H"
              "UID:3D1219C7C4C5404AAA1F6D2A48ADFDA4"
              "Sr2:B450M DS3H-CF"
              "PTS:Central ProcessorPFS:GenuineIntel 6PVS:Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHzPID       406F1"
              "PTS:Central ProcessorPFS:GenuineIntel 6PVS:Intel(R) Xeon(R) CPU E5-2683 v4 @ 2.10GHzPID       406F2");
}

TEST(MachineIdentity, WithoutBaseboardAndProcessorsTheTextEndsAfterTheUuid) {
    FakeRoot fake;
    fake.firmware();
    EXPECT_EQ(GetInfoBiosSerials(fake.root()),
              "Vdr:American Megatrends Inc.Vrs:F12Rls:03/14/2023Sr1:B450M DS3HUID:3D1219C7C4C5404AAA1F6D2A48ADFDA4");
    // A cpuinfo without processor blocks adds nothing either.
    fake.write("proc/cpuinfo", "\n\nHardware\t: BCM2835\n");
    const std::string text = GetInfoBiosSerials(fake.root());
    // The last 36 characters are the four-character tag plus the 32 hex digits, so nothing came
    // after the id.
    EXPECT_EQ(text.substr(text.size() - 36), "UID:3D1219C7C4C5404AAA1F6D2A48ADFDA4");
    // No firmware texts at all (a virtual machine without SMBIOS): the tags stay, empty.
    FakeRoot bare;
    // With no files the board and processor parts vanish entirely, while the firmware tags remain.
    EXPECT_EQ(GetInfoBiosSerials(bare.root()), "Vdr:Vrs:Rls:Sr1:UID:");
}

TEST(MachineIdentity, CpuInfoPackagesAndSignatures) {
    // Without package ids the machine counts as one processor; family 15 and above use the
    // extended family field.
    const auto one = parseCpuInfo(cpuBlock(0, nullptr, "A", 6, 158, 10) + cpuBlock(1, nullptr, "A", 6, 158, 10));
    ASSERT_EQ(one.size(), 1u);
    // Family 6, model 158 (0x9E) and stepping 10 (0xA) pack as extended model 9, family 6, model
    // E, stepping A, that is 0x906EA.
    EXPECT_EQ(one[0].id, 0x906EAu);
    const auto amd = parseCpuInfo("processor : 0\nvendor_id : AuthenticAMD\ncpu family : 26\nmodel : 2\n"
                                  "model name : AMD EPYC\nstepping : 1\nphysical id : 0\n");
    ASSERT_EQ(amd.size(), 1u);
    // Family 26 is above 15, so the family nibble stays F and the extended family holds 26 - 15 =
    // 11 (0xB); with model 2 and stepping 1 that gives 0xB00F21.
    EXPECT_EQ(amd[0].id, 0xB00F21u);
    EXPECT_EQ(amd[0].family, "AuthenticAMD 26");
    EXPECT_EQ(amd[0].version, "AMD EPYC");
    // Blocks not separated by blank lines, and a non-numeric model, still parse.
    const auto odd = parseCpuInfo("processor : 0\nmodel name : X\ncpu family : 6\nmodel : ?\nphysical id : 0\n"
                                  "processor : 1\nmodel name : Y\ncpu family : 6\nphysical id : 1\n");
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[1].version, "Y");
    // The unreadable model leaves the whole signature at 0.
    EXPECT_EQ(odd[0].id, 0u);
    EXPECT_TRUE(parseCpuInfo("").empty());
}

TEST(MachineIdentity, VolumeSerialIsThatOfTheFileSystemHoldingTheFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/b");
    const std::string d = dir.path().toStdString();
    const std::string digest = VolumeSerialDigest(d);
    EXPECT_EQ(digest.size(), 32u);
    // A subfolder on the same file system must give the same digest.
    EXPECT_EQ(digest, VolumeSerialDigest(d + "/a/b"));
    char text[9];
    std::snprintf(text, sizeof text, "%08X", VolumeSerial(d));
    // The digest is the hash of the serial written as eight uppercase hex digits.
    EXPECT_EQ(digest, HashStringHex(text, false));
    EXPECT_FALSE(LocalHostName().empty());
    const std::string ip = LocalIPv4();
    // Only the dotted-quad shape is checked, since the address depends on the host.
    EXPECT_EQ(std::count(ip.begin(), ip.end(), '.'), 3) << ip;
}
