#pragma once
// What the engine measures of the machine for its quality presets and for the one-line system
// description sent with an account request: physical memory, processor vendor and rate, video
// memory, the operating system and the display adapter. The machine is reached through a probe,
// so that tests can stand in for it.
#include <cstdint>
#include <string>

namespace plat {
class Clock;
}

class enSystemProbe {
public:
    virtual ~enSystemProbe() = default;
    virtual uint64_t physicalMemoryBytes() = 0;
    // The processor's 12-character vendor text.
    virtual std::string cpuVendor() = 0;
    // The processor's cycle counter (any steadily rising count works; its rate is measured).
    virtual uint64_t cycleCounter() = 0;
    // Bytes of video memory: Graphix "VideoMemory" in megabytes (default 128), since the drawing
    // layer does not tell.
    virtual uint64_t videoMemoryBytes() = 0;
    // "name - major.minor:build - release" of the operating system.
    virtual std::string osText() = 0;
    // The display adapter's description (the device's, when one exists).
    virtual std::string adapterDescription() = 0;
    // The desktop's current display mode.
    virtual void desktopMode(int32_t* width, int32_t* height, int32_t* refreshRate) = 0;
};

// The machine itself: the system's memory and release, the processor's vendor text and cycle counter,
// the settings and the drawing layer.
class enMachineProbe final : public enSystemProbe {
public:
    uint64_t physicalMemoryBytes() override;
    std::string cpuVendor() override;
    uint64_t cycleCounter() override;
    uint64_t videoMemoryBytes() override;
    std::string osText() override;
    std::string adapterDescription() override;
    void desktopMode(int32_t* width, int32_t* height, int32_t* refreshRate) override;
};

// The one machine probe of the program.
enSystemProbe& DefaultSystemProbe();

// Megabytes rounded up as the log and the description show them: ((bytes / 1024) + 1023) / 1024.
int32_t MegabytesRoundedUp(uint64_t bytes);

// How long the rate is measured. The cycle counter runs at a steady rate and both ends of the wait
// fall on changes of the clock, so a few dozen milliseconds tell the rate to a thousandth: the
// two seconds of a busy wait the measurement once took were most of a first start's time, for a
// figure that only chooses a quality preset.
constexpr uint32_t kCpuRateMeasureMs = 40;

// Waits for the next change of the clock, counts cycles until kCpuRateMeasureMs of the clock have
// passed and returns cycles / elapsed ms / 1000 (MHz). Logs "Processor: %s at %.2f MHz".
float MeasureCpuRate(enSystemProbe& probe, plat::Clock& clock);
// The video memory in bytes; logs "Video memory amount: %d Mb".
uint64_t QueryVideoMemory(enSystemProbe& probe);
// "{OS: %s} {CPU type: %s} {CPU rate: %.2f} {System Memory: %d} {Videocard: %s} {Video Memory: %d}",
// cut to 254 characters.
std::string GetSystemInfo(enSystemProbe& probe, plat::Clock& clock);
