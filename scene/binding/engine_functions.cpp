/*
 * Implements the engine calls scripts make: creating effects, rivers and surf, reading scene data,
 * running scripts and searching for files. Creation calls build a node holding one reference, hand
 * it to the world or to the effects factory's pending list, and then drop that reference, so a
 * script gets a borrowed pointer. The scene view, the factory and the Lua machine are reached
 * through global links, and the effect calls check for a missing factory. File searches share one
 * global state, which ScriptFindFirst fills and ScriptFindNext reads on.
 */
#include "scene/binding/engine_functions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "core/base/random.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "scene/binding/script_engine_link.h"
#include "scene/effect.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/fog/fog_effect.h"
#include "scene/effects/geometry/geometry_dynamic_effect.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/effects/lights/aurora_effect.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/models/model_links.h"
#include "scene/motion/node_motion.h"
#include "scene/terrain/terrain_links.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/bound_objects.h"
#include "script/host/sandbox/confined_files.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kGeometryClassType = 2;
constexpr int32_t kShadowFirstTechnique = 26;
constexpr int32_t kShadowSecondTechnique = 49;
constexpr int32_t kShadowRenderType = 1;
// The scene keeps the shadow caster's map where its mask renders keep it.
constexpr int32_t kShadowTextureStage = 4;
constexpr float kShadowGrey = 0.3f;
constexpr float kFirstStep = 0.0001f;
constexpr int32_t kLightFlickerSpread = 20;
constexpr float kSurfCycle = 11.0f;
constexpr int32_t kSurfTechnique = 21;
// The file search keeps names as the platform's search did: at most 259 characters.
constexpr size_t kMaxFoundName = 259;
// Script names are kept in buffers of 200 characters by the host.
constexpr size_t kMaxDataName = 199;

constexpr float kHexRadii[12] = {0, 90, 160, 235, 290, 355, 420, 0, 0, 0, 0, 0};

struct FileSearch {
    std::vector<std::string> names;
    // Index of the name the next call returns; at names.size() the search is over.
    size_t next = 0;
};
FileSearch gFileSearch;

// Maps a draw from 0..kRandMax to -1..1: a quarter of kRandMax gives -0.5.
float RandomSigned() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax) * 2.0f - 1.0f;
}

enTexture* EngineTexture(const char* name) {
    enTexture* texture = LoadModelTexture(name);
    if (!texture) LogError("createWorldEffect: [%s] could not be loaded", name);
    return texture;
}

// The world takes the node, which the creator's reference then leaves to it; without a world the
// effects factory keeps it until the next frame.
enTransform* PlaceInWorld(enTransform* node) {
    enSceneView* view = GetSceneView();
    if (view && view->hasWorld()) {
        view->addTransform(node);
    } else if (enSceneEffectsFactory* factory = GetSceneEffectsFactory()) {
        factory->addPending(node);
    }
    // The count is read before Release, because dropping the last reference destroys the node. A
    // count of 1 means nobody took it, and the caller gets null instead of a dangling pointer.
    const bool held = node->refCount > 1;
    node->Release();
    return held ? node : nullptr;
}

// Builds a second effect from the same record and hangs it under the node. It needs an effects
// factory, which ScriptCreateWorldEffect has checked before calling. The first form gets its own
// render mode, technique and grey emissive colour, the other form only its technique.
void AddShadowCopy(enTransform& node, const enEffectsCreationParameters& record, int32_t kind, bool first) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enTransform* copy = factory->createEffectFromParameters(record, nullptr, nullptr);
    if (!copy) return;
    enEffect* effect = copy->asEffect();
    if (effect) effect->effectKind = kind;
    node.addChild(copy);
    // The copy is tied to its parent and takes over its camera setting and scale, so the two match
    // in size.
    copy->setOwnerLink(&node);
    copy->setIgnoreCamera(node.ignoreCamera);
    if (first) copy->renderMode = kShadowRenderType;
    if (effect) {
        effect->setMaterial(first ? kShadowFirstTechnique : kShadowSecondTechnique);
        if (first) {
            gfx::Material black;
            black.emissive = {kShadowGrey, kShadowGrey, kShadowGrey, 1.0f};
            effect->setMaterialColors(black);
        }
    }
    copy->setScale(node.item.scale[0], node.item.scale[1], node.item.scale[2]);
    copy->removeAllEffects();
    copy->item.textures[kShadowTextureStage] = EngineTexture("shadowcaster.dds");
    // The creator's reference is dropped last, after the copy has been attached to the parent and
    // fully set up.
    copy->Release();
}

