/*
 * Fetches clipboard text through the engine's window. The 8-bit reader converts the wide reader's
 * result, and writes its output only after that read succeeds.
 */
#include "ui/clipboard.h"

#include "core/engine/engine.h"
#include "platform/window/main_window.h"

bool ReadClipboardWide(std::wstring* out) {
    if (!out || !gEngine || !gEngine->window) return false;
    return gEngine->window->readClipboardText(out);
}

bool ReadClipboardText8(std::string* out) {
    std::wstring wide;
    if (!out || !ReadClipboardWide(&wide)) return false;
    *out = plat::Utf16ToLatin1(wide);
    return true;
}
