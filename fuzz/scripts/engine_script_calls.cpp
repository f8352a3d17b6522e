// The engine's script functions, methods and records take whatever scripts hand them. Each input
// is a small script, run in a confined host standing in as the engine's with the effects bank and
// a 3D view with a terrain map; then the input's bytes drive random calls of the bound engine
// functions and node methods with random arguments (numbers from the bytes, texts, nil, booleans,
// nodes alive and gone, vectors, colours, templates, fog records, point lists, holders), each in
// pcall. Nodes made are released with the world; the host is closed after every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/effects_factory.h"
#include "fuzz/scripts/command_script_table.h"
#include "fuzz/scripts/fuzz_scene_view.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/dummy_effect.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"

namespace {

// A byte taken modulo the table's length picks the entry, so adding, removing or moving a name
// changes which calls a saved input makes.
const char* const kEngineFunctions[] = {
    "createEffect", "createWorldEffect", "createAurora", "createFogEffect", "createRiver", "createSurf",
    "getEffectDescription", "getEffectDescriptionP", "changeEffect", "getTransformByUID", "getMap",
    "createInterpolator", "getFieldOffset", "setArrowsHeightAboveLand", "getHexRadius", "getGreenDevilVictims",
    "getArrayElement", "rand", "registerCommand", "findFirst", "findNext", "consoleWrite", "uniGetExecutor",
    "uniGetTarget", "uniGetPosition", "uniSetPosition", "uniGetLife", "uniSetLife", "uniGetMaxLife",
    "setSunLight", "setDiffuseLight", "setSunPosition", "setMoonScale", "setMoonPosition", "getHeight",
    "getHeightType", "getMouse3DWorldPosition", "isPointVisible", "getCamera", "changeCameraConstraints",
    "SetTimeScale", "GetTimeScale", "IsAnyAnimationActive", "IsCameraActive", "IsSoundActive", "toggleMover",
    "addTextureRotation", "createEditor", "destroyEditor", "editorRegisterEffect", "editorClearVegetation",
    "editorSetLightsDistance", "editorSetLightsTimeShift", "editorSetLightsType",
};

// These are looked up as fields of NODE or GONE and called with that same object as the first
// argument, as Lua's colon call would do.
const char* const kNodeMethods[] = {
    "addSimpleEffect", "addBulletEffect", "addEffectWithRadius", "addTargetAbleEffect", "smartAddEffect",
    "addMoveEffect", "addRotationEffect", "gunRecoil", "aimGun", "addFireArrow", "addLifeIndicator",
    "addParticleSystem", "play3DSound", "addMaskRender", "setLifeParams", "getLife", "getMaxHP", "applyDamage",
    "explode", "stopSound", "removeAllEffects", "removeSpaceHoldingEffects", "getWorldPosition",
    "getObjectPositionInLocalSpace", "findEffect", "getBone", "getBonesCount", "resetBones", "forwardFly",
    "linearFly", "linearFlyD", "parabolicFly", "parabolicTargetting", "helicopterFly", "helicopterMover",
    "getHelicopterTarget", "rocketFly", "starshipFly", "setLocalPosition", "setScale", "setTransformOwner",
    "executeCommand", "terminateCommand", "delayedDestroy", "destroy", "addInterpolator", "getUID",
};

const char* const kMapMethods[] = {"setDimensions", "setPatchCount", "loadPatch", "setFullHexes",
                                   "setBackgroundColor", "setWaterColor", "disableWater"};

// Argument makers: Lua expressions over the globals the driver prepares.
const char* const kValues[] = {
    "nil", "true", "false", "'x'", "''", "NODE", "GONE", "VEC", "COLOUR", "TEMPLATE", "FOG", "POINTS",
    "HOLDER", "CURVE", "KEYS", "getMap()", "{}", "-1", "0", "1", "2", "801", "1800", "1801", "2147483647",
    "-2147483648", "1e30", "-1e30", "0/0", "12", "106", "319", "853",
};

// Hands out the input one byte at a time without copying it, so the buffer must outlive the
// stream.
class ByteStream {
public:
    ByteStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Past the end it yields 0, so a call begun on the last byte is still completed: the remaining
    // picks take entry 0 and the argument count is 0.
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    bool more() const { return at_ < size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A first byte with its top bit set makes a number from the next byte, read as signed and
// multiplied by 7, giving -896 to 889; the bytes 0x80, 0xFE give "-14". Any other first byte picks
// from kValues, so 5 gives "NODE".
std::string Argument(ByteStream& bytes) {
    const uint8_t pick = bytes.next();
    if (pick & 0x80) return std::to_string(static_cast<int32_t>(static_cast<int8_t>(bytes.next())) * 7);
    return kValues[pick % (sizeof(kValues) / sizeof(kValues[0]))];
}

// Makes zero to six arguments, each led by a comma so that the text can follow the function's name
// inside pcall. The bytes 2, 0x80, 0xFE, 5 give ", -14, NODE".
std::string Arguments(ByteStream& bytes) {
    const int count = bytes.next() % 7;
    std::string out;
    for (int i = 0; i < count; ++i) out += ", " + Argument(bytes);
    return out;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static enLuaVM host(false);
    static enEffectsFactory* factory = new enEffectsFactory();
    // The static initialiser runs on the first input only, so the package is not added again for
    // each later one; the limits stay with the host, which is static too.
    static const bool configured = [] {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        host.setInstructionLimit(400000);
        host.setMemoryLimit(size_t(32) << 20);
        return true;
    }();
    (void)configured;
    fuzzsupport::FuzzView view;
    SetSceneView(&view);
    SetSceneEffectsFactory(factory);
    gEngineLuaVM = &host;
    if (!host.start()) return 0;
    fuzzsupport::RestoreCommandScripts();
    // Restarting the counter keeps the command numbers from depending on the inputs run before.
    gSceneCommandUIDCounter = 1;

    auto* node = new enDummyEffect();
    node->uid = 5;
    node->setCapacity(3.0f);
    view.addTransform(node);
    // The view took its own reference in addTransform, so this gives up the creator's and leaves
    // the view holding the node.
    node->Release();
    auto* gone = new enDummyEffect();
    gone->uid = 6;
    view.addTransform(gone);
    gone->Release();

    // Sets up the globals that kValues names, so the two must agree. It runs before the input's
    // script, which may therefore change or replace them.
    host.doString(
        "NODE = nil VEC = D3DXVECTOR3:new() VEC.x = 3 VEC.z = 4 COLOUR = D3DCOLORVALUE:new() "
        "TEMPLATE = getEffectDescriptionP(20) FOG = fogCreationParams:new() POINTS = enPointsList:new() "
        "POINTS:addPoint(0, 0, 0) POINTS:addPoint(10, 0, 10) CURVE = createInterpolator() "
        "KEYS = enStaticInterpolatorKeysList:new()");
    // Nodes reach the script through the functions: the first through the world's lookup fails
    // here (no link), so the driver hands them over as command-script context.
    host.executeScript("fuzz.lua", data, size);
    // Defined after the input's script, so a function of this name defined there is replaced.
    host.doString("function FuzzCapture() NODE = uniGetExecutor() GONE = uniGetTarget() HOLDER = enHolder:new(NODE, 1) end");
    setCommandScript(0, 2, "FuzzCapture");
    enSceneCommand fire;
    // Must match the command number given to setCommandScript above, or FuzzCapture is not the
    // script that plays.
    fire.command = 2;
    fire.target = gone;
    node->startCommand(fire, false, false);
    node->update(0.01f);
    // Comes after the capture, so GONE is read while the view still holds the target; from here on
    // the world no longer lists it.
    view.removeTransform(gone);

    ByteStream bytes(data, size);
    std::string calls;
    // Up to 64 calls are written as Lua text, one to a line. The bytes 0, 17, 1, 0x80, 5 give
    // "pcall(rand, 35)".
    for (int i = 0; i < 64 && bytes.more(); ++i) {
        const uint8_t family = bytes.next() % 3;
        if (family == 0) {
            const char* name = kEngineFunctions[bytes.next() % (sizeof(kEngineFunctions) / sizeof(kEngineFunctions[0]))];
            std::string args = Arguments(bytes);
            calls += "pcall(" + std::string(name) + args + ")\n";
        } else if (family == 1) {
            const char* name = kNodeMethods[bytes.next() % (sizeof(kNodeMethods) / sizeof(kNodeMethods[0]))];
            const char* self = bytes.next() & 1 ? "GONE" : "NODE";
            // The method is looked up before pcall is entered, so without the test a nil NODE or
            // GONE would raise an unprotected error and end the chunk, losing the calls after it.
            calls += std::string("if ") + self + " then pcall(" + self + "." + name + ", " + self + Arguments(bytes) + ") end\n";
        } else {
            const char* name = kMapMethods[bytes.next() % (sizeof(kMapMethods) / sizeof(kMapMethods[0]))];
            calls += std::string("pcall(getMap().") + name + ", getMap()" + Arguments(bytes) + ")\n";
        }
    }
    host.doString(calls.c_str());
    for (int frame = 0; frame < 4; ++frame) {
        // An update may add or remove nodes, so the loop walks a copy; referencing every node
        // first keeps one alive until its own turn even if an earlier update removes it.
        std::vector<enTransform*> nodes = view.world;
        for (enTransform* n : nodes) n->AddRef();
        for (enTransform* n : nodes) {
            n->update(0.05f);
            n->Release();
        }
    }
    // Dropping HOLDER lets the collector take it while the host is still open and the view still
    // holds its nodes.
    host.doString("HOLDER = nil collectgarbage('collect')");
    host.update();
    host.close();
    view.clear();
    factory->update();
    view.map.resizePatchGrid(0, 0);
    // The view is local to this call, so the link to it is cleared before it goes out of scope.
    SetSceneView(nullptr);
    SetSceneEffectsFactory(nullptr);
    gEngineLuaVM = nullptr;
    return 0;
}
