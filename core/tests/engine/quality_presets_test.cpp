// The engine settings record read from and written to settings.ini, the quality presets and the
// first-start detection over a stand-in machine.
#include <gtest/gtest.h>

#include <fstream>

#include "core/engine/engine.h"
#include "core/engine/engine_settings.h"
#include "core/engine/quality_presets.h"
#include "core/base/user_data/settings.h"
#include "core/sound/sound_volumes.h"
#include "core/engine/system_info.h"
#include "core/tests/support/log_capture.h"
#include "platform/sys/clock.h"

namespace {

// A clock that moves on by one millisecond each time it is read, so the rate measurement's
// busy wait ends after kCpuRateMeasureMs reads without real waiting.
class SteppingClock : public plat::Clock {
public:
    // The first read gives 5000 and leaves 5001 behind, so the elapsed time is simply the number
    // of reads in between.
    uint32_t NowMs() override { return now_++; }

private:
    uint32_t now_ = 5000;
};

// Stands in for the hardware probe with answers that a test sets through the public fields. Left
// alone it reports 1024 MB of memory and 128 MB of video memory. The processor rate has to be
// given through setRate, because the counter stands still while cyclesPerRead is zero.
class FakeMachine : public enSystemProbe {
public:
    uint64_t memory = 1024ull << 20;
    uint64_t video = 128ull << 20;
    uint64_t cyclesPerRead = 0;  // set from the wanted rate
    uint64_t cycles = 0;
    uint64_t physicalMemoryBytes() override { return memory; }
    std::string cpuVendor() override { return "GenuineTest1"; }
    // Hands out the count before the step is added, so two successive reads differ by exactly
    // cyclesPerRead. The counter moves per read and not with the clock, so an extra read inside
    // the measurement would raise the computed rate.
    uint64_t cycleCounter() override {
        const uint64_t now = cycles;
        cycles += cyclesPerRead;
        return now;
    }
    uint64_t videoMemoryBytes() override { return video; }
    std::string osText() override { return "TestOS - 1.2:3 - sp"; }
    std::string adapterDescription() override { return "Test adapter"; }
    void desktopMode(int32_t* w, int32_t* h, int32_t* r) override {
        *w = 1600;
        *h = 1200;
        *r = 75;
    }
    // Two reads of the counter kCpuRateMeasureMs apart make rate MHz.
    void setRate(float mhz) {
        cycles = 0;
        // One MHz is 1000 cycles per millisecond. At 2000 MHz that makes 2,000,000 cycles for each
        // millisecond of the measuring time, and a single read adds the whole amount.
        cyclesPerRead = static_cast<uint64_t>(mhz * 1000.0f * kCpuRateMeasureMs);
    }
};

// Gives each test a settings.ini of its own in a temporary folder. The settings path, the cache of
// read values and the engine factories are global, so SetUp replaces or clears them and TearDown
// puts the saved ones back.
class SettingsRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSettingsPath();
        SetSettingsPath(dir / "settings.ini");
        // Values cached under the former path could otherwise answer reads meant for the temporary
        // file.
        ClearSettingsCache();
        savedFactories_ = gEngineFactories;
        gEngineFactories = enEngineFactories{};
    }
    void TearDown() override {
        // Hooks installed by the tests capture the fixture or locals of a test body, so they must
        // not stay in the global once the test is over.
        gEngineFactories = savedFactories_;
        ClearSettingsCache();
        SetSettingsPath(saved_);
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of its statement,
    // so the text is written out before the cache is dropped and the next read goes to the file.
    void Write(const std::string& text) {
        std::ofstream(dir / "settings.ini", std::ios::trunc) << text;
        ClearSettingsCache();
    }
    // Reads the file itself, past the settings cache, to check which keys were written at all.
    std::string FileText() {
        std::ifstream in(dir / "settings.ini");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before log, whose initialiser uses it; members are built in order of declaration.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    FakeMachine machine;
    SteppingClock clock;
    std::string saved_;
    enEngineFactories savedFactories_;
};

TEST_F(SettingsRecordTest, KeysAreReadWithTheirDefaultsAndClamps) {
    // A shadows level outside the range becomes 4 from either side, so -1 is not moved to the
    // nearer end: 7 and -1 both read as 4, 2 is kept and a missing key gives 0.
    const struct {
        const char* text;
        int32_t shadowsLevel;
    } cases[] = {{"ShadowsLevel=7", 4}, {"ShadowsLevel=-1", 4}, {"ShadowsLevel=2", 2}, {"", 0}};
    for (const auto& c : cases) {
        // AutoDetectSettings=0 makes the keys count instead of a measurement of the machine, and
        // ReadEngineSettings returns false for that.
        Write(std::string("[Graphix]\nAutoDetectSettings=0\n") + c.text + "\n");
        enEngineSettings s;
        EXPECT_FALSE(ReadEngineSettings(s));
        EXPECT_EQ(s.shadowsLevel, c.shadowsLevel) << c.text;
    }
    Write(
        "[Graphix]\nAutoDetectSettings=0\nUnitsShading=5\nPSCap=0.25\ndrawUnitsOverTrees=1\n"
        "[Sound]\nFXVolume=0.5\nUseHardware=1\n");
    enEngineSettings s;
    ReadEngineSettings(s);
    EXPECT_EQ(s.unitsShading, 1);
    EXPECT_EQ(s.texturesColorDepth, 16);
    EXPECT_EQ(s.colorDepth, 32);
    // Reading a record has a side effect: PSCap also lands in this global.
    EXPECT_FLOAT_EQ(gPSCap, 0.25f);
    // Key and field have opposite senses, so drawUnitsOverTrees=1 makes unitsUnderTrees false.
    EXPECT_FALSE(s.unitsUnderTrees);
    // Attenuations are derived from the volumes during the read: FXVolume=0.5 gives -865, and the
    // default used for the missing GUIVolume gives 0.
    EXPECT_EQ(s.effectsAttenuation, -865);
    EXPECT_EQ(s.interfaceAttenuation, 0);
    EXPECT_TRUE(s.hardwareSound);
    EXPECT_EQ(s.soundQuality, 22050);
}

// The settings file is anyone's to edit: numbers the engine computes ramps, particle counts and
// attenuations from are read within their ranges.
TEST_F(SettingsRecordTest, HostileNumbersAreReadWithinTheirRanges) {
    // A value that is not a number is replaced by a fixed one for its key, for example 0.4 for
    // music and 0.6 for effects. Other values are moved to the nearer end of the range: Gamma=0
    // becomes 0.5 and Gamma=9 becomes 1.5, while the cap and the volumes are kept between 0 and 1.
    // FXVolume=1e39 is too large for a float and must still come out as 1.
    const struct {
        const char* text;
        float gamma, psCap, music, effects, interface;
    } cases[] = {
        {"[Graphix]\nGamma=nan\nPSCap=nan\n[Sound]\nMusicVolume=nan\nFXVolume=nan\nGUIVolume=nan", 1.0f, 1.0f,
         0.4f, 0.6f, 1.0f},
        {"[Graphix]\nGamma=0\nPSCap=-inf\n[Sound]\nMusicVolume=-0.5\nFXVolume=1e39\nGUIVolume=inf", 0.5f, 0.0f,
         0.0f, 1.0f, 1.0f},
        {"[Graphix]\nGamma=9\nPSCap=7\n[Sound]\nMusicVolume=2\nFXVolume=-inf\nGUIVolume=-1", 1.5f, 1.0f, 1.0f,
         0.0f, 0.0f},
        {"[Graphix]\nGamma=1.25\nPSCap=0.3\n[Sound]\nMusicVolume=0.29\nFXVolume=0\nGUIVolume=1", 1.25f, 0.3f,
         0.29f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        Write(std::string(c.text) + "\n");
        enEngineSettings s;
        ReadEngineSettings(s);
        EXPECT_FLOAT_EQ(s.gamma, c.gamma) << c.text;
        EXPECT_FLOAT_EQ(s.psCap, c.psCap) << c.text;
        EXPECT_FLOAT_EQ(gPSCap, c.psCap) << c.text;
        EXPECT_FLOAT_EQ(s.musicVolume, c.music) << c.text;
        EXPECT_FLOAT_EQ(s.effectsVolume, c.effects) << c.text;
        EXPECT_FLOAT_EQ(s.interfaceVolume, c.interface) << c.text;
    }
}

// The record asks for a texture depth of 16, yet 32 is what reaches the file. The music volume and
// sound quality are not set here, so the values found for them are the defaults of a fresh record.
TEST_F(SettingsRecordTest, SavingWritesTheKeysWithColourDepth32) {
    Write("");
    enEngineSettings s;
    s.texturesColorDepth = 16;
    s.threeDHitPoints = 1;
    s.psCap = 0.5f;
    SaveEngineSettings(s);
    // Without this the reads below could be answered from memory and would not show that the
    // values reached the file.
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "TexturesColorDepth", 0), 32);
    EXPECT_EQ(GetSettingInt("Graphix", "3DHitPoints", 0), 1);
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "PSCap", 0), 0.5f);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "MusicVolume", 0), 0.4f);
    EXPECT_EQ(GetSettingInt("Sound", "Quality", 0), 22050);
    EXPECT_EQ(FileText().find("UnitsShading"), std::string::npos);
}

