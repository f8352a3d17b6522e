/*
 * Gathers machine figures through a probe and turns them into megabytes, a processor rate in MHz
 * and one line of text. The free functions take the probe and the clock as arguments and touch the
 * system only through them, while enMachineProbe asks the operating system, the processor, the
 * settings and the drawing device. GetSystemInfo runs the others in turn, so calling it also
 * writes their log lines and takes as long as the rate measurement.
 */
#include "core/engine/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/gfx/device.h"
#include "platform/sys/clock.h"

namespace {

constexpr size_t kSystemInfoMax = 254;

}  // namespace

uint64_t enMachineProbe::physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the casts below would turn into an enormous size; 0
    // stands for unknown instead.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

std::string enMachineProbe::cpuVendor() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        char vendor[13] = {};
        // Leaf 0 spreads the text over the registers in the order EBX, EDX, ECX; the thirteenth
        // byte stays zero and ends the string.
        std::memcpy(vendor, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        return vendor;
    }
#endif
    return "unknown";
}

uint64_t enMachineProbe::cycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

uint64_t enMachineProbe::videoMemoryBytes() {
    const int32_t mb = GetSettingInt("Graphix", "VideoMemory", 128);
    return mb > 0 ? static_cast<uint64_t>(mb) * 1048576u : 0;
}

std::string enMachineProbe::osText() {
    utsname name{};
    if (uname(&name) != 0) return "";
    int major = 0, minor = 0, build = 0;
    // Parts the release text lacks keep their 0: "6.1-rc2" gives 6, 1 and 0.
    std::sscanf(name.release, "%d.%d.%d", &major, &minor, &build);
    char text[256];
    std::snprintf(text, sizeof text, "%s - %d.%d:%d - %s", name.sysname, major, minor, build, name.version);
    return text;
}

std::string enMachineProbe::adapterDescription() {
    return gDevice ? gDevice->description() : std::string();
}

void enMachineProbe::desktopMode(int32_t* width, int32_t* height, int32_t* refreshRate) {
    // No window exists yet when the presets are built; the settings may name the desktop.
    *width = GetSettingInt("Graphix", "DesktopWidth", 1024);
    *height = GetSettingInt("Graphix", "DesktopHeight", 768);
    *refreshRate = 60;
}

enSystemProbe& DefaultSystemProbe() {
    static enMachineProbe probe;
    return probe;
}

int32_t MegabytesRoundedUp(uint64_t bytes) {
    // Whole kilobytes are taken first, then rounded up: 1049600 bytes are 1025 KB, and (1025 +
    // 1023) / 1024 gives 2.
    return static_cast<int32_t>(((bytes / 1024) + 1023) / 1024);
}

float MeasureCpuRate(enSystemProbe& probe, plat::Clock& clock) {
    const std::string vendor = probe.cpuVendor();
    const uint32_t before = clock.NowMs();
    uint32_t start = before;
    // Starting right on a tick keeps a partly elapsed millisecond out of the count. Both loops
    // spin, so the clock has to advance by itself.
    while ((start = clock.NowMs()) == before) {
    }
    const uint64_t first = probe.cycleCounter();
    uint32_t now = start;
    // The unsigned difference stays right even when the millisecond count wraps past zero.
    while ((now = clock.NowMs()) - start < kCpuRateMeasureMs) {
    }
    const uint64_t last = probe.cycleCounter();
    const uint32_t elapsed = now - start;
    // At least 40 ms have passed, so the divisor is not zero. 120,000,000 cycles in 40 ms are
    // 3,000,000 per ms, hence 3000 MHz.
    const float rate = static_cast<float>(static_cast<double>(last - first) / elapsed / 1000.0);
    LogNotice("Processor: %s at %.2f MHz", vendor.c_str(), rate);
    return rate;
}

uint64_t QueryVideoMemory(enSystemProbe& probe) {
    const uint64_t bytes = probe.videoMemoryBytes();
    LogNotice("Video memory amount: %d Mb", static_cast<int32_t>(bytes / 1048576));
    return bytes;
}

std::string GetSystemInfo(enSystemProbe& probe, plat::Clock& clock) {
    const std::string os = probe.osText();
    const std::string vendor = probe.cpuVendor();
    const float rate = MeasureCpuRate(probe, clock);
    const int32_t memory = MegabytesRoundedUp(probe.physicalMemoryBytes());
    const std::string adapter = probe.adapterDescription();
    const int32_t video = static_cast<int32_t>(QueryVideoMemory(probe) / 1048576);
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "{OS: %s} {CPU type: %s} {CPU rate: %.2f} {System Memory: %d} {Videocard: %s} {Video Memory: %d}",
        os.c_str(), vendor.c_str(), rate, memory, adapter.c_str(), video);
    std::string text = line;
    if (text.size() > kSystemInfoMax) text.resize(kSystemInfoMax);
    return text;
}
