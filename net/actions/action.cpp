/*
 * Builds server actions and copies the packets they work on. Copies are made by CopyPacket, which
 * handlers reach through RequestCopy, ReplyCopy and ContextCopy. Each of these refills one buffer
 * and returns a reference to it, so a second call undoes earlier pops and overwrites what the
 * first reference shows.
 */
#include "net/actions/action.h"

#include <memory>

#include "core/base/user_data/log.h"
#include "net/connection/transparent_connection.h"

// The source is marked ok while it is copied and then gets its own status back, so the target ends
// up ok whatever the source's status was. The two must be different packets, because the target is
// cleared first.
void CopyPacket(XPacket& from, XPacket& to) {
    to.Clear();
    to.SetStatus(kPacketOk);
    const int32_t status = from.GetStatus();
    from.SetStatus(kPacketOk);
    to.Assign(from);
    from.SetStatus(status);
}

XAction::XAction(int32_t kind, XPacket* requestPacket, const std::wstring& text)
    : kind(kind), statusText(text) {
    if (statusText.size() > 256) statusText.resize(256);
    if (requestPacket) CopyPacket(*requestPacket, request);
}

XAction::~XAction() {
    LogDebug("~XAction 0x%08x %d", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), kind);
}

void XAction::Send(XAction* action) {
    if (action == nullptr) return;
    auto packet = std::make_unique<XPacket>();
    CopyPacket(action->RequestCopy(), *packet);
    // Without a connection the packet is dropped and nothing is reported.
    if (gTransparentConnection) gTransparentConnection->Post(std::move(packet), action->statusText);
}

XPacket& XAction::RequestCopy() {
    CopyPacket(request, requestCopy_);
    return requestCopy_;
}

XPacket& XAction::ReplyCopy() {
    CopyPacket(reply, replyCopy_);
    return replyCopy_;
}

XPacket& XAction::ContextCopy() {
    CopyPacket(context, contextCopy_);
    return contextCopy_;
}

void XAction::SetContextPacket(XPacket& packet) {
    CopyPacket(packet, context);
}

void XAction::SetRequestPacket(XPacket& packet) {
    CopyPacket(packet, request);
}

std::unique_ptr<XAction> MakeAction(int32_t kind, XPacket& request, const std::wstring& text,
                                    XActionHandler start, XActionHandler finish) {
    auto action = std::make_unique<XAction>(kind, &request, text);
    action->start = std::move(start);
    action->finish = std::move(finish);
    return action;
}
