/*
 * Defines the shared clocks with their values before the first frame.
 */
#include "core/base/engine_time.h"

float gEngineTime = 0.0f;
float gFrameTime = 0.001f;
float gTimeScale = 1.0f;
