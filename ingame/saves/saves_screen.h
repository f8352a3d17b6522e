#pragma once
// What the saves and the replays need of the in-game screen, as the screen implements it in one
// (links/saves_link.cpp). Each part of the room holds only the pieces it calls: the stage every
// part reads, the games handed over, what the old game leaves behind, the loaded game shown, the
// panels the load's steps hand on to, and the screen's own save and load.
#include "ingame/saves/saves_files.h"
#include "ingame/saves/saves_games.h"
#include "ingame/saves/saves_leftovers.h"
#include "ingame/saves/saves_loaded_view.h"
#include "ingame/saves/saves_panels.h"
#include "ingame/saves/saves_stage.h"

class XSavesScreen : public XSavesStage,
                     public XSavesGames,
                     public XSavesLeftovers,
                     public XSavesLoadedView,
                     public XSavesPanels,
                     public XSavesFiles {};
