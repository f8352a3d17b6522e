#pragma once
// What taking moves back needs of the in-game screen, as the screen implements it in one: each
// part of the undo room holds only the pieces it calls (the procedures' steps, the view's queue,
// the board's marks, the country markers, and the panels its partners hand on to).
#include "ingame/undo/undo_countries.h"
#include "ingame/undo/undo_marks.h"
#include "ingame/undo/undo_panels.h"
#include "ingame/undo/undo_steps.h"
#include "ingame/undo/undo_view_queue.h"

class XUndoScreen : public XUndoSteps,
                    public XUndoViewQueue,
                    public XUndoMarks,
                    public XUndoCountries,
                    public XUndoPanels {};
