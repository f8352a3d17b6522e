#pragma once
// The GL driver's modules (the vendor library, the rasteriser, its code generator) stay loaded
// until the process ends once they are in. The driver would unload them when the last display
// connection that uses them closes: the next start of the driver would then load and relocate
// them all again, and allocations they still hold would be left with no module to name them,
// which leak checks could no longer tell from ours.
namespace plat::gfx {

// Pins every driver module loaded at the time of the call.
void PinGlDriverModules();

}  // namespace plat::gfx
