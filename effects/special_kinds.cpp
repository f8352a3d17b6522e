// The kinds with code of their own: the dispatch, and those whose object is of a class no template
// describes (render modifier, direct-fire beam, timers, light maps, text labels). The kinds that
// aim, recoil and shoot are in special_shots.cpp. None of them runs onCreate: createEffect does.
//
// Each kind that reads its owner, the owner's command target or the caller's parameter block
// refuses (null, one log line) when the caller did not give them: kinds come from scripts and map
// placement records, which may name any kind on any node.
#include <algorithm>
#include <cmath>

#include "core/gfx/textures/texture.h"
#include "core/render/bitmap_font.h"
#include "effects/builder_support.h"
#include "effects/effects_factory.h"
#include "scene/effects/beam_effect.h"
#include "scene/effects/lights/light_map_effect.h"
#include "scene/effects/sprites/sprite_render_modifier.h"
#include "scene/effects/timer_effect.h"
#include "scene/models/model_links.h"
#include "scene/text/text_object.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kWireframeKind = 1;
constexpr int32_t kBeamKind = 5;
constexpr int32_t kRandomTimerKind = 11;
constexpr int32_t kCountedTimerKind = 18;
constexpr int32_t kLightMapKind = 36;
constexpr int32_t kSmallLightMapKind = 118;
constexpr int32_t kGunTurnKind = 40;
constexpr int32_t kGunRecoilKind = 41;
constexpr int32_t kGunSpreadTurnKind = 56;
constexpr int32_t kGunFallbackRecoilKind = 57;
constexpr int32_t kShotFromTargetKind = 64;
constexpr int32_t kTurnToTargetKind = 65;
constexpr int32_t kLifeLabelKind = 78;
constexpr int32_t kCaptionKind = 228;
constexpr int32_t kScreenCentreShotKind = 385;
constexpr int32_t kFallingShellKind = 457;
constexpr int32_t kShotBetweenNodesKind = 463;

constexpr int32_t kBeamScriptSet = 24;
constexpr int32_t kLightMapMaterial = 9;
constexpr int32_t kLifeLabelBoxPoint = 9;
constexpr float kLifeLabelRaise = 5.0f;

// A colour channel of 0..1 as 0..255, cut toward zero; values outside the range (scripts write the
// block) are held at its ends.
uint32_t SpecialChannelByte(float value) {
    if (!(value > 0.0f)) return 0;
    return static_cast<uint32_t>(std::min(value * 255.0f, 255.0f));
}

}  // namespace

enTransform* enEffectsFactory::createSpecial(int32_t kind, enTransform* owner, const enEffectParameters* block,
                                             bool* handled) {
    *handled = true;
    switch (kind) {
        case kScreenCentreShotKind:
            return createShotAtScreenCentre(owner, block);
        case kFallingShellKind:
            return createFallingShell(owner);
        case kShotBetweenNodesKind:
            return createShotBetweenNodes(owner);
        case kWireframeKind:
            return createWireframeModifier(owner);
        case kBeamKind:
            return createBeam(owner);
        case kRandomTimerKind:
        case kCountedTimerKind:
            return createTimer(kind, owner, block);
        case kLightMapKind:
        case kSmallLightMapKind:
            return createLightMap(kind, owner);
        case kGunTurnKind:
        case kGunSpreadTurnKind:
            return createGunTurn(kind, owner, block);
        case kGunRecoilKind:
        case kGunFallbackRecoilKind:
            return createGunRecoil(kind, owner, block);
        case kShotFromTargetKind:
            return createShotFromTarget(owner);
        case kTurnToTargetKind:
            return createTurnToTarget(owner);
        case kDebugLabelKind:
        case kLifeLabelKind:
        case kCaptionKind:
            return createLabel(kind, owner, block);
        default:
            *handled = false;
            return nullptr;
    }
}

enTransform* enEffectsFactory::createWireframeModifier(enTransform* owner) {
    enRenderModifierEffect* modifier = MakeWireframeModifier();
    modifier->effectKind = kWireframeKind;
    modifier->setOwnerLink(owner);
    return modifier;
}

enTransform* enEffectsFactory::createBeam(enTransform* owner) {
    if (!owner || !owner->currentCommand.target) {
        LogError("createEffect: beam kind %d needs an owner with a command target", kBeamKind);
        return nullptr;
    }
    enTexture* texture = effectsbank::FetchAs<enTexture>(enDirectFireEffect::kTextureName, 1, "texture");
    auto* beam = new enDirectFireEffect();
    beam->setBeam(texture);
    if (texture) texture->Release();
    // The beam's far end: the target of the command it is fired in.
    beam->currentCommand.target = owner->currentCommand.target;
    beam->effectKind = kBeamKind;
    beam->setOwnerLink(owner);
    beam->setScriptSet(kBeamScriptSet);
    return beam;
}

enTransform* enEffectsFactory::createTimer(int32_t kind, enTransform* owner, const enEffectParameters* block) {
    if (!block || (kind == kCountedTimerKind && !owner)) {
        LogError("createEffect: timer kind %d needs a parameter block%s", kind,
                 kind == kCountedTimerKind ? " and an owner" : "");
        return nullptr;
    }
    auto* timer = new enTimerEffect();
    timer->effectKind = kind;
    // No owner link, even on an owner: the timer only counts.
    if (kind == kRandomTimerKind) {
        SetUpRandomTimer(*timer, *block);
    } else {
        SetUpCommandTimer(*timer, *block, static_cast<int32_t>(effectsbank::CommandCount(owner->currentCommand)));
    }
    return timer;
}

enTransform* enEffectsFactory::createLightMap(int32_t kind, enTransform* owner) {
    const bool large = kind == kLightMapKind;
    // ARGB: a large reddish light, or a small pale one.
    const uint32_t colour = large ? 0x80804040u : 0x00A0A080u;
    auto* map = new enLigtMapEffect(large ? 100.0f : 50.0f, colour, false);
    map->effectKind = kind;
    map->setOwnerLink(owner);
    map->setMaterial(kLightMapMaterial);
    return map;
}

enTransform* enEffectsFactory::createLabel(int32_t kind, enTransform* owner, const enEffectParameters* block) {
    if (kind == kLifeLabelKind && (!owner || !block)) {
        LogError("createEffect: life label kind %d needs an owner and a parameter block", kind);
        return nullptr;
    }
    const char* fontName = kind == kDebugLabelKind ? "systemfont10.fnt" : "systemfont22.fnt";
    enFont* font = effectsbank::FetchAs<enFont>(fontName, 0, "font");
    auto* label = new enString();
    if (kind == kDebugLabelKind) {
        label->create(font, 1, 3, 1);
    } else if (kind == kCaptionKind) {
        label->create(font, 0, 20, 0);
    } else {
        label->create(font, ModelHitPointsByNumbers() == 0 ? 1 : 0, 20, 0);
    }
    label->effectKind = kind;
    label->setOwnerLink(owner);
    label->setText("");
    if (font) font->Release();

    if (kind == kCaptionKind) {
        label->setColor(0);
        label->setLocalPosition(0, 0, -1);
    } else if (kind == kLifeLabelKind) {
        const gfx::Vec3 rgb = block->labelColor();
        label->setColor(SpecialChannelByte(rgb.x) << 16 | SpecialChannelByte(rgb.y) << 8 | SpecialChannelByte(rgb.z));
        gfx::Vec3 above = effectsbank::BoxPoint(*owner, kLifeLabelBoxPoint, owner->getWorldPosition());
        above.y += kLifeLabelRaise;
        label->setLocalPosition(above.x, above.y, above.z);
    }
    return label;
}
