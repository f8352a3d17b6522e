/*
 * Gives a unit a name and an icon held in fixed 256-byte fields. The constructor fills them from
 * strings, Read and WriteBody move them whole, and Apply hands the texts to the unit.
 */
#include "model/commands/set_unit_name_cmd.h"

#include <algorithm>

#include "model/game_data.h"
#include "model/game_view.h"
#include "model/serial_io.h"

XCmdSetUnitName::XCmdSetUnitName(int32_t unitId, const std::string& name, const std::string& icon)
    : XCmdOf(cmdtype::kSetUnitName, kCommandVersion), unitId_(unitId) {
    // Clipping to 255 characters keeps the copies below inside the fields and off their last byte.
    const std::string n = cmdtext::Clip(name);
    const std::string i = cmdtext::Clip(icon);
    std::copy(n.begin(), n.end(), name_.begin());
    std::copy(i.begin(), i.end(), icon_.begin());
}

int XCmdSetUnitName::Read(XStream& body) {
    serial::ReadI32(body, unitId_) && body.Read(name_.data(), kCommandTextBytes) &&
        body.Read(icon_.data(), kCommandTextBytes);
    return 1;
}

bool XCmdSetUnitName::WriteBody(XStream& body) const {
    return serial::WriteI32(body, unitId_) && body.Write(name_.data(), kCommandTextBytes) &&
           body.Write(icon_.data(), kCommandTextBytes);
}

// A unit that no longer exists is no failure: nothing changes and the command still counts as
// applied.
int XCmdSetUnitName::Apply(bool show) {
    XUnit* unit = GetOwner() ? GetOwner()->GetUnit(unitId_) : nullptr;
    if (unit) {
        unit->SetName(Name());
        unit->SetIcon(Icon());
        XGameView* view = GetGameView();
        if (show && view) view->RefreshUnitView(*unit);
    }
    return 1;
}
