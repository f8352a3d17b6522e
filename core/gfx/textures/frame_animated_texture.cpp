/*
 * Plays a list of textures as an animation. loadList fills frames in list order, with one resource
 * manager reference for each entry, and the destructor gives these back. bindToMaterial picks the
 * frame for the given time through frameAt and lets that texture bind itself.
 */
#include "core/gfx/textures/frame_animated_texture.h"

#include <cmath>
#include <string>

#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"

enFrameAnimatedTexture::enFrameAnimatedTexture() {
    typeCode = kTypeCode;
}

enFrameAnimatedTexture::~enFrameAnimatedTexture() {
    for (enTexture* frame : frames) frame->Release();
}

int32_t enFrameAnimatedTexture::loadList(enResourceManager& manager, const char* list, size_t size,
                                         int32_t loadFlags) {
    std::vector<std::string> names;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        const char c = list[i];
        // For a list holding a, CR, LF, b, the CR stores a and the LF finds current empty, so
        // blank lines add no name.
        if (c == '\r' || c == '\n' || c == '\0') {
            if (!current.empty()) names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) names.push_back(current);
    if (names.size() > kMaxFrames) {
        LogError("Frame list refused: %zu frames", names.size());
        return E_INVALIDARG;
    }
    for (const std::string& frameName : names) {
        enResource* resource = nullptr;
        const int32_t result = manager.getResource(frameName, &resource, loadFlags, true);
        if (result < 0) return result;
        auto* texture = dynamic_cast<enTexture*>(resource);
        if (!texture) {
            // This reference does not enter frames, so the destructor would not release it.
            if (resource) resource->Release();
            LogError("Frame [%s] is not a texture", frameName.c_str());
            return E_FAIL;
        }
        frames.push_back(texture);
    }
    return 0;
}

// The count of whole steps wraps round the list: time 0.27 at 0.05 seconds a frame is step 5,
// which in a list of 3 is frame 2. Negative times show frame 0.
size_t enFrameAnimatedTexture::frameAt(float time) const {
    if (frames.empty() || frameSeconds <= 0.0f) return 0;
    const double steps = std::floor(static_cast<double>(time) / frameSeconds);
    return static_cast<size_t>(std::fmod(steps < 0 ? 0.0 : steps, static_cast<double>(frames.size())));
}

void enFrameAnimatedTexture::bindToMaterial(enSceneMaterial& material, int stage, float time) {
    // An empty list binds nothing.
    if (frames.empty()) return;
    frames[frameAt(time)]->bindToMaterial(material, stage, time);
}
