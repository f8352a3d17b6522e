#pragma once
// The native types behind the classes and constants of the script API package.
#include "model/units/unit_desc.h"
#include "model/grid/xpos.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_properties.h"
#include "script/mission/script_constants.h"
