#pragma once
// XScenarioItem: one row of a scenario list, drawn with the buttons-file look "tolv_std_item":
// the scenario's title in the menu font, cut with "..." to the room left by the completion
// medal (the whole title then becomes the tooltip), and the medal of how well it was won. The
// file browser's rows derive from it, and the chat builds its game lists from it.
#include <cstdint>
#include <string>

#include "ui/controls/buttons/local_ctrl_item.h"

class XIcon;

// The medal of a completion value: none for 0 (or less), "8507.dds" up to 24, "8508.dds" up to 49,
// "8509.dds" up to 74, "850A.dds" up to 99, "850B.dds" from 100. Null for none.
const char* CompletionIconName(int32_t completionValue);

class XScenarioItem : public XLocalCtrlItem {
public:
    static constexpr const char* kLookName = "tolv_std_item";
    static constexpr size_t kMaxTitle = 255;
    static constexpr size_t kMaxFileName = 259;
    // Room for the caption with and without a medal.
    static constexpr int32_t kCaptionRoomWithIcon = 180;
    static constexpr int32_t kCaptionRoomWithoutIcon = 193;
    static constexpr uint32_t kCaptionColour = 0xFFFFFFFF;

    XScenarioItem(const std::string& fileName, const std::wstring& title, int32_t completionValue);
    ~XScenarioItem() override;

    // The look, the medal, then the caption; a selected or pressed row shows them a pixel lower
    // and to the right.
    void Draw() override;
    // The scenario's file name: the name list look-ups compare.
    const char* GetName() override;
    const char* GetTextA() override;
    const wchar_t* GetTextW() override;

    const std::string& GetFileName() const { return fileName_; }
    const std::wstring& GetTitle() const { return title_; }
    // The caption as shown (cut to fit).
    std::wstring GetShownCaption() const;
    XIcon* GetIcon() const { return icon_; }
    bool HasIcon() const { return hasIcon_; }
    // Where the caption is drawn in the row for the current state.
    XPoint CaptionPlace();

protected:
    bool ShowsPressed();

    std::wstring title_;
    enScreenText* caption_ = nullptr;
    XIcon* icon_ = nullptr;
    bool hasIcon_ = false;
    std::string fileName_;
};
