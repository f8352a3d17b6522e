#pragma once
// The whole program running the sample hot-seat game, for the frame benchmark: brought up in the
// order of the program's start-up (installs, static set-up, engine, desktop, root window and
// console) in the built game folder with a scratch user folder, the main menu handed over to the
// hot-seat game as the scenario choice starts it, and every unit type of both sides set up
// through the game's own setup command. Frame() is one pass of the engine's main loop; Stop()
// takes everything down in the start-up's order. Sound stays off: the frame is the subject.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/static_init.h"
#include "core/base/texts/country_names_file.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/engine.h"
#include "core/engine/quality_presets.h"
#include "core/engine/start_up.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/render/profiler.h"
#include "core/render/renderer_install.h"
#include "core/tests/support/png_picture.h"
#include "effects/effects_install.h"
#include "frontend/front_end_install.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/ingame_install.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/x3d_viewport.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_store.h"
#include "platform/gfx/null_gfx_device.h"
#include "scene/scene_install.h"
#include "script/host/engine_script_host.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace qrvbench {

// Answers every dialog that waits for the player (the hot-seat turn's notice, tips) the frame it
// shows, as a player pressing Enter would; it ticks inside modal loops too, as every window does.
class DialogAnswerer : public XWin {
public:
    void Tick() override {
        if (XWin* front = FrontModal()) {
            ++answered;
            front->Close(1);
        }
    }
    int64_t answered = 0;
};

class IngameProgram {
public:
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;
    // The window's size and a quality preset (0 LOW, 1 MEDIUM, 2 HIGH; -1 the settings' own
    // defaults) whose drawing settings the program starts with; set before Start.
    int32_t width = kWidth;
    int32_t height = kHeight;
    int32_t preset = -1;
    // The aircraft movement class: planes stand in capitals and carriers, not on hexes.
    static constexpr int32_t kAircraftClass = 4;
    static constexpr int32_t kSettleFrameLimit = 5000;

    // False with the reason when the game folder is missing or the game does not come up.
    bool Start(bool nullDevice, std::string* error) {
        if (!EnterGameFolder(error)) return false;
        SetDrawingSystemMaker(nullDevice ? &MakeNullSystem : nullptr);
        // The program's window lives in memory, on SDL's offscreen driver asked for by name: the
        // game does not take the library's quiet fallback to it as a window. A driver already
        // chosen by whoever runs this stays.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

        // WinMain's steps up to the main loop.
        SetupUserFolders();
        InitSettingsPath();
        ClearSettingsCache();
        CreateLog();
        LoadCountryNames();
        if (Hooks().switchToLastProfile) Hooks().switchToLastProfile();
        gWorkingDir = std::filesystem::current_path().string();
        if (enWindowTreeHost* host = GetWindowTreeHost()) host->setScreenSize(1024, 720);
        engine_ = std::make_unique<enEngine>();
        if (engine_->init() != kInitOk) return Fail(error, "the engine did not start");
        Hooks().createDesktop();
        engine_->setClearColor(0x00000000);
        if (engine_->input) engine_->input->reset();
        Hooks().createRootWindow(false, "");
        if (Hooks().createConsole) Hooks().createConsole();

        // The main menu opens on the root window's first frame; the hot-seat choice hands it over.
        XWin* menu = nullptr;
        for (int i = 0; i < 20 && !(menu = FindWindowByName("main_menu_name")); ++i) Frame();
        if (!menu) return Fail(error, "no main menu");
        menu->RemoveFromParent();
        answerer_ = new DialogAnswerer();
        XFrontEndLink* front = GetFrontEndLink();
        if (!front || !front->StartScenario("hotseat.scl", kModeHotSeat, 1) || !gGameMain ||
            !gGameMain->GetGame())
            return Fail(error, "the hot-seat game did not start");
        for (int i = 0; i < 10; ++i) Frame();

        SetUpEveryUnitType(*gGameMain);
        AimAtBusiestRegion(*gGameMain);
        // The units' appearance and the notices it raises (an invaded country) are over before
        // any frame is timed.
        int32_t frames = 0;
        for (; frames < kSettleFrameLimit && !Settled(); ++frames) Frame();
        if (frames == kSettleFrameLimit) return Fail(error, "the set-up did not settle");
        // The profiler times its sections; its lines stay off the frame.
        if (gProfiler) {
            gProfiler->enabled = true;
            gProfiler->font = nullptr;
        }
        return true;
    }

