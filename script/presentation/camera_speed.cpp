#include "script/presentation/camera_speed.h"

float gCameraSpeed = 1.0f;