void SetSelectors(enTransform& node, int32_t technique, int32_t first, int32_t second) {
    if (enEffect* effect = node.asEffect()) effect->setMaterial(technique);
    // These two are set even when the node is not an effect; only the technique needs one.
    node.item.vertexShader = first;
    node.item.pixelShader = second;
}

// Water and fog surfaces by their render type, with or without the water's reflection.
void SetWaterSelectors(enTransform& node, int32_t renderType) {
    const bool shading = WaterShadingLevel() != 0;
    auto& textures = node.item.textures;
    // This switch picks the textures and also filters: other render types, and type 5 without
    // shading, return here and keep their selectors. That is why type 5 has a single form in the
    // second switch.
    switch (renderType) {
        case 2:
        case 3:
        case 6:
            if (shading) {
                textures[3] = EngineTexture("waterbump.fat");
                textures[0] = EngineTexture("env_sky.dds");
            } else {
                textures[3] = EngineTexture("water.fat");
            }
            break;
        case 5:
            if (!shading) return;
            // The texture in stage 2 has to move to stage 3 before the next line overwrites stage
            // 2.
            textures[3] = textures[2];
            textures[2] = EngineTexture("waterbump.fat");
            textures[0] = EngineTexture("fog.dds");
            break;
        default:
            return;
    }
    switch (renderType) {
        // Type 2 gets technique 43 with selectors 21 and 22 when shading is on, and technique 45
        // with 25 and 16 when it is off.
        case 2: shading ? SetSelectors(node, 43, 21, 22) : SetSelectors(node, 45, 25, 16); break;
        case 3: shading ? SetSelectors(node, 43, 23, 22) : SetSelectors(node, 45, 23, 16); break;
        case 5: SetSelectors(node, 51, 26, 27); break;
        case 6: shading ? SetSelectors(node, 57, 29, 30) : SetSelectors(node, 58, 29, 16); break;
        default: break;
    }
}

gfx::Vec3 WorldPosition(enTransform& node) {
    const gfx::Matrix m = node.getWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Matches the whole name without regard to case; '?' stands for exactly one character and '*' for
// none or more. For "*.lua" and "a.lua" the star first tries to match nothing and fails on 'a',
// then swallows the 'a' and the rest matches.
bool WildcardMatch(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return WildcardMatch(pattern + 1, name) || (*name && WildcardMatch(pattern, name + 1));
    if (*name == '\0') return false;
    // The casts matter because tolower is undefined for negative char values.
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                               std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return WildcardMatch(pattern + 1, name + 1);
}

}  // namespace

// Accepts names of 1 to 199 characters that do not start with a slash, hold no control character
// or colon, and have no ".." component. Both slash kinds separate components.
bool IsRelativeDataName(const std::string& name) {
    if (name.empty() || name.size() > kMaxDataName || name[0] == '/' || name[0] == '\\') return false;
    size_t componentStart = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        // The loop runs one step past the end with a pretended '/', so the last component is
        // checked like the others and "maps/.." is refused.
        const unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : '/';
        if (c < 32 || c == 127 || c == ':') return false;
        if (c == '/' || c == '\\') {
            // Only a component of exactly two dots is refused: "maps/../x" fails at the second
            // slash, while "a..b" passes.
            if (name.compare(componentStart, i - componentStart, "..") == 0 && i - componentStart == 2) return false;
            componentStart = i + 1;
        }
    }
    return true;
}

enTransform* ScriptCreateEffect(int32_t kind) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enEffectsCreationParameters record;
    if (!factory || !factory->getTemplate(kind, record)) return nullptr;
    enTransform* node = factory->createEffectFromParameters(record, nullptr, nullptr);
    if (!node) return nullptr;
    // The pending list takes its reference before Release. The script has to attach the node to
    // something that keeps it, or it goes away with the list.
    factory->addPending(node);
    node->Release();
    return node;
}

