#pragma once
// What the pipeline room needs of the in-game screen, as the screen answers it in one link
// object: each part of the room holds only the pieces it calls (the stage the commands play on,
// the selection, the phase flow's handlers, the ending of a replay or the screen, who online sees
// the commands, and the panels and header).
#include "ingame/pipeline/pipeline_ending.h"
#include "ingame/pipeline/pipeline_hud.h"
#include "ingame/pipeline/pipeline_online.h"
#include "ingame/pipeline/pipeline_phases.h"
#include "ingame/pipeline/pipeline_selection.h"
#include "ingame/pipeline/pipeline_stage.h"

class XPipelineScreen : public XPipelineStage,
                        public XPipelineSelection,
                        public XPipelinePhases,
                        public XPipelineEnding,
                        public XPipelineOnline,
                        public XPipelineHud {};
