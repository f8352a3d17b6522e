#pragma once
// The time step by which waiting script instances count down each frame: the engine timer's frame
// step (registered by the engine; gFrameTime until then), never more than gTimeScale x gFrameTime,
// so waits run in scaled game time.

using enFrameStepSource = float (*)();

void SetScriptFrameStepSource(enFrameStepSource source);
float ScriptFrameDelta();