// The first record grows the size from 1024x768 to 1280x1024, so its rate of 100 is dropped for
// 60. The second shrinks it to 800x600, and its 75 is taken over. The shadows level 9 is brought
// to 4 on the way. The merge returns false the first time, although the size changes, and true the
// second time, when texturesResolution is set to 2.
TEST_F(SettingsRecordTest, AVideoModeRecordSetsRefresh60OnlyWhenTheSizeGrows) {
    enEngineSettings current;
    current.width = 1024;
    current.height = 768;
    current.refreshRate = 85;
    enEngineSettings record = current;
    record.width = 1280;
    record.height = 1024;
    record.refreshRate = 100;
    record.shadowsLevel = 9;
    EXPECT_FALSE(MergeVideoModeRecord(current, record));
    EXPECT_EQ(current.refreshRate, 60);
    EXPECT_EQ(current.shadowsLevel, 4);
    EXPECT_EQ(current.threeDHitPoints, 1);

    record.width = 800;
    record.height = 600;
    record.refreshRate = 75;
    record.texturesResolution = 2;
    EXPECT_TRUE(MergeVideoModeRecord(current, record));
    EXPECT_EQ(current.refreshRate, 75);
    EXPECT_EQ(current.width, 800);
}

TEST(QualityPresets, PresetsDifferWhereTheTableSays) {
    enEngineSettings p[3];
    BuildQualityPresets(p, 1600, 1200, 75);
    // Rows follow the array: LOW, MEDIUM, HIGH. LOW stays at a width of 1024, while the other two
    // take the 1600 of the desktop passed in above.
    const struct {
        float psCap;
        int32_t shadows, level, resolution, width;
        bool trees;
    } rows[3] = {{0.1f, 0, 4, 4, 1024, false}, {0.5f, 1, 3, 2, 1600, false}, {1.0f, 1, 1, 1, 1600, true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p[i].psCap, rows[i].psCap);
        EXPECT_EQ(p[i].drawShadows, rows[i].shadows);
        EXPECT_EQ(p[i].shadowsLevel, rows[i].level);
        EXPECT_EQ(p[i].texturesResolution, rows[i].resolution);
        EXPECT_EQ(p[i].width, rows[i].width);
        EXPECT_EQ(p[i].treesShadows, rows[i].trees);
        EXPECT_FALSE(p[i].unitsUnderTrees);
        EXPECT_EQ(p[i].texturesColorDepth, 32);
        EXPECT_EQ(p[i].soundQuality, 22050);
        EXPECT_EQ(p[i].refreshRate, 75);
        EXPECT_TRUE(p[i].fullScreen);
        EXPECT_EQ(p[i].vSync, 0);
        EXPECT_FLOAT_EQ(p[i].effectsVolume, 0.4f);
        EXPECT_FLOAT_EQ(p[i].interfaceVolume, 0.5f);
        // Volume and attenuation are stored side by side, so changing a preset's volume means
        // changing both.
        EXPECT_EQ(p[i].interfaceAttenuation, VolumeToAttenuation(0.5f));
    }
}

