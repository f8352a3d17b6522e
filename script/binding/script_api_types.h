#pragma once
// The native types behind the classes and constants of the script API package.
#include "model/xpos.h"
#include "script/script_constants.h"
