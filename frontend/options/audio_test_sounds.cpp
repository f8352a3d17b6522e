/*
 * Routes the test sounds to a registered receiver or, by default, to the engine's camera and sound
 * controller; either request is dropped silently when its target doesn't exist.
 */
#include "frontend/options/audio_test_sounds.h"

#include "core/sound/sound_controller.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/motion/node_motion.h"

namespace {

XEngineAudioTestSounds gEngineTestSounds;
XAudioTestSounds* gAudioTestSounds = nullptr;

}  // namespace

void XEngineAudioTestSounds::PlayEffect(const std::string& fileName) {
    if (enCamera* camera = MainCamera()) play3DSound(*camera, fileName.c_str(), 0);
}

void XEngineAudioTestSounds::QueueVoice(int32_t kind) {
    if (gSoundController) gSoundController->queueSound(kind);
}

XAudioTestSounds& GetAudioTestSounds() {
    return gAudioTestSounds ? *gAudioTestSounds : gEngineTestSounds;
}

// Only the pointer is kept, so the caller must keep the object alive until another or null is set.
void SetAudioTestSounds(XAudioTestSounds* sounds) {
    gAudioTestSounds = sounds;
}
