/*
 * Keeps the one pointer to the registered session hooks and falls back to a null object, so
 * callers get a valid reference even before registration.
 */
#include "net/connection/net_session_hooks.h"

#include "core/base/user_data/log.h"

namespace {

XNullNetSessionHooks gDefaultSessionHooks;
XNetSessionHooks* gSessionHooks = nullptr;

}  // namespace

void XNullNetSessionHooks::AddMessage(const std::wstring& text, int32_t kind) {
    std::string narrow;
    // Characters outside ASCII become "?" in the log line.
    for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    if (kind == kMessageError) {
        LogError("%s", narrow.c_str());
    } else {
        LogNotice("%s", narrow.c_str());
    }
}

void SetNetSessionHooks(XNetSessionHooks* hooks) {
    gSessionHooks = hooks;
}

XNetSessionHooks& GetNetSessionHooks() {
    return gSessionHooks ? *gSessionHooks : gDefaultSessionHooks;
}
