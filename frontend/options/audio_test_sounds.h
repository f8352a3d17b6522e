#pragma once
// Where the audio options' test buttons send their sounds: a sample effect played as a 3D sound
// on the engine's camera, and a spoken remark queued on the music and voice controller. Tests
// put a recording set in place; without one the engine's own camera and controller play them.
#include <cstdint>
#include <string>

class XAudioTestSounds {
public:
    virtual ~XAudioTestSounds() = default;
    virtual void PlayEffect(const std::string& fileName) = 0;
    virtual void QueueVoice(int32_t kind) = 0;
};

// The engine's own: its camera plays the effect, its controller queues the remark.
class XEngineAudioTestSounds final : public XAudioTestSounds {
public:
    void PlayEffect(const std::string& fileName) override;
    void QueueVoice(int32_t kind) override;
};

// The registered set, or the engine's; null goes back to the engine's.
XAudioTestSounds& GetAudioTestSounds();
void SetAudioTestSounds(XAudioTestSounds* sounds);
