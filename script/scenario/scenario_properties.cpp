/*
 * Holds the shared property record and ties record lifetimes to the script host: each destructor
 * reports its object's address and size to ScriptForgetObject.
 */
#include "script/scenario/scenario_properties.h"

#include "script/host/packages/bound_objects.h"

SCENARIO_PROPERTIES gScriptProperties;

SCENARIO_PROPERTIES::SCENARIO_PROPERTIES() {
    // The array has no default initialiser, so its values would be indeterminate without this
    // loop.
    for (bool& shown : vShowMessageBoxes) shown = true;
}

SCENARIO_PROPERTIES::~SCENARIO_PROPERTIES() {
    ScriptForgetObject(this, sizeof(*this));
}

void SCENARIO_PROPERTIES::ResetForScript() {
    SCENARIO_PROPERTIES fresh;
    fresh.FirstDisclose = 1;
    fresh.FurtherDisclose = 1;
    *this = fresh;
}

SCENARIO_PROPERTIES* GetProperties() {
    return &gScriptProperties;
}

LUA_GAME_EVENT::~LUA_GAME_EVENT() {
    ScriptForgetObject(this, sizeof(*this));
}

MAP_REGION::~MAP_REGION() {
    ScriptForgetObject(this, sizeof(*this));
}
