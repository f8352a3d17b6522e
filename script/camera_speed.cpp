/*
 * Defines the global camera speed, initially 1, the value StartMOB sets again.
 */
#include "script/camera_speed.h"

float gCameraSpeed = 1.0f;
