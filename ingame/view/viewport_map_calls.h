#pragma once
// The game model's calls into the 3D view when a game's map loads: the view loads the map when it
// has none, or when asked to and its map has another name; the camera goes above the map's centre
// in the start view; a scenario may then place the camera where its script says. Nothing without
// a view.
#include <string>

class XHexGrid;

// The start view: this high over the centre hex, turned and tilted by these angles (radians).
constexpr float kStartViewHeight = 450.0f;
constexpr float kStartViewYaw = -0.645f;
constexpr float kStartViewPitch = 0.96f;

void LoadViewportMap(const std::string& name, bool archive, bool force, const XHexGrid& grid);
// The engine camera at a world point, keeping its orientation.
void PlaceViewportCamera(const float position[3]);
