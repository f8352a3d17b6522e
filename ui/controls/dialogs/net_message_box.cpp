/*
 * Builds a message box from a server message and opens its link once the modal loop has ended. The
 * link settles the buttons when the box is made: an openable one gives a link button and a cancel
 * button, anything else leaves the stock OK. DoModal then weighs the answer together with that
 * same decision.
 */
#include "ui/controls/dialogs/net_message_box.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "platform/sys/launcher.h"

namespace {

// Forces a terminator into the last element of both fields, so reading them as strings stops
// inside the arrays even when they arrive full.
XNetMessageInfo TerminatedNetInfo(const XNetMessageInfo& info) {
    XNetMessageInfo copy = info;
    copy.text[XNetMessageInfo::kFieldSize - 1] = '\0';
    copy.link[XNetMessageInfo::kFieldSize - 1] = '\0';
    return copy;
}

// The message, with a link that will not be opened written under it.
std::wstring NetBoxText(const XNetMessageInfo& info) {
    std::wstring text = NarrowToWString(info.Text());
    const std::string link = info.Link();
    if (!link.empty() && !IsOpenableWebLink(link)) text += L"[br]" + NarrowToWString(link);
    return text;
}

uint32_t NetBoxFlags(const XNetMessageInfo& info) {
    // Zero asks for no stock button, so the link button added by the constructor comes first and
    // answers 0.
    return IsOpenableWebLink(info.Link()) ? 0 : kStdOk;
}

}  // namespace

XNetMessageBox::XNetMessageBox(const XNetMessageInfo& info, const char* linkButtonKey)
    : XMessageBox(NetBoxText(TerminatedNetInfo(info)), NetBoxFlags(TerminatedNetInfo(info)), nullptr, kSound),
      info_(TerminatedNetInfo(info)) {
    const std::string link = info_.Link();
    openable_ = IsOpenableWebLink(link);
    if (!link.empty() && !openable_) LogWarning("server message link is not a web address; shown as text");
    if (openable_) {
        AddButton(GetText(linkButtonKey ? linkButtonKey : ""));
        AddButton(GetText("stddb_cancel"));
        OnScreenResize();
    }
}

XNetMessageBox::~XNetMessageBox() = default;

int32_t XNetMessageBox::DoModal(bool destroyAfter) {
    // The box may be gone after the loop.
    const std::string link = info_.Link();
    const bool openable = openable_;
    const int32_t answer = XMessageBox::DoModal(destroyAfter);
    // OK on a box without an openable link also answers 0, so the answer alone is not enough.
    if (answer == 0 && openable && !plat::GetLauncher().openAddress(link))
        LogError("could not start the browser for a server message link");
    return answer;
}