TEST(QualityPresets, TheMachineChoosesThePreset) {
    const uint64_t mb = 1ull << 20;
    // With 111 MB of video memory even 100 MB of memory and 500 MHz give HIGH. Below that, memory
    // and rate count too: at 100 MB of video memory, 259 MB of memory or 999 MHz gives LOW, and
    // 399 MB or 1499 MHz gives MEDIUM. Little video memory lowers a strong machine in the same
    // way, to MEDIUM at 64 MB and LOW at 32 MB.
    const struct {
        uint64_t memory;
        float rate;
        uint64_t video;
        enQualityPreset preset;
    } cases[] = {
        {1024 * mb, 2000, 128 * mb, kQualityHigh},   {1024 * mb, 2000, 64 * mb, kQualityMedium},
        {1024 * mb, 2000, 32 * mb, kQualityLow},     {259 * mb, 2000, 100 * mb, kQualityLow},
        {399 * mb, 2000, 100 * mb, kQualityMedium},  {1024 * mb, 999, 100 * mb, kQualityLow},
        {1024 * mb, 1499, 100 * mb, kQualityMedium}, {100 * mb, 500, 111 * mb, kQualityHigh},
        {1024 * mb, 1500, 70 * mb, kQualityHigh},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseQualityPreset(c.memory, c.rate, c.video), c.preset)
            << c.memory / mb << " MB, " << c.rate << " MHz, " << c.video / mb << " MB video";
}

