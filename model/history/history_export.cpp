// The scene part of a scenario script generated from a replay: every command of the history is
// applied silently and written as its script line, so each line carries the state after it.
#include <string>

#include "model/game_data.h"
#include "model/history/history.h"
#include "model/player.h"
#include "model/history/script_export.h"

int XHistory::ExportScript(XStream& stream, const std::string& mapName) {
    const bool localIsAliens = owner_.GetLocalPlayer().GetFaction() == 1;
    const char* local = localIsAliens ? "RACE_ALIENS" : "RACE_HUMANS";
    const char* opponent = localIsAliens ? "RACE_HUMANS" : "RACE_ALIENS";
    std::string head =
        "scenario = GetProperties()\r\n"
        "scenario.ScenarioType = SCT_AUTO_GENERATED\r\n"
        "scenario.Title = \"Generated Script\"\r\n"
        "scenario.Picture = \"Double_assault.dds\"\r\n"
        "scenario.Description = \"This scenario was generated from a replay\"\r\n"
        "scenario.iSortOrder = 120\r\n";
    head += std::string("Player(PT_PLAYER, ") + local + ", PHASE_COMBAT )\r\nPlayer(PT_AI, " + opponent +
            ", PHASE_END_TURN)\r\n";
    // Escaped: a map name from a replay must not end the string and run text of its own.
    head += "scenario.Map = " + LuaQuoted(mapName);
    head += "\r\nfunction InitialMOB()\r\n\r\n  StartMOB(0)\r\n\r\n";
    WriteScriptText(stream, head);
    for (Iter it = commands_.begin(); it != commands_.end(); ++it) {
        position_ = it;
        XBasicCmd& c = **it;
        c.Apply(false);
        c.ToScript(stream);
        if (c.GetActiveUnit() != 0 || c.GetPassiveUnit() != 0)
            WriteScriptText(stream, "\t\t\t\t\t\t\t\tWaitForAnimationEnd()\r\n");
    }
    // Every command has been applied.
    position_ = commands_.end();
    return WriteScriptText(stream, "\r\nFinishMOB()\r\nend\r\n");
}
