// The playback's debug lines: written to the engine's debug log, so they appear only while
// engine logging and the debug level are on.
#include "core/base/user_data/log.h"
#include "ingame/view/event_playback.h"
#include "ingame/view/view_scene.h"
#include "model/links/view_event.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"

namespace {

// Objects of this script set (shells and bullets) fire without the lines.
constexpr int32_t kProjectileScriptSet = 107;
// Ids from here on are arrows and links, whose removal is not logged.
constexpr int32_t kFirstJoinedId = 0x10000;

// A null node and a node without a name both give an empty string, so the result can go straight
// to a %s.
const char* NameOf(enTransform* node) {
    const char* name = node ? node->getName() : nullptr;
    return name ? name : "";
}

// The node must not be null: the callers below test it first. The hex comes from the world
// position, so it is where the model stands when the line is written.
enHexCoord HexOf(XViewScene& scene, enTransform* node) {
    enHexCoord hex;
    scene.map->worldToHex(&hex, node->getWorldPosition());
    return hex;
}

}  // namespace

// Only reads the event and the nodes, and picks the line by the event's kind. A null executor or
// target means that no node was found for that id, which most branches report instead of the
// normal line.
void XEventPlayback::LogEvent(XViewScene& scene, const XViewEvent& event, enTransform* executor,
                              enTransform* target) {
    switch (event.kind) {
        case viewevent::kMove: {
            const int32_t count = static_cast<int32_t>(event.points.size());
            // back() on an empty vector is undefined, so a move without points is given (0,0) as
            // its destination.
            const XPOS last = event.points.empty() ? XPOS{0, 0} : event.points.back();
            if (!executor) {
                LogEngineDebug("-------------MOVE :(%d)  To:(%d,%d) points number:(%d) - executor not found",
                               event.executor, last.x, last.y, count);
            } else if (count >= 2) {
                // From is the hex the model stands on now, not the first point of the path. A
                // found executor with fewer than two points writes nothing, as there is no step to
                // show.
                const enHexCoord from = HexOf(scene, executor);
                LogEngineDebug("-------------MOVE :%s(%d)    From:(%d,%d)    To:(%d,%d) points number:(%d)",
                               NameOf(executor), event.executor, from.col, from.row, last.x, last.y, count);
            }
            return;
        }
        case viewevent::kSetup:
            // A node already filed under the id is the case where PlaySetup places or revives the
            // model, or restarts an arrow or link, instead of creating one.
            if (executor) {
                LogEngineDebug("-------------SETUP :already exists :%d(%d)", event.unitType, event.executor);
            } else {
                LogEngineDebug("-------------SETUP :%d(%d)    Position:(%d,%d)", event.unitType, event.executor,
                               event.column, event.row);
            }
            return;
        case viewevent::kRemove:
            if (event.executor >= kFirstJoinedId) return;
            if (executor) {
                const enHexCoord at = HexOf(scene, executor);
                LogEngineDebug("-------------REMOVE :%s(%d)    Position:(%d,%d)", NameOf(executor),
                               executor->getUID(), at.col, at.row);
            } else {
                LogEngineDebug("-------------REMOVE(%d) :executor not found", event.executor);
            }
            return;
        case viewevent::kFire:
        case viewevent::kFireSecond: {
            if (!executor) {
                LogEngineDebug("-------------FIRE :executor not found");
                return;
            }
            // This has to follow the null test, since it reads the executor, and to precede the
            // target test, so that a shell without a target stays silent too.
            if (executor->getScriptSet() == kProjectileScriptSet) return;
            if (!target) {
                LogEngineDebug("-------------FIRE :target not found");
                return;
            }
            // Both hexes are read from the nodes, because the fire event is logged by its ids;
            // HexOf needs both nodes, which the returns above ensure.
            const enHexCoord from = HexOf(scene, executor);
            const enHexCoord to = HexOf(scene, target);
            LogEngineDebug("-------------FIRE :%s(%d)(From:(%d,%d))    Target:%s(%d)(To:(%d,%d))", NameOf(executor),
                           event.executor, from.col, from.row, NameOf(target), event.target, to.col, to.row);
            return;
        }
        default:
            return;
    }
}