TEST_F(SettingsRecordTest, RateIsMeasuredOnTheInjectedClock) {
    machine.setRate(1800.0f);
    EXPECT_NEAR(MeasureCpuRate(machine, clock), 1800.0f, 1.0f);
    // The log line fixes the rate to two decimals, which is stricter than the tolerance of 1 MHz
    // above.
    EXPECT_EQ(log.Count("Processor: GenuineTest1 at 1800.00 MHz"), 1);
}

// The file has no AutoDetectSettings key, so the first read runs the detection, and its result
// wins over the keys present: 2000 MHz with 64 MB of video memory gives MEDIUM and level 3. The
// detection leaves AutoDetectSettings at 0, so the second read takes the keys, where ShadowsLevel
// is still 2.
TEST_F(SettingsRecordTest, FirstStartDetectsThenTheSecondStartReadsTheKeys) {
    Write("[Graphix]\nFullScreen=0\nShadowsLevel=2\n");
    gEngineFactories.autoDetectQuality = [this](enEngineSettings& r) {
        AutoDetectQuality(r, machine, clock);
    };
    machine.setRate(2000.0f);
    machine.video = 64ull << 20;
    enEngineSettings first;
    EXPECT_TRUE(ReadEngineSettings(first));
    EXPECT_EQ(first.shadowsLevel, 3);  // MEDIUM, not the file's key
    EXPECT_TRUE(first.fullScreen);
    EXPECT_EQ(GetSettingInt("Graphix", "AutoDetectSettings", 1), 0);
    EXPECT_EQ(GetSettingInt("misc", "ShowIntro", -1), 1);
    EXPECT_EQ(log.Count("MEDIUM performance profile selected"), 1);
    EXPECT_EQ(log.Count("Physical memory amount: 1024 Mb"), 1);
    EXPECT_EQ(log.Count("Video memory amount: 64 Mb"), 1);

    enEngineSettings second;
    EXPECT_FALSE(ReadEngineSettings(second));
    EXPECT_EQ(second.shadowsLevel, 2);
    EXPECT_FALSE(second.fullScreen);
}

