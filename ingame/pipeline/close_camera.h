#pragma once
// What the playback of commands needs beside the camera's flights: the end of a process that
// plays a replay named on the command line, and the size of a unit type.
#include <cstdint>

#include "ingame/view/playback_camera.h"

// Ends the process with the code: a replay named on the command line has ended or broken. Tests
// replace it.
using XPlaybackExit = void (*)(int code);
void SetPlaybackExit(XPlaybackExit exitFn);
void EndPlaybackProcess(int code);

// The size value of a unit type: 1 for ordinary units, 2 for heavy ones, 3 for the largest. The
// unit records carry no size of their own, so it follows from the type's full hit points.
int32_t UnitTypeSize(int32_t fullHitPoints);
