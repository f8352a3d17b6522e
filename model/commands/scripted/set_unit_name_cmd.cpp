#include "model/commands/scripted/set_unit_name_cmd.h"

#include <algorithm>

#include "model/game_data.h"
#include "model/game_view.h"
#include "model/serial_io.h"

XCmdSetUnitName::XCmdSetUnitName(int32_t unitId, const std::string& name, const std::string& icon)
    : XCmdOf(cmdtype::kSetUnitName, kCommandVersion), unitId_(unitId) {
    const std::string n = cmdtext::Clip(name);
    const std::string i = cmdtext::Clip(icon);
    std::copy(n.begin(), n.end(), name_.begin());
    std::copy(i.begin(), i.end(), icon_.begin());
}

namespace {

// A field from a peer without a terminator is cut to 255 characters and terminated; bytes
// behind a terminator are kept, so a field read whole goes on unchanged.
void Terminate(std::array<uint8_t, kCommandTextBytes>& field) {
    if (std::find(field.begin(), field.end(), uint8_t{0}) == field.end()) field.back() = 0;
}

}  // namespace

int XCmdSetUnitName::Read(XStream& body) {
    serial::ReadI32(body, unitId_) && body.Read(name_.data(), kCommandTextBytes) &&
        body.Read(icon_.data(), kCommandTextBytes);
    Terminate(name_);
    Terminate(icon_);
    return 1;
}

bool XCmdSetUnitName::WriteBody(XStream& body) const {
    // Saves and the opponent never get an unterminated field, whatever filled the members.
    std::array<uint8_t, kCommandTextBytes> name = name_;
    std::array<uint8_t, kCommandTextBytes> icon = icon_;
    Terminate(name);
    Terminate(icon);
    return serial::WriteI32(body, unitId_) && body.Write(name.data(), kCommandTextBytes) &&
           body.Write(icon.data(), kCommandTextBytes);
}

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
