#pragma once
// The parts of the 3D battlefield view that its event playback and its overlays work on: the
// terrain, the world filed over it, the game's hex grid and country table, the engine camera and
// the view's last scene command. The view hands them out as one record so that those pieces do not
// depend on the view's window class; any pointer is null while the view lacks that part (before a
// map is loaded, before a game gives its grid).
class XCountryList;
class XHexGrid;
class enCamera;
class enMap;
class enWorld;
struct enSceneCommand;

struct XViewScene {
    enMap* map = nullptr;
    enWorld* world = nullptr;
    const XHexGrid* grid = nullptr;
    const XCountryList* countries = nullptr;
    enCamera* camera = nullptr;
    // A copy of the last command the event playback started (the view owns it).
    enSceneCommand* lastCommand = nullptr;
};
