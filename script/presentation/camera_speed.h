#pragma once
// The speed factor of scripted camera flights; StartMOB resets it to 1.0.
extern float gCameraSpeed;