// Calls the detection directly, without ReadEngineSettings. Besides filling the record it stores
// ShowIntro and treesShadows as settings, which is what the lookups below see.
TEST_F(SettingsRecordTest, LowPresetTurnsTheIntroOff) {
    Write("");
    machine.setRate(800.0f);
    machine.video = 32ull << 20;
    enEngineSettings record;
    EXPECT_EQ(AutoDetectQuality(record, machine, clock), kQualityLow);
    EXPECT_EQ(record.width, 1024);
    EXPECT_EQ(GetSettingInt("misc", "ShowIntro", -1), 0);
    EXPECT_EQ(GetSettingInt("Graphix", "treesShadows", -1), 0);
    EXPECT_EQ(log.Count("LOW performance profile selected"), 1);
}

TEST_F(SettingsRecordTest, SystemInfoLineIsCutTo254Characters) {
    machine.setRate(2000.0f);
    const std::string line = GetSystemInfo(machine, clock);
    EXPECT_EQ(line,
              "{OS: TestOS - 1.2:3 - sp} {CPU type: GenuineTest1} {CPU rate: 2000.00} {System Memory: 1024} "
              "{Videocard: Test adapter} {Video Memory: 128}");
    // The 400 characters of this system name exceed the limit alone, so the size must be exactly
    // 254.
    struct LongOs : FakeMachine {
        std::string osText() override { return std::string(400, 'x'); }
    } longOs;
    longOs.setRate(2000.0f);
    EXPECT_EQ(GetSystemInfo(longOs, clock).size(), 254u);
    // The step to the next megabyte comes at 1024 bytes: 1023 bytes count as none and 1024 as one,
    // while an exact 1024 MB stays 1024.
    EXPECT_EQ(MegabytesRoundedUp(1024), 1);
    EXPECT_EQ(MegabytesRoundedUp(1023), 0);
    EXPECT_EQ(MegabytesRoundedUp(1024ull << 20), 1024);
}

}  // namespace

