#pragma once
// The native functions behind the mission API package.
#include "model/grid/xpos.h"
#include "model/scenario/ai_hints.h"
#include "model/scenario/commander_records.h"
#include "script/mission/country_functions.h"
#include "script/mission/country_queries.h"
#include "script/mission/region_functions.h"
#include "script/mission/script_commands.h"
#include "script/mission/super_weapon_functions.h"
#include "script/mission/turn_flow_functions.h"
#include "script/mission/unit_command_functions.h"
#include "script/mission/unit_queries.h"