enTransform* ScriptCreateWorldEffect(int32_t kind, float x, float z, bool exactPosition) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enEffectsCreationParameters record;
    if (!factory || !factory->getTemplate(kind, record)) return nullptr;
    enTransform* node = factory->createEffectFromParameters(record, nullptr, nullptr);
    if (!node) return nullptr;
    if (enEffect* effect = node->asEffect()) effect->effectKind = kind;
    if (record.EffectClassType == kGeometryClassType) {
        // The first copy depends on the treesShadows setting, which counts as off when absent; the
        // second is made for geometry effects either way.
        if (GetSettingInt("Graphix", "treesShadows", 0) != 0) AddShadowCopy(*node, record, kind, true);
        AddShadowCopy(*node, record, kind, false);
    }
    SetWaterSelectors(*node, record.RenderType);
    // An exact position means height 0 and no alignment. Otherwise the node stands on the surface
    // and is aligned to the terrain with a look-at point up to 1 unit away in x and z, so that
    // repeated effects do not face the same way.
    if (exactPosition) {
        node->setLocalPosition(x, 0.0f, z);
    } else {
        enSceneView* view = GetSceneView();
        const float y = view ? view->surfaceHeight(x, z) : 0.0f;
        const float a = RandomSigned();
        const float b = RandomSigned();
        node->setLocalPosition(x, y, z);
        const gfx::Vec3 lookAt{x + b, y, z + a};
        alignToTerrain(*node, &lookAt);
    }
    // Anchors are taken after the node has been positioned, since the dynamic geometry's anchor is
    // read from its world matrix.
    if (node->typeCode == kClassParticleSystem) {
        static_cast<enSimpleParticleSystemEffect*>(node)->anchor();
    } else if (node->typeCode == kClassDynamicGeometry) {
        static_cast<enDynamicGeometryEffect*>(node)->anchor = WorldPosition(*node);
    }
    // The node gets one tiny step before the world receives it and another afterwards.
    node->update(kFirstStep);
    if (GetSceneView() && GetSceneView()->hasWorld()) GetSceneView()->addTransform(node);
    node->update(kFirstStep);
    // The remainder gives whole values from 0 to 19, so a draw of 37 sets 17 and lights made
    // together differ.
    if (node->typeCode == kClassLight) node->setInterpolatorsLifeTime(static_cast<float>(XRand() % kLightFlickerSpread));
    if (GetSceneView() && GetSceneView()->hasWorld()) {
        const bool held = node->refCount > 1;
        node->Release();
        return held ? node : nullptr;
    }
    factory->addPending(node);
    node->Release();
    return node;
}

enTransform* ScriptCreateAurora(const D3DCOLORVALUE& first, const D3DCOLORVALUE& second, float period) {
    enTransform* aurora = enAuroraEffect::create(first, second, period);
    if (!aurora) return nullptr;
    // Not placed: a script attaches it to a node that updates it; else it goes with the next frame.
    if (enSceneEffectsFactory* factory = GetSceneEffectsFactory()) factory->addPending(aurora);
    const bool held = aurora->refCount > 1;
    aurora->Release();
    return held ? aurora : nullptr;
}

enTransform* ScriptCreateFogEffect(const fogCreationParams& params) {
    enTransform* fog = engine::enFogEffect::create(params);
    if (!fog) return nullptr;
    // A count above 1 right after creation shows that the fog already has another holder. Only a
    // fog without one goes to the pending list, and the count is then read again because that may
    // have changed it.
    const bool inWorld = fog->refCount > 1;
    if (!inWorld) {
        if (enSceneEffectsFactory* factory = GetSceneEffectsFactory()) factory->addPending(fog);
    }
    const bool held = fog->refCount > 1;
    fog->Release();
    return held ? fog : nullptr;
}

void ScriptCreateRiver(enPointsList* left, enPointsList* right) {
    if (!left || !right) {
        LogError("createRiver: two point lists needed");
        return;
    }
    auto* river = new enGeometryEffect();
    // A river that could not be built is released here and does not reach the world.
    if (!buildRiverGeometry(*river, left->points, right->points, "river.txs")) {
        river->Release();
        return;
    }
    PlaceInWorld(river);
}

void ScriptCreateSurf(enPointsList* points) {
    if (!points) {
        LogError("createSurf: no point list");
        return;
    }
    enStripGeometryRecord record;
    record.polylines.push_back(points->points);
    record.textureName = "surf.txs";
    record.terrainFlag = 0;
    record.heightOffset = 1.0f;
    // One draw sets the base for the three strips, which keep fixed distances: x = 2 gives phases
    // 2, 5 and 10.5. They share the record, and only its phase changes between builds.
    const float x = static_cast<float>(XRand()) / static_cast<float>(kRandMax) * kSurfCycle;
    for (const float phase : {x, x + 3.0f, x + 8.5f}) {
        auto* strip = new enGeometryEffect();
        record.phase = phase;
        buildStripGeometry(*strip, record);
        strip->setMaterial(kSurfTechnique);
        strip->effectKind = kKindStripGeometry;
        PlaceInWorld(strip);
    }
}

