#pragma once
// The names scripts know the engine's records by. The drawing layer's vector, colour and material
// have the published layout of the device structures scripts were written against; the fog record
// and its key lists live in the engine's namespace.
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"
#include "scene/curves/static_interpolator.h"
#include "scene/effects/fog/fog_creation_params.h"
#include "scene/effects_creation_parameters.h"

using D3DXVECTOR3 = plat::gfx::Vec3;
using D3DCOLORVALUE = plat::gfx::ColorValue;
using D3DMATERIAL8 = plat::gfx::Material;
using fogCreationParams = engine::fogCreationParams;
using enStaticInterpolatorKeysList = engine::enStaticInterpolatorKeysList;
