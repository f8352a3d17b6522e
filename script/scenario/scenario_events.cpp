/*
 * Starts a scenario's event handlers as script instances and carries them until they finish.
 * FireEvent starts an instance, pushes the event's arguments on its thread and steps it once; a
 * handler that finishes is deleted there, while one that yields enters gRunningScenarioScripts,
 * which owns it, and ResumeScenarioScripts steps it again. gFiredScenarioEvents gathers event
 * records until Run or the end of certain handlers empties it.
 */
#include "script/scenario/scenario_events.h"

#include <array>
#include <mutex>

#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/scripted_scene_dialog.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"

std::vector<LUA_GAME_EVENT> gFiredScenarioEvents;

namespace {

// The position is the event number, so entries cannot be moved without changing the numbers too.
constexpr std::array<const char*, kScenarioEventCount> kEventNames = {
    "OnUnitDead",         "OnCapitalCaptured", "OnCountryCaptured", "OnCountryInvaded", "OnCountryControl",
    "OnCountryDisclosed", "CheckForVictory",   "InitialMOB",        "OnBeginPhase",     "OnEndPhase",
    "OnEndTurn",          "OnEndAITurn",       "InitialSetup",      "OnRegion",         "OnCommonInit",
    "OnHexClicked",       "OnMouseOverUnit"};

std::function<bool(const XLuaScriptParser&)> gEventGuard;
std::function<void()> gEndTurnWait;

// The records are dropped when a handler of one of these three finishes; the end of another
// handler leaves them in place.
bool ClearsFiredEvents(int32_t number) {
    return number == kEventInitialMOB || number == kEventEndTurn || number == kEventEndAITurn;
}

}  // namespace

const char* GetScriptEventName(int32_t number) {
    if (number < 0 || number >= kScenarioEventCount) return nullptr;
    return kEventNames[static_cast<size_t>(number)];
}

void SetScenarioEventGuard(std::function<bool(const XLuaScriptParser&)> guard) {
    gEventGuard = std::move(guard);
}

bool IsScenarioEventRefused(const XLuaScriptParser& parser) {
    return gEventGuard && gEventGuard(parser);
}

void SetEndTurnWait(std::function<void()> wait) {
    gEndTurnWait = std::move(wait);
}

std::vector<enLuaScriptInstance*>& GetPendingScriptHandlers() {
    return gRunningScenarioScripts;
}

void ClearRunningScenarioScripts() {
    std::vector<enLuaScriptInstance*> queued;
    // Swapped out first, so the queue is already empty while the instances are being deleted and
    // no half-destroyed one can be found in it.
    queued.swap(gRunningScenarioScripts);
    for (enLuaScriptInstance* instance : queued) delete instance;
}

// Null when the number, the host or the script's function is missing. Otherwise the caller must
// hand the result to StepNewScenarioEvent, which deletes or queues it.
enLuaScriptInstance* StartScenarioEvent(int32_t number, bool logMissing) {
    const char* name = GetScriptEventName(number);
    enLuaVM* host = EnsureGameLuaVM();
    if (!name || !host || !host->hasFunction(name)) {
        if (logMissing) LogDebug("Function does not exist: %s, Event #%d", name ? name : "???", number);
        return nullptr;
    }
    auto* instance = new enLuaScriptInstance(number);  // owned by the queue or deleted below
    instance->host = host;
    instance->start(name, nullptr);
    LogNotice("%s started", name);
    return instance;
}

void StepNewScenarioEvent(enLuaScriptInstance* instance, int32_t argumentCount) {
    if (!instance) return;
    // Non-zero means finished: the instance never entered the queue, so it is deleted here, after
    // its event number was read. Otherwise the queue takes ownership.
    if (instance->step(argumentCount)) {
        if (ClearsFiredEvents(instance->eventNumber)) gFiredScenarioEvents.clear();
        const char* name = GetScriptEventName(instance->eventNumber);
        LogNotice("%s finished", name ? name : "???");
        delete instance;
    } else {
        gRunningScenarioScripts.push_back(instance);
    }
}