enTransform* ScriptGetTransformByUID(int32_t uid) {
    return ScriptEngineLink().getTransformByUID(uid);
}

enMap* ScriptGetMap() {
    enSceneView* view = GetSceneView();
    return view ? view->terrainMap() : nullptr;
}

void ScriptSetArrowsHeightAboveLand(float height) {
    setArrowsHeightAboveLand(height);
}

// Index 3 gives 235. Entries 0 and 7 to 11 exist but hold 0, so they answer 0 without a log line,
// while -1 or 12 is logged.
float ScriptGetHexRadius(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(std::size(kHexRadii))) {
        LogError("getHexRadius: no entry %d", n);
        return 0.0f;
    }
    return kHexRadii[n];
}

int32_t ScriptGetGreenDevilVictims() {
    // The script gets a number that stands for the list, not the list itself;
    // ScriptGetArrayElement accepts this number alone.
    return kArrayIdGreenDevilVictims;
}

int32_t ScriptGetArrayElement(int32_t& array, int32_t index) {
    if (array != kArrayIdGreenDevilVictims) {
        LogError("getArrayElement: %d names no array", array);
        return 0;
    }
    // The list ends with its 0 marker, which a script may read; nothing past it.
    if (index < 0 || static_cast<size_t>(index) >= gGreenDevilVictims.size()) return 0;
    return gGreenDevilVictims[static_cast<size_t>(index)];
}

float ScriptRand(float low, float high) {
    // With low 10 and high 20, a draw of half kRandMax gives 15. Reversed bounds work too and
    // cover the same range.
    return low + static_cast<float>(XRand()) / static_cast<float>(kRandMax) * (high - low);
}

void ScriptExecuteScript(const char* name) {
    // The name is checked before the Lua machine is looked at, so a refused name is logged even
    // when no machine exists.
    if (!name || !IsRelativeDataName(name)) {
        LogError("executeScript: [%s] is not a relative name under the data folders", name ? name : "");
        return;
    }
    if (gEngineLuaVM) gEngineLuaVM->executeScript(name);
}

void ScriptReloadScripts() {
    if (gEngineLuaVM) gEngineLuaVM->reloadScripts();
}

std::string ScriptFindFirst(const char* pattern) {
    // The old search is dropped first, so after a refused pattern ScriptFindNext returns nothing
    // instead of leftover names.
    gFileSearch = FileSearch{};
    const std::string text = pattern ? pattern : "";
    // The text is split at the last slash of either kind: "maps/a*.txt" searches the folder "maps"
    // for "a*.txt". Wildcards therefore work only in the last part.
    const size_t slash = text.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash);
    const std::string wildcard = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string path = folder == "." ? std::string(".") : ConfinedGamePath(".", folder);
    if (path.empty() || wildcard.empty()) {
        LogError("findFirst: [%s] is not a relative path under the game folder", text.c_str());
        return {};
    }
    std::error_code error;
    // The error code forms do not throw, so a folder that cannot be opened simply yields no names.
    // Subfolders are listed along with files, as the entry type is not checked.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.size() <= kMaxFoundName && WildcardMatch(wildcard.c_str(), name.c_str()))
            gFileSearch.names.push_back(std::move(name));
    }
    // Directory iteration has no defined order; sorting gives scripts the same sequence on each
    // run.
    std::sort(gFileSearch.names.begin(), gFileSearch.names.end());
    return ScriptFindNext();
}

std::string ScriptFindNext() {
    if (gFileSearch.next >= gFileSearch.names.size()) {
        // Resetting at the end frees the names, and further calls keep returning an empty string
        // until a new search starts.
        gFileSearch = FileSearch{};
        return {};
    }
    return gFileSearch.names[gFileSearch.next++];
}

void ScriptConsoleWrite(const char* text) {
    ScriptEngineLink().consoleWrite(text ? text : "");
}

void ScriptDestroyHolder(enHolder* self, lua_State* L) {
    ScriptBindingDelete(L, self);
}
