#pragma once
// The engine clock's running time (seconds since its reset, without the paused spans), which
// stamps a node's command record when its last command finished. Tests install their own source.
using enSceneTimeSource = float (*)();

// Null restores the engine clock.
void SetSceneRunningTimeSource(enSceneTimeSource source);
float SceneRunningTime();
