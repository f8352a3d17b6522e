#pragma once
// XScenarioBriefDescription: the in-game brief panel listing the scenario's objectives over the
// dialog backdrop, with a caption, a notice and an OK button. The in-game screen makes it once
// and shows it modally at the bottom left when the player asks for the objectives; Tab, Enter,
// Space and the button close it.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XMarkupText;
class XTransparentMultiLineCtrl;
class XTextCtrlEx;
class XTiledLocalCtrlItem;

class XScenarioBriefDescription : public XDialog {
public:
    static constexpr uint32_t kCaptionColor = 0x67A3D4;
    static constexpr uint32_t kObjectiveColor = 0xFF6901;

    XScenarioBriefDescription(int32_t width, int32_t height);
    ~XScenarioBriefDescription() override;

    void ClearText();
    // A text key's text, or the value widened; appended word by word in the objectives' colour.
    void AddText(const char* textOrKey);

    void Draw() override;
    int OnChar(uint32_t character) override;
    // At the bottom left of the screen, then the base's modal run.
    int32_t DoModal(bool destroyAfter) override;

    XTransparentMultiLineCtrl* GetTextArea() const { return textArea_; }
    XTiledLocalCtrlItem* GetOkButton() const { return ok_; }

    enComplexSprite* background = nullptr;

private:
    int OnOk();

    XMarkupText* markup_ = nullptr;  // owned
    XTransparentMultiLineCtrl* textArea_ = nullptr;
    XTiledLocalCtrlItem* ok_ = nullptr;
};
