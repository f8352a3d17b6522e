// A settings file as the option dialogs find it: the engine, started on the null drawing device
// and the null sound output, reads it; then every option dialog is shown on it and confirmed as a
// player would who changes nothing: the graphics options applied, the audio options left to apply
// once, the gameplay preferences, both pages of message switches and the network settings with
// OK. Every value shown and every value stored must lie within its options, whatever the file
// held (no numbers, huge ones, NaN, nothing), and a second round of the same changes nothing in
// the file: what the dialogs show is what they write.
// The dialogs are made once and shown again for every file: what a dialog builds (its windows,
// captions, option lists and the adapter's sizes) never depends on the file, and ShowStoredValues
// sets everything that does, as a new dialog sets it.
// Input: the bytes of settings.ini.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "core/files/file_system.h"
#include "core/gfx/device_install.h"
#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "core/sound/sound_install.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/dialog_settings_dialog.h"
#include "frontend/options/gamma_slider.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/net_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "frontend/options/simple_slider.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/audio/null_audio_device.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/window/null_main_window.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/ui_clock.h"
#include "ui/win.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool InSlider(int32_t v) {
    return v >= 0 && v <= XSimpleSlider::kMaximum;
}

// Every frame as long as the audio options need to apply their choices once.
class StepClock : public XUIClock {
public:
    float AppTime() override { return 0.0f; }
    float FrameTime() override { return 0.0f; }
    float FrameStep() override { return 0.31f; }
};

std::unique_ptr<plat::gfx::System> MakeNullDrawing(void*, std::string*) {
    plat::gfx::NullSystemConfig config;
    config.adapters.push_back(plat::gfx::DefaultNullAdapter());
    config.recordCalls = false;
    return std::make_unique<plat::gfx::NullSystem>(std::move(config));
}

enFont* MakeFont() {
    enFontFile file;
    file.text = true;
    file.lineHeight = 12;
    for (int32_t code = 1; code < 0x100; ++code) file.cells.push_back({code, 6, 12, 0, 0});
    auto* font = new enFont();
    font->fill(file, 256, 256);
    return font;
}

// One of each option dialog, kept between inputs.
struct OptionDialogs {
    XGraphicsSettingsDialog* graphics = nullptr;
    XAudioSettingsDialog* audio = nullptr;
    XPreferencesDialog* preferences = nullptr;
    XDialogSettingsDialog* switches[2] = {};
    XNetSettingsDialog* network = nullptr;
};

struct OptionsProgram {
    std::string path;
    std::unique_ptr<enEngine> engine;
    plat::NullMainWindow* window = nullptr;
    StepClock clock;
    OptionDialogs dialogs;
};

OptionsProgram& TheProgram() {
    static OptionsProgram* made = [] {
        auto* p = new OptionsProgram();
        const std::string root = fuzzsupport::MakeScratchFolder("options");
        std::filesystem::create_directories(root + "/data");
        p->path = root + "/settings.ini";
        std::ofstream(p->path) << "[Graphix]\nFullScreen=0\n";
        SetSettingsPath(p->path);
        ClearSettingsCache();

        gEngineFactories = enEngineFactories{};
        gEngineFactories.sleep = [](uint32_t) {};
        gEngineFactories.window = [p](plat::InputSystem& input) {
            auto window = std::make_unique<plat::NullMainWindow>(&input);
            p->window = window.get();
            return window;
        };
        gEngineFactories.fileSystem = [root] {
            return std::make_unique<enFileSystemManager>(root + "/data/*.dat", root + "/data");
        };
        SetDrawingSystemMaker(&MakeNullDrawing);
        InstallGraphicsDevice();
        XStartUpHooks hooks;
        InstallSound(hooks);
        SetSoundOutputMaker([](uint32_t) { return std::make_unique<plat::NullAudioDevice>(); });

        p->engine = std::make_unique<enEngine>();
        InstallWindowTree();
        if (p->engine->init() != 0) std::abort();
        SetScreenSize(1024, 768);
        CreateDesktop();
        gAppRootWindow = new XWin(XRect{0, 0, 1024, 768});
        gDesktop->AddChild(gAppRootWindow, false);
        for (int i = 0; i < kUIFontCount; ++i) {
            enFont* font = MakeFont();
            SetUIFont(i, font);
            font->Release();
        }
        // One stand-in picture for every window: what the dialogs store never depends on a
        // picture's state, and making thousands of them per input was a good part of the run.
        SetSpriteLoader([](const std::string&) {
            static enComplexSprite* shared = [] {
                auto* sprite = new enComplexSprite();
                sprite->width = sprite->height = 16.0f;
                return sprite;
            }();
            shared->AddRef();
            return shared;
        });
        SetUIClock(&p->clock);
        // A dialog asked for on the way (the tree-shadow tip) is answered at once.
        p->window->onPump = [](int) {
            if (auto* dialog = dynamic_cast<XDialog*>(FrontModal())) {
                dialog->result = 0;
                dialog->Close(1);
            }
        };
        p->dialogs.graphics = new XGraphicsSettingsDialog();
        p->dialogs.audio = new XAudioSettingsDialog();
        p->dialogs.preferences = new XPreferencesDialog();
        p->dialogs.switches[0] = new XDialogSettingsDialog(1);
        p->dialogs.switches[1] = new XDialogSettingsDialog(2);
        p->dialogs.network = new XNetSettingsDialog();
        return p;
    }();
    return *made;
}