int32_t XLuaScriptParser::FireEvent(int32_t number, bool run) {
    if (IsScenarioEventRefused(*this)) return 0;
    // An unknown number still answers 1, since 0 stands for a refusal by the guard.
    if (number < 0 || number >= kScenarioEventCount) return 1;

    enLuaScriptInstance* instance = nullptr;
    if (run)
        instance = StartScenarioEvent(number, number == kEventInitialSetup || number == kEventInitialMOB);

    const SCENARIO_PROPERTIES& p = properties;
    std::vector<int32_t> args;
    LUA_GAME_EVENT record;
    record.event = number;
    bool recorded = false;
    switch (number) {
        case kEventUnitDead:
            args = {p.DeadUnitID};
            record.unit = p.DeadUnitID;
            recorded = true;
            break;
        case kEventCapitalCaptured:
        case kEventCountryCaptured:
        case kEventCountryInvaded:
        case kEventCountryControl:
        case kEventCountryDisclosed:
            args = {p.country, p.color};
            record.country = p.country;
            record.color = p.color;
            recorded = true;
            break;
        case kEventBeginPhase:
        case kEventEndPhase:
        case kEventRegion:
            args = {p.nRegion};
            break;
        case kEventHexClicked:
            // The handler gets five arguments, while the record is given only the event number.
            args = {p.x, p.y, p.DeadUnitID, p.UnitID, p.nRegion};
            recorded = true;
            break;
        case kEventMouseOverUnit:
            args = {p.DeadUnitID};
            recorded = true;
            break;
        default:
            break;
    }

    int32_t pushed = 0;
    if (instance && instance->thread && instance->host) {
        // The thread's Lua stack is touched only under the host's lock, which is released again
        // before the step.
        std::lock_guard<XCriticalSection> guard(instance->host->lock());
        // If the stack cannot grow, pushed stays 0 and the handler runs without arguments.
        if (lua_checkstack(instance->thread, static_cast<int>(args.size()) + 1)) {
            for (int32_t value : args)
                lua_pushnumber(instance->thread, static_cast<lua_Number>(static_cast<float>(value)));
            pushed = static_cast<int32_t>(args.size());
        }
    }
    // Recorded before the step, so the handler can already find its own event, and also when run
    // is false or no handler exists.
    if (recorded) gFiredScenarioEvents.push_back(record);
    if (!instance) return 1;

    StepNewScenarioEvent(instance, pushed);
    // Comes after the handler's first step, even if it yielded and is still queued. The instance
    // may be deleted by now, so only number is used.
    if (number == kEventEndTurn && gEndTurnWait) gEndTurnWait();
    return 1;
}

enLuaScriptInstance* ResumeScenarioScripts() {
    // A step can run a nested main loop (the wait for animations) whose tick resumes the queue
    // again, or fire further events: entries are found again by pointer after every step.
    auto indexOf = [](const enLuaScriptInstance* instance) -> size_t {
        for (size_t j = 0; j < gRunningScenarioScripts.size(); ++j)
            if (gRunningScenarioScripts[j] == instance) return j;
        return gRunningScenarioScripts.size();
    };
    for (size_t i = 0; i < gRunningScenarioScripts.size();) {
        enLuaScriptInstance* instance = gRunningScenarioScripts[i];
        if (!instance) {
            gRunningScenarioScripts.erase(gRunningScenarioScripts.begin() + static_cast<std::ptrdiff_t>(i));
            LogNotice("??? finished");
            continue;
        }
        // Kept to notice a change from kSequence to kRun during this very step.
        const int32_t before = instance->state;
        const int32_t finished = instance->step(0);
        const size_t at = indexOf(instance);
        if (at == gRunningScenarioScripts.size()) continue;  // a nested pass already retired it
        // A nested pass may have removed earlier entries: an instance that stood at 3 is at 2
        // after one removal, and the erase or the advance below needs its present place.
        i = at;
        if (finished) {
            const char* name = GetScriptEventName(instance->eventNumber);
            LogNotice("%s finished, event = #%d", name ? name : "???", instance->eventNumber);
            if (ClearsFiredEvents(instance->eventNumber)) gFiredScenarioEvents.clear();
            // The scene ends while its instance still exists; the delete comes last.
            if (instance == gMobInstance) EndUnfinishedScene();
            gRunningScenarioScripts.erase(gRunningScenarioScripts.begin() + static_cast<std::ptrdiff_t>(i));
            delete instance;
            continue;
        }
        // An instance that has just left its sequence ends the pass: the caller receives it, and
        // later entries are not stepped until the next call.
        if (before == enLuaScriptInstance::kSequence && instance->state == enLuaScriptInstance::kRun)
            return instance;
        ++i;
    }
    return nullptr;
}

// A queued instance counts only while in kSequence; one waiting in another state does not make the
// scripts busy.
bool IsScenarioScriptBusy() {
    if (gMobInstance) return true;
    for (const enLuaScriptInstance* instance : gRunningScenarioScripts)
        if (instance && instance->state == enLuaScriptInstance::kSequence) return true;
    return false;
}
