/*
 * Shows engine warnings as the game's own message boxes. Installing hands the engine a pointer to
 * one display object, whose showWarning makes a box and pushes it as modal.
 */
#include "ui/controls/dialogs/warning_box.h"

#include "core/base/texts/string_helpers.h"
#include "core/engine/window_warnings.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/modal_stack.h"

namespace {

// The sound number is not used by the stock boxes.
constexpr int32_t kWarningBoxSound = 714;

class XWarningBoxes : public enWarningDisplay {
public:
    void showWarning(const std::string& text, const std::string& caption) override {
        PushModal(MakeWarningBox(text, caption), false);
    }
};

// Lives as long as the program, so the registered pointer stays valid until it is taken back.
XWarningBoxes gWarningBoxes;

}  // namespace

XMessageBox* MakeWarningBox(const std::string& text, const std::string& caption) {
    return new XMessageBox(NarrowToWString(caption + "\n\n" + text), kStdOk, nullptr, kWarningBoxSound);
}

void InstallWarningBoxes() {
    SetWarningDisplay(&gWarningBoxes);
}

void UninstallWarningBoxes() {
    SetWarningDisplay(nullptr);
}