namespace {

// The match has to ignore case and look for the full driver name. A hardware renderer may mention
// LLVM in its own name, as the AMD entry does, so "llvm" alone must not count.
TEST(QualityPresets, SoftwareRasterizersAreKnownByTheirRendererName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa LLVMPIPE", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
        {"llvm", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// A software rasteriser ignores the video memory (plenty by the setting, none by the driver) and
// never rises above its preset; a weak machine stays lower; a hardware renderer keeps the choice.
TEST(QualityPresets, TheRendererBoundsThePresetOfASoftwareRasterizer) {
    // 16384 MB is 2 to the power of 34 bytes, so the unit has to be 64 bits wide.
    const uint64_t mb = 1ull << 20;
    const char* const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const char* const hardware = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    // The rows with 200 MB of memory show the difference: on hardware the 128 MB of video memory
    // carry the machine to HIGH, while llvmpipe leaves them out and the small memory gives LOW.
    // Taking std::min of two presets relies on the enumeration rising from LOW to HIGH.
    const struct {
        uint64_t memory;
        float rate;
        uint64_t video;
        const char* renderer;
        enQualityPreset preset;
    } cases[] = {
        {16384 * mb, 3000, 128 * mb, llvmpipe, kSoftwareRasterizerPreset},
        {16384 * mb, 3000, 0, llvmpipe, kSoftwareRasterizerPreset},
        {16384 * mb, 1200, 128 * mb, llvmpipe, std::min(kQualityMedium, kSoftwareRasterizerPreset)},
        {200 * mb, 3000, 128 * mb, llvmpipe, kQualityLow},
        {16384 * mb, 900, 128 * mb, llvmpipe, kQualityLow},
        {16384 * mb, 3000, 128 * mb, hardware, kQualityHigh},
        {16384 * mb, 3000, 64 * mb, hardware, kQualityMedium},
        {200 * mb, 3000, 128 * mb, hardware, kQualityHigh},
    };
    for (const auto& c : cases) {
        enQualityDetection measured{c.memory, c.rate, c.video, ChooseQualityPreset(c.memory, c.rate, c.video)};
        EXPECT_EQ(ChooseQualityPresetForRenderer(measured, c.renderer), c.preset)
            << c.memory / mb << " MB, " << c.rate << " MHz, " << c.video / mb << " MB video, " << c.renderer;
    }
}

TEST_F(SettingsRecordTest, ADetectedPresetIsReplacedOnASoftwareRasterizer) {
    Write("[Graphix]\nDrawHitpoints=0\n");
    machine.setRate(3000.0f);
    enEngineSettings record;
    enQualityDetection measured;
    // The fourth argument hands the measured figures out, so that the preset can be fitted later,
    // once the renderer's name is known, without measuring again.
    gEngineFactories.autoDetectQuality = [&](enEngineSettings& r) { AutoDetectQuality(r, machine, clock, &measured); };
    ASSERT_TRUE(ReadEngineSettings(record));
    ASSERT_EQ(measured.preset, kQualityHigh);
    EXPECT_FLOAT_EQ(measured.rateMHz, 3000.0f);
    EXPECT_EQ(measured.videoMemoryBytes, 128ull << 20);
    EXPECT_EQ(GetSettingInt("misc", "ShowIntro", -1), 1);
    EXPECT_EQ(GetSettingInt("Graphix", "treesShadows", -1), 1);

    // Works on a copy, so that the software case below still starts from the detected record.
    enEngineSettings hardware = record;
    EXPECT_EQ(FitQualityToRenderer(hardware, measured, "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"), kQualityHigh);
    EXPECT_EQ(hardware.texturesResolution, record.texturesResolution);
    EXPECT_EQ(log.Count("for the software rasterizer"), 0);

    // Fitting must redo what the detection did: the preset's fields in the record, the global
    // gPSCap and the two stored settings. DrawHitpoints came from the file and has to survive. The
    // expectations are derived from the fitted preset, so they follow kSoftwareRasterizerPreset if
    // it changes.
    const enQualityPreset fitted = FitQualityToRenderer(record, measured, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(fitted, kSoftwareRasterizerPreset);
    const enEngineSettings& preset = gQualityPresets[fitted];
    EXPECT_EQ(record.texturesResolution, preset.texturesResolution);
    EXPECT_EQ(record.drawShadows, preset.drawShadows);
    EXPECT_EQ(record.shadowsLevel, preset.shadowsLevel);
    EXPECT_EQ(record.width, preset.width);
    EXPECT_EQ(record.treesShadows, preset.treesShadows);
    EXPECT_FLOAT_EQ(gPSCap, preset.psCap);
    EXPECT_EQ(record.drawHitpoints, 0) << "the key read with the detection stays";
    EXPECT_EQ(GetSettingInt("misc", "ShowIntro", -1), fitted == kQualityLow ? 0 : 1);
    EXPECT_EQ(GetSettingInt("Graphix", "treesShadows", -1), preset.treesShadows ? 1 : 0);
    static const char* const kNames[3] = {"LOW", "MEDIUM", "HIGH"};
    EXPECT_EQ(log.Count(std::string(kNames[fitted]) +
                        " performance profile selected for the software rasterizer \"llvmpipe (LLVM 15.0.6, 256 bits)\""),
              1);
}

}  // namespace