// A radio group always shows one of its options, whatever the file held.
void CheckAnOptionShown(const XSimpleSelectBox* group) {
    Check(group->GetChecked() != nullptr);
}

// Shows each option dialog on what the file holds, as a new one shows it, and confirms it
// unchanged.
void OpenAndConfirmEveryDialog(const OptionDialogs& d) {
    XGraphicsSettingsDialog* graphics = d.graphics;
    graphics->OnScreenResize();
    graphics->ShowStoredValues();
    Check(InSlider(graphics->GetGamma()->GetValue()));
    for (int32_t group = 0; group < XGraphicsSettingsDialog::kGroupCount; ++group)
        CheckAnOptionShown(graphics->GetGroup(group));
    graphics->Apply();

    XAudioSettingsDialog::accumulated = 0.0f;
    XAudioSettingsDialog* audio = d.audio;
    audio->OnScreenResize();
    audio->ShowStoredValues();
    CheckAnOptionShown(audio->GetQuality());
    CheckAnOptionShown(audio->GetHardware());
    for (const XSimpleSlider* slider : {audio->GetMusic(), audio->GetEffects(), audio->GetInterface()})
        Check(InSlider(slider->GetValue()));
    audio->Tick();

    d.preferences->OnScreenResize();
    d.preferences->ShowStoredValues();
    d.preferences->Apply();
    for (XDialogSettingsDialog* switches : d.switches) {
        switches->OnScreenResize();
        switches->ShowStoredValues();
        switches->Apply();
    }
    d.network->OnScreenResize();
    d.network->ShowStoredValues();
    d.network->Apply();
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> options) {
    for (int32_t o : options)
        if (value == o) return true;
    return false;
}

void CheckStored() {
    ClearSettingsCache();
    const float gamma = GetSettingFloat("Graphix", "Gamma", -1.0f);
    Check(gamma >= 0.5f && gamma <= 1.5f);
    const float cap = GetSettingFloat("Graphix", "PSCap", -1.0f);
    Check(cap >= 0.1f - 1e-6f && cap <= 1.0f + 1e-6f);
    Check(IsOneOf(GetSettingInt("Graphix", "TexturesResolution", 0), {1, 2, 4}));
    const int32_t level = GetSettingInt("Graphix", "ShadowsLevel", -1);
    Check(level >= 0 && level <= 4);
    Check(GetSettingInt("Graphix", "DrawShadows", -1) == (level == 4 ? 0 : 1));
    for (const char* key : {"FullScreen", "vSync", "SoftwareCursor", "WaterShading", "FixedCamera",
                            "HitPointsByNumbers", "3DHitPoints"})
        Check(IsOneOf(GetSettingInt("Graphix", key, -1), {0, 1}));
    for (const char* key : {"MusicVolume", "FXVolume", "GUIVolume"}) {
        const float volume = GetSettingFloat("Sound", key, -1.0f);
        Check(!std::isnan(volume) && volume >= 0.0f && volume <= 1.0f);
    }
    Check(IsOneOf(GetSettingInt("Sound", "Quality", 0), {22050, 11025}));
    Check(IsOneOf(GetSettingInt("Sound", "UseHardware", -1), {0, 1}));
    for (const char* key : {"ShowUnitInfo", "ImplicitUndo", "AIPlayUntilTheEnd", "PlayAllAITurn", "AIPlayExtendedSet"})
        Check(IsOneOf(GetSettingInt("Misc", key, -1), {0, 1}));
    Check(IsOneOf(GetSettingInt("Graphix", "solidTrees", -1), {0, 1}));
    Check(IsOneOf(GetSettingInt("dialogs", "ShowTextTips", -1), {0, 1}));
    for (int32_t page : {1, 2})
        for (const XDialogSwitch& entry : XDialogSettingsDialog::Switches(page))
            Check(IsOneOf(GetSettingInt("dialogs", entry.key, -1), {0, 1}));
    for (const char* key : {"ShowIngameChat", "ShowJoinedMessages", "GetPlayersList", "ConnectToServer",
                            "ShowConnectionInfo"})
        Check(IsOneOf(GetSettingInt("network", key, -1), {0, 1}));
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OptionsProgram& p = TheProgram();
    if (FILE* f = std::fopen(p.path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ClearSettingsCache();
    p.engine->loadSettings();

    OpenAndConfirmEveryDialog(p.dialogs);
    CheckStored();
    const std::string once = FileBytes(p.path);

    // Read again, as the next start does: the dialogs show what they wrote and write it again.
    ClearSettingsCache();
    p.engine->loadSettings();
    OpenAndConfirmEveryDialog(p.dialogs);
    Check(FileBytes(p.path) == once);
    return 0;
}
