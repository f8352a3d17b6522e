/*
 * Keeps the one registered context, which it does not own, and answers with a static null context
 * whenever none is set.
 */
#include "net/links/net_session_context.h"

#include "net/protocol/server_errors.h"

namespace {

XNullNetSessionContext gNullContext;
XNetSessionContext* gContext = nullptr;

}  // namespace

std::wstring XNullNetSessionContext::ScenarioTitle(const std::string& scenario) {
    return WidenBytes(scenario);
}

void SetNetSessionContext(XNetSessionContext* context) {
    gContext = context;
}

XNetSessionContext& GetNetSessionContext() {
    return gContext ? *gContext : gNullContext;
}
