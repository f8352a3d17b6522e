/*
 * Passes the screen's sound requests on to gSoundController, or to the set installed with
 * SetIngameSounds. The controller is looked up on every call, so one created or removed later is
 * noticed without registering again.
 */
#include "ingame/ingame_sounds.h"

#include "core/sound/sound_controller.h"

namespace {

class XEngineSounds : public XIngameSounds {
public:
    bool HasController() override { return gSoundController != nullptr; }
    void QueueSound(int32_t kind) override {
        if (gSoundController) gSoundController->queueSound(kind);
    }
    bool IsQueued(int32_t kind) override { return gSoundController && gSoundController->isQueued(kind); }
    void SetPlaylist(const std::vector<std::string>& names, bool shuffle) override {
        if (gSoundController) gSoundController->setPlaylist(names, shuffle);
    }
    void PlayRepeatedTrack(const std::string& name, int32_t repeatCount) override {
        if (!gSoundController) return;
        // Clearing first makes the track the sole entry; appended to an existing playlist, it
        // would queue behind the others.
        gSoundController->clearPlaylist();
        gSoundController->appendEntry(name, repeatCount);
    }
    void PlayFile(const std::string& path) override {
        if (gSoundController) gSoundController->playVoice(path);
    }
};

XEngineSounds gEngineSounds;
XIngameSounds* gIngameSounds = nullptr;

}  // namespace

void SetIngameSounds(XIngameSounds* sounds) {
    // The set is not owned: it must stay alive until it is replaced, and null brings the engine's
    // own back.
    gIngameSounds = sounds;
}

XIngameSounds& GetIngameSounds() {
    return gIngameSounds ? *gIngameSounds : gEngineSounds;
}
