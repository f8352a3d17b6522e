#pragma once
// The sample hot-seat game for the benchmarks that play turns: the source tree's scenarios, unit
// script and planet put into a scratch folder, the scenario factory and the local-game link
// registered, and each game pair built by the model's own StartLocalGame from "hotseat.scl", as
// the program starts a hot-seat game.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/source_root.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/scenario_link.h"
#include "script/tests/sample_planet_game.h"

namespace qrvbench {

class SampleHotSeat {
public:
    SampleHotSeat() {
        folder_ =
            std::filesystem::temp_directory_path() / ("qrv_bench_hotseat_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        std::filesystem::create_directories(folder_, ec);
        planet_ = std::make_unique<qrvtest::SamplePlanetGame>(BenchSourcePath("content"), folder_);
        ready_ = planet_->Ready();
    }
    ~SampleHotSeat() {
        planet_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    SampleHotSeat(const SampleHotSeat&) = delete;
    SampleHotSeat& operator=(const SampleHotSeat&) = delete;

    bool Ready() const { return ready_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Side 1's game and side 2's copy, as a new hot-seat game starts them; false when the
    // scenario cannot be built.
    bool Start(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& other) {
        if (!ready_) return false;
        gLocalTurnStream->Reset();
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        return StartLocalGame(game, other, "hotseat.scl", options) && game && game->IsReady() && other;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<qrvtest::SamplePlanetGame> planet_;
    bool ready_ = false;
};

}  // namespace qrvbench
