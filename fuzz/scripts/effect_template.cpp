// Scripts read, change and write back effect templates and hand the factory parameter blocks of
// their own, so a template record and a block can hold any value. Each input becomes a template
// record (class type, geometry class, anchor, offsets, layers, script set, command, curves with
// their fields, child effects with their blocks) and a block; the record is built through the
// scratch entry and written into a bank kind of its own (its child list may name that kind), both
// are made on a node that plays a command with a target, the tree runs a few frames and is let go.
// Every node made must stand at a position that is a number. The builders make their real scene
// classes on the null drawing device; the files they name are not there (or are of another kind),
// so every fetch may fail.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "core/base/user_data/log.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/bitmap_font.h"
#include "core/sound/sound_resources.h"
#include "effects/effects_factory.h"
#include "fuzz/null_device_engine.h"
#include "fuzz/scripts/command_script_table.h"
#include "scene/camera/dummy_effect.h"
#include "scene/commands/command_scripts.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/links/effects_factory_link.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Small numbers in the ranges the game uses, now and then any value.
    int32_t small(int32_t range) {
        const uint8_t b = byte();
        return b == 0xFF ? word() : b % range;
    }
    // A number of sixteenths, or (rarely) one that is not a number or is infinite.
    float number() {
        const uint8_t tag = byte();
        if (tag == 0xFE) return std::nanf("");
        if (tag == 0xFD) return INFINITY;
        const int16_t v = static_cast<int16_t>(byte() | byte() << 8);
        return v / 16.0f;
    }
    plat::gfx::Vec3 vec() { return {number(), number(), number()}; }
    uint32_t slot() {
        const uint8_t tag = byte();
        if (tag < 0x80) return std::bit_cast<uint32_t>(static_cast<float>(static_cast<int8_t>(byte())));
        return static_cast<uint32_t>(word());
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr int32_t kOwnKind = 1200;

// Names a script may write: files of each kind the builders fetch, a file of the wrong kind for
// the builder, and none.
constexpr const char* kFileNames[] = {"", "unit_tank_h.rmd", "tree.smd", "flag.fmd", "smoke.dds",
                                      "setup.wav", "intro.ogg", "no_such_file.dds"};

void ReadBlock(Reader& in, enEffectParameters& block) {
    const int count = in.byte() % 8;
    for (int i = 0; i < count; ++i) block.slots[in.byte() % enEffectParameters::kSlotCount] = in.slot();
}

void ReadRecord(Reader& in, enEffectsCreationParameters& t) {
    t.EffectClassType = in.small(12);
    t.ClassID = in.small(10);
    t.RelativePosition = in.small(27);
    t.LocalPosition = in.vec();
    t.Material = in.small(40);
    t.RenderType = in.small(3);
    t.ActivityType = in.small(5);
    t.ScriptSet = in.small(100);
    t.MoveType = in.small(8);
    t.effectUsageType = in.small(3);
    t.Geometry.Command = in.small(20);
    t.Geometry.isCollisionable = in.byte();
    t.FileName = kFileNames[in.byte() % std::size(kFileNames)];
    t.Geometry.TextureSkinFileName = kFileNames[in.byte() % std::size(kFileNames)];
    t.Geometry.isInitAsRing = in.byte() & 1;
    t.Geometry.ringWidth = in.number();
    t.Geometry.segmentLength = in.number();
    t.OrientedSprite.SpriteType = in.small(4);
    t.OrientedSprite.IsTargetted = in.byte() & 1;
    t.OrientedSprite.xsize = in.number();
    t.OrientedSprite.ysize = in.number();
    t.loadFlags = in.small(4);
    t.loop = in.small(3);
    t.capacity = in.number();
    t.heldSpace = in.number();
    const int curves = in.byte() % 13;
    for (int i = 0; i < curves; ++i) {
        enInterpolator curve;
        enInterpolatorKey keys[12];
        const int32_t count = in.byte() % 13;
        // Key values stay numbers (scripts build curves key by key from numbers they computed);
        // times may be anything the reader gives.
        for (auto& key : keys) {
            key.time = in.number();
            key.value = static_cast<int8_t>(in.byte());
        }
        curve.setup(in.small(3), in.small(2), 1.0f, 10.0f, count, keys, 0.0f);
        t.addInterpolator(curve, in.small(16));
    }
    const int children = in.byte() % 4;
    for (int i = 0; i < children; ++i) {
        enChildEffectEntry child;
        const uint8_t pick = in.byte();
        child.kind = pick < 0x80 ? kOwnKind : pick < 0xC0 ? 52 + (pick & 7) : in.word();
        ReadBlock(in, child.parameters);
        t.childEffects.push_back(child);
    }
}

bool AllPositionsAreNumbers(enTransform& node) {
    const plat::gfx::Vec3 p = node.getWorldPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    for (enTransform* child : node.children) {
        if (!AllPositionsAreNumbers(*child)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static enEffectsFactory* factory = [] {
        gLogMask = 0;
        enResourceManager& resources = *fuzzsupport::TheNullDeviceEngine().resources;
        RegisterMeshResources(resources);
        RegisterFontResources(resources);
        RegisterSoundResources(resources);
        SetTerrainResourceManager(&resources);
        SetParticleResourceManager(&resources);
        auto* made = new enEffectsFactory();
        SetSceneEffectsFactory(made);
        return made;
    }();
    fuzzsupport::RestoreCommandScripts();
    Reader in(data, size);
    // Every input starts from the template as start-up filled it, so that a crash replays alone.
    static const enEffectsCreationParameters pristine = *factory->templateEntry(kOwnKind);
    enEffectsCreationParameters record = pristine;
    ReadRecord(in, record);
    enEffectParameters block;
    ReadBlock(in, block);
    factory->setTemplate(kOwnKind, record);

    auto* owner = new enDummyEffect();
    auto* target = new enDummyEffect();
    owner->localBox->setBox({-2, 0, -2}, {2, 5, 2});
    target->localBox->setBox({-1, 0, -1}, {1, 3, 1});
    target->setLocalPosition(20, 0, 20);
    owner->currentCommand.command = 12;
    owner->currentCommand.target = target;
    owner->currentCommand.position = {20, 0, 20};

    const bool withBlock = in.byte() & 1;
    const enEffectParameters* given = withBlock ? &block : nullptr;
    enTransform* fromRecord = factory->createEffectFromParameters(record, owner, given);
    enTransform* byKind = factory->createEffect(kOwnKind, owner, given);
    if (fromRecord && !AllPositionsAreNumbers(*fromRecord)) std::abort();
    if (byKind && !AllPositionsAreNumbers(*byKind)) std::abort();
    for (int frame = 0; frame < 4; ++frame) owner->update(0.1f);
    if (fromRecord) fromRecord->Release();
    if (byKind) byKind->Release();
    owner->detachAndStop();
    owner->removeAllEffects();
    owner->currentCommand.target = nullptr;
    owner->Release();
    target->Release();
    factory->update();
    return 0;
}
