/*
 * Runs a dialog as a nested loop and hands back its result. DoModal puts the dialog on the modal
 * stack, blocks in RunModalLoop until it closes, then cleans up; handlers called meanwhile, such
 * as OnChar, leave their answer in result.
 */
#include "ui/controls/dialogs/dialog.h"

#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/looks/load_sprite.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

XDialog::XDialog() = default;

XDialog::~XDialog() {
    ReleaseBackdrop();
}

void XDialog::ReleaseBackdrop() {
    if (backdrop) backdrop->Release();
    backdrop = nullptr;
}

void XDialog::Draw() {
    if (backdrop) {
        const XScreenSize screen = GetScreenSize();
        StretchSprite(backdrop, 0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
    }
    XWin::Draw();
}

int XDialog::OnChar(uint32_t character) {
    if (cancelKey != 0 && character == static_cast<uint32_t>(cancelKey)) {
        Close(1);
        // Setting this after Close is in time, because DoModal reads it once the loop has
        // returned.
        result = kDialogCancelled;
    }
    return 0;
}

int32_t XDialog::DoModal(bool destroyAfter) {
    if (inModalLoop) return 0;
    XWinRef self(this);  // the caller's reference may go with destroyAfter
    // A backdrop that is already set is kept, and a dialog without children gets none.
    if (!children.empty() && !backdrop) backdrop = LoadSprite(kBackdropName);
    PushModal(this, true);
    SetFocus(this);
    RunModalLoop(this);
    if (gEngine && gEngine->input) gEngine->input->keyboard.flush();
    // Taken before the dialog may be destroyed.
    const int32_t value = result;
    RemoveFromParent();
    ReleaseBackdrop();
    if (destroyAfter) Destroy();
    return value;
}
