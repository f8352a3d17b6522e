#pragma once
// The engine's switches the scene reads: bounds (the aggregate boxes follow their nodes; the 3D
// view toggles it) and movers (the effects bank makes path movers). Both are on without an engine.
bool SceneBoundsSwitch();
bool SceneMoverSwitch();
