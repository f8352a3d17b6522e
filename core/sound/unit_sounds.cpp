/*
 * Goes through a fixed list of sound names and sees to it that each has a non-empty WAV, decoding
 * an OGG where none is found. CheckUnitSounds drives the walk: FindUnitSoundWave looks in the main
 * folder and then the fallback, and when both lack the file MakeWave takes the decoder through
 * open, decodeAll and writeWave in that order. Failures pass through Failed, and the first one
 * ends the walk. The only state kept between calls is the files themselves, so a later run
 * continues with the sounds that still lack a WAV.
 */
#include "core/sound/unit_sounds.h"

#include <cstdio>
#include <optional>

#include "core/base/user_data/log.h"
#include "platform/sys/files.h"

// Each entry is a file name without its extension, spaces included, so the spelling must match the
// files on disk. The empty last entry stops the loop in CheckUnitSounds; an empty string placed
// earlier would hide the names after it.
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

// The array holds 124 names plus the end marker, 125 elements. Adding a name without raising
// kUnitSoundCount stops the build, and so does a forgotten comma, which would silently join two
// neighbouring literals into one name.
static_assert(sizeof(kUnitSoundNames) / sizeof(kUnitSoundNames[0]) == kUnitSoundCount + 1);

namespace {

// A file of zero length counts as absent, so an empty WAV is decoded again instead of being
// accepted.
bool NonEmptyFile(const std::string& path) {
    const std::optional<plat::FileInfo> info = plat::GetFileInfo(path);
    return info && info->size != 0 && plat::FileExists(path);
}

// Logs the failure as an error line and hands its text to the caller.
bool Failed(std::string* failure, const char* format, const std::string& path) {
    // The format must hold exactly one %s, for the path. A text beyond 1199 characters is cut but
    // still zero-terminated.
    char text[1200];
    std::snprintf(text, sizeof text, format, path.c_str());
    // Passing the text as an argument keeps a percent sign in a path from being read as a format
    // directive.
    LogError("%s", text);
    if (failure) *failure = text;
    // The constant false lets a caller log and leave in one return statement.
    return false;
}

// Decodes the OGG into the WAV; where the WAV's folder takes no new file, into the fallback
// WAV (when there is one).
bool MakeWave(XUnitSoundDecoder& decoder, const std::string& ogg, const std::string& wav,
              const std::string& fallbackWav, bool* usedFallback, std::string* failure) {
    if (!NonEmptyFile(ogg)) return Failed(failure, "Failed to open %s for decode or one is empty", ogg);
    std::optional<std::vector<uint8_t>> data = plat::ReadWholeFile(ogg);
    // The file can change between the size check and the read, so emptiness is tested again on the
    // bytes actually read.
    if (!data || data->empty()) return Failed(failure, "Failed to read %s", ogg);
    if (!decoder.open(*data)) return Failed(failure, "Failed to prepare %s for decode.", ogg);
    // The samples outlive the first write attempt, so a second attempt in the fallback folder
    // needs no second decode.
    std::vector<uint8_t> pcm;
    if (!decoder.decodeAll(pcm)) return Failed(failure, "Failed to read %s.", ogg);
    // The decoder gets the path as the file system spells it; the log keeps the game's form.
    std::string target = wav;
    XUnitSoundDecoder::WriteResult result = decoder.writeWave(plat::ResolvePath(target), pcm);
    // Only kCannotCreate leads to the fallback; a write that began and then failed is reported for
    // the first path. From here target follows the path last tried, so the error text names the
    // right file.
    if (result == XUnitSoundDecoder::kCannotCreate && !fallbackWav.empty()) {
        target = fallbackWav;
        result = decoder.writeWave(plat::ResolvePath(target), pcm);
        *usedFallback = true;
    }
    switch (result) {
        case XUnitSoundDecoder::kWritten:
            return true;
        case XUnitSoundDecoder::kCannotCreate:
            return Failed(failure, "Failed to create %s.", target);
        case XUnitSoundDecoder::kWriteFailed:
            return Failed(failure, "Failed to write %s.", target);
    }
    // The three enum values all return inside the switch; this return covers the path the language
    // still allows after it.
    return false;
}

}  // namespace

std::string FindUnitSoundWave(const std::string& name, const std::string& folder,
                              const std::string& fallbackFolder) {
    const std::string wav = folder + "/" + name + ".wav";
    // The main folder wins when both folders hold the sound.
    if (NonEmptyFile(wav)) return wav;
    // Without this return an empty fallback folder would turn the name "chopper" into
    // "/chopper.wav", a path at the root of the file system.
    if (fallbackFolder.empty()) return {};
    const std::string fallback = fallbackFolder + "/" + name + ".wav";
    return NonEmptyFile(fallback) ? fallback : std::string();
}

bool CheckUnitSounds(XUnitSoundDecoder& decoder, const std::string& folder, const std::string& fallbackFolder,
                     std::string* failure) {
    int decoded = 0;
    bool fallbackMade = false;
    // MakeWave sets this flag and nothing clears it, so a single sound sent to the fallback folder
    // makes the closing notice name that folder.
    bool usedFallback = false;
    bool ok = true;
    for (int i = 0; kUnitSoundNames[i][0] != '\0'; ++i) {
        const std::string name = kUnitSoundNames[i];
        if (!FindUnitSoundWave(name, folder, fallbackFolder).empty()) continue;
        std::string fallbackWav;
        if (!fallbackFolder.empty()) {
            // The folder is made when the first missing sound turns up, not on a run that finds
            // everything. A failure here is not an error in itself: it is tried again for the next
            // missing sound, and the write decides whether the sound can be kept.
            if (!fallbackMade) fallbackMade = plat::MakeDirectory(fallbackFolder) == 0;
            fallbackWav = fallbackFolder + "/" + name + ".wav";
        }
        if (!MakeWave(decoder, folder + "/" + name + ".ogg", folder + "/" + name + ".wav", fallbackWav, &usedFallback,
                      failure)) {
            ok = false;
            // Leaving the loop instead of returning keeps the notice below: if the third missing
            // sound fails, the log still reports the two decoded before it.
            break;
        }
        ++decoded;
    }
    // A first start decodes every sound: one line says so, not one per sound.
    if (decoded > 0)
        LogNotice("Decoded %d unit sound%s from OGG into WAV files in %s", decoded, decoded == 1 ? "" : "s",
                  (usedFallback ? fallbackFolder : folder).c_str());
    return ok;
}
