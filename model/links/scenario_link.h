#pragma once
// What the game model needs of the scripting layer, which sits above it: the scenario script a
// game is built from and the scenario's rules object. The scripting layer registers a factory at
// start-up; a game built without one has no scenario (it logs that and is not ready).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class XGameData;

// The scenario's 64-byte event-argument block; it begins with the initial camera position.
using XScenarioEventArgs = std::array<float, 16>;

class XScenarioScript {
public:
    virtual ~XScenarioScript() = default;
    // Loads a ".scl" or ".msl" scenario by path and reads its properties; false when it cannot.
    virtual bool Load(const std::string& path) = 0;
    // Attaches the script to the game (the script then works on the game's country table).
    virtual void SetGameData(XGameData* game) = 0;
    // The scenario's ScenarioType; 2 is the deathmatch kind.
    virtual int32_t GetScenarioType() const = 0;
    // The title as displayed; empty when the scenario has none.
    virtual std::wstring GetTitle() const = 0;
    // The map file name (property Map).
    virtual std::string GetMapName() const = 0;
    virtual void CopyEventArgs(XScenarioEventArgs& out) const = 0;
    // Runs the script in the game's script host (its set-up adds commands to the main history).
    virtual bool Run() = 0;
};

class XScenarioRules {
public:
    virtual ~XScenarioRules() = default;
    // How many secret allies a side may disclose in its first turn, and in each later one.
    virtual int32_t GetFirstDisclose() const = 0;
    virtual int32_t GetFurtherDisclose() const = 0;
    // Whether the first turn's disclosures must be made.
    virtual bool IsFirstDisclosureObliged() const = 0;
};

class XScenarioFactory {
public:
    virtual ~XScenarioFactory() = default;
    // A scenario script; with events, running it also starts its set-up event functions.
    virtual std::unique_ptr<XScenarioScript> CreateScript(bool events) = 0;
    // The rules object of a game, made with its owner and the settings (2, 1) and flag 0.
    virtual std::unique_ptr<XScenarioRules> CreateRules(XGameData& game, int32_t setting1, int32_t setting2,
                                                        int32_t flag) = 0;
};

void SetScenarioFactory(XScenarioFactory* factory);
XScenarioFactory* GetScenarioFactory();
