#pragma once
// The native functions behind the mission API package.
#include "model/ai_hints.h"
#include "model/commander_records.h"
#include "model/grid/xpos.h"
#include "script/country_functions.h"
#include "script/country_queries.h"
#include "script/region_functions.h"
#include "script/script_commands.h"
#include "script/super_weapon_functions.h"
#include "script/turn_flow_functions.h"
#include "script/unit_command_functions.h"
#include "script/unit_queries.h"