    // Nothing of the set-up left to play or to tell.
    static bool Settled() {
        XBattlefieldView* view = GetBattlefieldView();
        return gGameMain && gGameMain->Pipeline().PendingEvents().empty() && !FrontModal() &&
               !(view && view->IsAnimating(7));
    }

    void Frame() {
        if (engine_) engine_->runFrame();
    }

    // WinMain's way down after the main loop.
    void Stop() {
        if (answerer_) answerer_->Destroy();
        answerer_ = nullptr;
        if (engine_) {
            XStartUpHooks& h = Hooks();
            for (const auto& step :
                 {h.closeCurrentGame, h.removeViewport, h.deleteGameScriptHost, h.clearInputWindows,
                  h.releaseNetDataStore, h.releaseUIFonts, h.destroyDesktop, h.shutdownGameServer})
                if (step) step();
            engine_->releaseDevice();
            engine_->destroyWindow();
            engine_.reset();
        }
        SetDrawingSystemMaker(nullptr);
        if (!startFolder_.empty()) std::filesystem::current_path(startFolder_);
    }

    // The game's units, capitals left out.
    int32_t Units() const {
        XGameData* game = gGameMain ? gGameMain->GetGame() : nullptr;
        if (!game) return 0;
        int32_t n = 0;
        for (const auto& [id, unit] : game->GetUnitStore().Units())
            n += unit && unit->GetType() != 99 ? 1 : 0;
        return n;
    }

    // Dialogs answered since the start.
    int64_t DialogsAnswered() const { return answerer_ ? answerer_->answered : 0; }

    bool HudShown() const { return gGameMain && gGameMain->Hud().IsRightPanelShown(); }

    // The back buffer of the last frame as a PNG.
    bool WriteFrame(const std::string& path) const {
        enDevice* device = EngineDevice();
        if (!device || !device->d3dDevice()) return false;
        std::shared_ptr<plat::gfx::Surface> back, copy;
        if (device->getBackBuffer(&back) != 0) return false;
        const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
        if (device->d3dDevice()->createImageSurface(w, h, plat::gfx::kFmtA8R8G8B8, &copy) != 0) return false;
        if (device->d3dDevice()->copyRects(*back, {}, *copy, {}) != 0) return false;
        plat::gfx::LockedRect locked;
        if (copy->lockRect(&locked, nullptr, 0) != 0) return false;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * w], locked.bits + y * locked.pitch, w * 4);
        copy->unlockRect();
        return qrvtest::WritePng(path, pixels, width, height);
    }

    // The working folder the benchmark was started in.
    const std::string& StartFolder() const { return startFolder_; }

    // The program's static objects go at the end of the process, as at the program's exit.
    static void ProcessExit() {
        if (Installed()) RunStaticExit();
        std::error_code ignored;
        std::filesystem::remove_all(UserHome(), ignored);
    }

