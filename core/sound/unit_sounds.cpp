#include "core/sound/unit_sounds.h"

#include <optional>

#include "core/base/log.h"
#include "platform/sys/files.h"

const char* const kUnitSoundNames[] = {
    "air_bomb_directhit",
    "air_bomb_earthhit",
    "air_bomb_fly",
    "air_bomb_waterhit",
    "air_move",
    "air_stop",
    "amphibia_alien_guntower_rotate",
    "amphibia_alien_move",
    "amphibia_alien_stop",
    "amphibia_guntower_rotate",
    "amphibia_move",
    "amphibia_stop",
    "aniair turn",
    "antiair alien field 0",
    "antiair alien shield down",
    "antiair alien shield up",
    "antiair field shorter2",
    "battleship_alien_fire",
    "battleship_alien_gun_rotate",
    "battleship_alien_move",
    "battleship_alien_stop",
    "battleship_fire",
    "battleship_move",
    "battleship_stop",
    "bigrocket_alien_guntower_rotate",
    "bigrocket_alien_move",
    "bigrocket_alien_prepareforfire",
    "bigrocket_alien_rocket_explode",
    "bigrocket_alien_rocket_fly",
    "bigrocket_alien_rocket_start",
    "bigrocket_alien_stop",
    "bigrocket_guntower_rotate",
    "bigrocket_move",
    "bigrocket_prepareforfire",
    "bigrocket_rocket_explode",
    "bigrocket_rocket_fly",
    "bigrocket_rocket_start",
    "bigrocket_stop",
    "bigunitexplode",
    "bull fire1",
    "bull fire2",
    "bull gun rotate",
    "bullfrog moves",
    "bullfrog turn3",
    "cargo_open2",
    "carrier_alien_move",
    "carrier_move",
    "chopper fade",
    "chopper fire2",
    "chopper",
    "cruiser dot fire",
    "cruiser generate field3",
    "cruiser gun back3",
    "cruiser gun rotate2",
    "cruiser gun up4",
    "cruiser moves2",
    "destroyer_alien_guntower_rotate",
    "destroyer_alien_move",
    "destroyer_alien_torpedo_explode",
    "destroyer_alien_torpedo_fly",
    "destroyer_guntower_rotate",
    "destroyer_laserfire",
    "destroyer_move",
    "destroyer_torpedo_explode",
    "destroyer_torpedo_fly",
    "detrans3",
    "dot_a_fire",
    "dot_a_rotate",
    "dragon load",
    "explosion",
    "flamethrower_fire",
    "flamethrower_fire_end",
    "gd_approach",
    "gd_explode",
    "guard tower beam",
    "guard tower generate field2",
    "guardtower_alien_guntower_rotate",
    "guardtower_alien_lightning_fire",
    "guardtower_guntower_rotate",
    "landtransport_move",
    "landtransport_stop",
    "leviathan_missile_fire",
    "lighttank_alien_cannon_fire",
    "lighttank_alien_guntower_rotate",
    "lighttank_alien_move",
    "lighttank_alien_stop",
    "lighttank_cannon_explode",
    "lighttank_cannon_fire",
    "lighttank_guntower_rotate",
    "lighttank_move",
    "lighttank_stop",
    "machinegunburstfire",
    "mortar_alien_cannon_explode",
    "mortar_alien_cannon_fire",
    "mortar_alien_move",
    "mortar_alien_stop",
    "mortar_cannon_fire",
    "mortar_guntower_rotate",
    "mortar_move",
    "mortar_plazmaball_explode",
    "mortar_plazmaball_fly",
    "mortar_stop",
    "pillbox fire2",
    "pillbox rotate",
    "platform_opens",
    "platform_opens2",
    "robot_alien_fire",
    "robot_alien_rotate",
    "robot_alien_stop",
    "robot_guntower_rotate",
    "robot_heavylaserfire",
    "robot_rotate",
    "robot_stop",
    "seatransport_move",
    "smallrobot_fire",
    "smallrobot_guntower_rotate",
    "smallrobot_move",
    "smallrocket_explode",
    "smallrocket_fly",
    "something moves",
    "submarine dive noise",
    "submarine surface noise",
    "submarine turn",
    "trans3",
    "",
};

static_assert(sizeof(kUnitSoundNames) / sizeof(kUnitSoundNames[0]) == kUnitSoundCount + 1);

namespace {

bool NonEmptyFile(const std::string& path) {
    const std::optional<plat::FileInfo> info = plat::GetFileInfo(path);
    return info && info->size != 0 && plat::FileExists(path);
}

bool MakeWave(XUnitSoundDecoder& decoder, const std::string& ogg, const std::string& wav) {
    if (!NonEmptyFile(ogg)) {
        LogError("Failed to open %s for decode or one is empty", ogg.c_str());
        return false;
    }
    std::optional<std::vector<uint8_t>> data = plat::ReadWholeFile(ogg);
    if (!data || data->empty()) {
        LogError("Failed to read %s", ogg.c_str());
        return false;
    }
    if (!decoder.open(*data)) {
        LogError("Failed to prepare %s for decode.", ogg.c_str());
        return false;
    }
    std::vector<uint8_t> pcm;
    if (!decoder.decodeAll(pcm)) {
        LogError("Failed to read %s.", ogg.c_str());
        return false;
    }
    // The decoder gets the path as the file system spells it; the log keeps the game's form.
    switch (decoder.writeWave(plat::ResolvePath(wav), pcm)) {
        case XUnitSoundDecoder::kWritten:
            return true;
        case XUnitSoundDecoder::kCannotCreate:
            LogError("Failed to create %s.", wav.c_str());
            return false;
        case XUnitSoundDecoder::kWriteFailed:
            LogError("Failed to write %s.", wav.c_str());
            return false;
    }
    return false;
}

}  // namespace

bool CheckUnitSounds(XUnitSoundDecoder& decoder, const std::string& folder) {
    for (int i = 0; kUnitSoundNames[i][0] != '\0'; ++i) {
        const std::string base = folder + "\\" + kUnitSoundNames[i];
        const std::string wav = base + ".wav";
        if (NonEmptyFile(wav)) continue;
        const std::string ogg = base + ".ogg";
        LogNotice("Failed to open or empty %s. Trying to decode %s...", wav.c_str(), ogg.c_str());
        if (!MakeWave(decoder, ogg, wav)) return false;
    }
    return true;
}
