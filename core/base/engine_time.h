#pragma once
// The engine's clocks, set by the frame timer once per rendered frame and read everywhere else.

// Engine time in seconds; also the last-use stamp of reference-counted objects.
extern float gEngineTime;
// Smoothed frame time in seconds, at least 0.001.
extern float gFrameTime;
// Current game time scale, moved smoothly towards its target.
extern float gTimeScale;
