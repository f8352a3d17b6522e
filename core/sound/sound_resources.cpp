/*
 * Teaches the resource manager to turn sound files into sound buffers and gives it two passes over
 * its resources, one to apply volumes and one to refresh. The functions entered here run later,
 * whenever the manager loads a sound or starts a pass.
 */
#include "core/sound/sound_resources.h"

#include "core/files/resource_kinds.h"
#include "core/files/resource_manager.h"
#include "core/sound/sound_buffer.h"
#include "core/sound/sound_device.h"

void RegisterSoundResources(enResourceManager& manager) {
    manager.registerKind(
        kResourceSound,
        [](enResourceManager&, const std::string& name, const uint8_t* data, size_t size, int32_t flags,
           enResource*& out) -> int32_t {
            // gSoundDevice is read at each load, not at registration, so a buffer gets the device
            // current at that moment.
            auto* buffer = new enSoundBuffer(gSoundDevice);  // owned by its reference count from here
            buffer->typeCode = kTypeCodeSoundBuffer;
            SetResourceName(*buffer, name);
            // Flags outside the range fall back to positional: 2 stays music, 7 becomes 0.
            const int32_t kind = flags >= enSoundBuffer::kPositional && flags <= enSoundBuffer::kMusic
                                     ? flags
                                     : static_cast<int32_t>(enSoundBuffer::kPositional);
            // A sound that cannot be decoded stays a silent buffer rather than a missing resource.
            buffer->load(data, size, kind);
            out = buffer;
            return 0;
        });
    manager.registerPass(enResourcePass::kApplySoundVolumes, [](enResource& r) {
        // A pass can meet resources of other types; the cast gives null for them and they are
        // skipped.
        if (auto* buffer = dynamic_cast<enSoundBuffer*>(&r)) buffer->applyVolume();
    });
    manager.registerPass(enResourcePass::kRefreshSoundBuffers, [](enResource& r) {
        if (auto* buffer = dynamic_cast<enSoundBuffer*>(&r)) buffer->refresh();
    });
}