private:
    static std::unique_ptr<plat::gfx::System> MakeNullSystem(void*, std::string*) {
        // As the program's own stand-in for a missing display: no record of calls.
        plat::gfx::NullSystemConfig config;
        config.adapters.push_back(plat::gfx::DefaultNullAdapter());
        config.recordCalls = false;
        return std::make_unique<plat::gfx::NullSystem>(std::move(config));
    }

    static bool Fail(std::string* error, const char* why) {
        if (error) *error = why;
        return false;
    }

    // The scratch user folder of this process.
    static std::filesystem::path UserHome() {
        return std::filesystem::temp_directory_path() / ("qrv_ingame_frame_" + std::to_string(::getpid()));
    }

    static XStartUpHooks& Hooks() {
        static XStartUpHooks hooks;
        return hooks;
    }

    // The program's installs and static set-up, once per process, as its main() makes them.
    static bool& Installed() {
        static bool installed = false;
        return installed;
    }
    static void InstallProgram() {
        if (Installed()) return;
        Installed() = true;
        // The log the static set-up opens goes to the scratch user folder, not the game folder.
        SetupUserFolders();
        RegisterStaticInit(kInitLater, "window tree", nullptr, ReleaseWindowTree);
        RunStaticInit();
        XStartUpHooks& hooks = Hooks();
        InstallWindowTree();
        InstallScene();
        InstallEffects();
        InstallInGame();
        InstallWindowTreeStartUp(hooks);
        InstallEngineScriptHost(hooks);
        InstallGraphicsDevice();
        InstallRenderer();
        InstallFrontEnd(hooks);
    }

    // The built game folder (QRV_GAME_DIR, else game/ in or beside the working folder) becomes the
    // working folder; the user folder is a scratch one with a windowed 1024 x 768 settings file.
    bool EnterGameFolder(std::string* error) {
        namespace fs = std::filesystem;
        startFolder_ = fs::current_path().string();
        std::vector<fs::path> candidates;
        if (const char* game = std::getenv("QRV_GAME_DIR")) candidates.emplace_back(game);
        candidates.push_back(fs::current_path() / "game");
        candidates.push_back(fs::current_path().parent_path() / "game");
        fs::path folder;
        for (const fs::path& c : candidates)
            if (fs::exists(c / "data") && fs::exists(c / "scenarios/net/hotseat.scl")) {
                folder = c;
                break;
            }
        if (folder.empty()) return Fail(error, "no built game folder (QRV_GAME_DIR)");
        const fs::path home = UserHome();
        fs::remove_all(home);
        fs::create_directories(home / "Quorvath");
        // No tips or phase notices wait for an answer; frames are not held back by the display.
        std::ofstream settings(home / "Quorvath/settings.ini");
        // A window never exceeds the desktop, which SDL's offscreen display makes 1024 x 768: a
        // larger size is a full-screen mode's.
        const bool fullScreen = width > kWidth || height > kHeight;
        settings << "[Graphix]\nAutoDetectSettings=0\nFullScreen=" << (fullScreen ? 1 : 0) << "\nWidth=" << width
                 << "\nHeight=" << height << "\nvSync=0\n";
        if (preset >= 0 && preset <= 2) {
            enEngineSettings presets[3];
            BuildQualityPresets(presets, width, height, 60);
            const enEngineSettings& p = presets[preset];
            settings << "WaterShading=" << p.waterShading << "\nDrawShadows=" << p.drawShadows
                     << "\nShadowsLevel=" << p.shadowsLevel << "\nTexturesResolution=" << p.texturesResolution
                     << "\nPSCap=" << p.psCap << "\ntreesShadows=" << (p.treesShadows ? 1 : 0) << "\n";
        }
        settings << "[misc]\nShowIntro=0\nlocal_alias=Bench\n[dialogs]\nShowTextTips=0\n";
        settings.close();
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        fs::current_path(folder);
        InstallProgram();
        return true;
    }

    // One unit of each unit type of both sides that the scenario did not set up, each on the free
    // hex nearest to the middle between the two sides' units where its type may stand (planes in
    // their side's capital nearest to it), so that both sides crowd one region.
    static void SetUpEveryUnitType(XGameMain& screen) {
        XGameData& game = *screen.GetGame();
        const XHexGrid& grid = game.GetGrid();
        XPOS middle{0, 0};
        int32_t standing = 0;
        for (const auto& [id, unit] : game.GetUnitStore().Units()) {
            if (!unit || unit->GetType() == 99 || !grid.IsValidHex(unit->pos.x, unit->pos.y)) continue;
            middle.x += unit->pos.x;
            middle.y += unit->pos.y;
            ++standing;
        }
        if (standing > 0) middle = XPOS{middle.x / standing, middle.y / standing};
        for (int32_t type = 0; type < kUnitTypeCount; ++type) {
            const UNIT* desc = GetUnitDesc(type);
            if (!desc || desc->scn_name.empty() || (desc->race != 0 && desc->race != 1)) continue;
            const int32_t side = desc->race == 1 ? 1 : 2;
            bool present = false;
            for (const auto& [id, unit] : game.GetUnitStore().Units())
                present = present || (unit && unit->GetType() == type);
            if (present) continue;
            XPOS hex{-1, -1};
            if (desc->ability == kAircraftClass) {
                hex = CapitalOf(game, side, middle);
            } else {
                int32_t best = 1 << 30;
                for (int32_t y = 0; y < grid.GetHeight(); ++y)
                    for (int32_t x = 0; x < grid.GetWidth(); ++x) {
                        if (!grid.IsValidHex(x, y) || grid.GetUnitAt(x, y) || IsCapitalHex(game, x, y) ||
                            !XHexGrid::IsPassable(*desc, grid, x, y))
                            continue;
                        const int32_t d = HexDistance(x, y, middle.x, middle.y);
                        if (d < best) best = d, hex = XPOS{x, y};
                    }
            }
            if (!grid.IsValidHex(hex.x, hex.y)) continue;
            // The id names the side (ids from 4096 play side 2), as the scenario's own set-up does.
            screen.AddCommand(std::make_unique<XDumbSetupCmd>(type, game.GetSetupCountry(hex.x, hex.y), hex.x,
                                                              hex.y, -1, game.NextUnitId(side)));
            screen.ApplyPendingCommand();
        }
    }

    static bool IsCapitalHex(const XGameData& game, int32_t x, int32_t y) {
        bool capital = false;
        game.GetCountries().ForEachCountry(
            [&](const XCountry& c) { capital = capital || c.IsCapitalAt(x, y); });
        return capital;
    }

    // The capital held by the side nearest to the hex.
    static XPOS CapitalOf(const XGameData& game, int32_t side, XPOS near) {
        XPOS found{-1, -1};
        int32_t best = 1 << 30;
        game.GetCountries().ForEachCountry([&](const XCountry& c) {
            if (c.capitalOwnerSide != side || c.capital.x < 0) return;
            const int32_t d = HexDistanceBetween(c.capital, near);
            if (d < best) best = d, found = c.capital;
        });
        return found;
    }

    // The camera over the hex with the most units within four hexes, looking north at it from
    // the height a player plays at; the local side's unit nearest to it is selected.
    static void AimAtBusiestRegion(XGameMain& screen) {
        XGameData& game = *screen.GetGame();
        const XHexGrid& grid = game.GetGrid();
        XPOS busiest{0, 0};
        int32_t most = -1;
        for (int32_t y = 0; y < grid.GetHeight(); ++y)
            for (int32_t x = 0; x < grid.GetWidth(); ++x) {
                if (!grid.IsValidHex(x, y)) continue;
                int32_t n = 0;
                for (const auto& [id, unit] : game.GetUnitStore().Units())
                    if (unit && unit->GetType() != 99 && grid.IsValidHex(unit->pos.x, unit->pos.y) &&
                        HexDistance(x, y, unit->pos.x, unit->pos.y) <= 4)
                        ++n;
                if (n > most) most = n, busiest = XPOS{x, y};
            }
        int32_t selected = 0;
        int32_t nearest = 1 << 30;
        for (const auto& [id, unit] : game.GetUnitStore().Units()) {
            if (!unit || unit->side != game.GetLocalSide() || unit->GetType() == 99 ||
                !grid.IsValidHex(unit->pos.x, unit->pos.y))
                continue;
            const int32_t d = HexDistanceBetween(unit->pos, busiest);
            if (d < nearest) nearest = d, selected = id;
        }
        if (selected != 0) screen.SelectUnit(selected, 0);
        if (!gViewport) return;
        float centre[3];
        if (!gViewport->HexCentre(busiest, centre)) return;
        const float eye[3] = {centre[0], centre[1] + 600.0f, centre[2] - 540.0f};
        const float look[3] = {0.0f, -600.0f, 540.0f};
        gViewport->MoveCameraTo(eye, look);
    }

    std::unique_ptr<enEngine> engine_;
    std::string startFolder_;
    DialogAnswerer* answerer_ = nullptr;
};

}  // namespace qrvbench
