/*
 * Keeps the global list of event regions up to date for scripts. Adding first drops an entry with
 * the same id, and deleting takes out one id or the whole list; both can also write themselves
 * back as script lines.
 */
#include "model/commands/scripted/region_cmds.h"

#include <algorithm>

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/event_regions.h"

int XAddRegionCmd::Apply(bool) {
    if (!CanBeMade()) return 0;
    const int32_t id = fields_[0];
    auto same = std::find_if(gEventRegions.begin(), gEventRegions.end(),
                             [id](const XEventRegion& r) { return r.id == id; });
    // Erasing before adding keeps ids unique, so a delete has to find only one entry. A replaced
    // region moves to the end of the list.
    if (same != gEventRegions.end()) gEventRegions.erase(same);
    gEventRegions.push_back({id, fields_[1], fields_[2], fields_[3], fields_[4], fields_[5]});
    LogDebug("ADD REGION: %d, (%d, %d), unit = %d, color = %s, radius = %d", id, fields_[3], fields_[4],
             fields_[1], fields_[2] == 1 ? "RED" : "GREEN", fields_[5]);
    return 1;
}

int XDeleteRegionCmd::Apply(bool) {
    const int32_t id = fields_[0];
    // A negative id empties the list; an id that is not found still counts as success.
    if (id < 0) {
        gEventRegions.clear();
        LogDebug("DELETE REGIONS: ALL");
        return 1;
    }
    auto it = std::find_if(gEventRegions.begin(), gEventRegions.end(),
                           [id](const XEventRegion& r) { return r.id == id; });
    if (it != gEventRegions.end()) {
        gEventRegions.erase(it);
        LogDebug("DELETE REGION: %d", id);
    }
    return 1;
}

int XAddRegionCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "AddEventRegion(%d, %d, %d, %d, %d, %d)\r\n", fields_[0], fields_[1],
                           fields_[2], fields_[3], fields_[4], fields_[5]);
}

int XDeleteRegionCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "DeleteEventRegion(%d)\r\n", fields_[0]);
}
