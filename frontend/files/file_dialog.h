#pragma once
// XFileDialog: the game's modal file chooser for saved games (".svg") and replays (".rep"). It
// lists the entries of one folder ending with the wanted extension, newest first, lets the
// player pick one (open mode) or type a name (save mode), deletes files on request and asks
// before overwriting. It never reads or writes the chosen file itself: the caller builds it,
// may propose a name, runs it with DoModal(false), reads GetSelectedPath and destroys it.
//
// Results: 0 accepted, 1 cancelled (also nothing to open, or overwriting declined), 2 accepted
// through "Generate Script".
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCtrlItem;
class XSimpleListCtrl;
class XTextCtrlEx;
class XTextInputCtrl;
class enComplexSprite;

// Mode flags.
constexpr uint32_t kFileOpen = 0x01;        // pick an existing file; the list has the focus
constexpr uint32_t kFileEditName = 0x02;    // the name can be typed; overwrite and delete checks
constexpr uint32_t kFileNoFolders = 0x04;   // folders are not listed
constexpr uint32_t kFileGoUpRow = 0x08;     // a go-up row heads the list
constexpr uint32_t kFileReplays = 0x10;     // replays: OK follows the replay's playability
constexpr uint32_t kFileSavedGames = 0x20;  // saved games: OK follows the scenario's status
constexpr uint32_t kFileCareer = 0x40;      // career saves
constexpr uint32_t kFileNoTitle = 0x80;     // open mode without a title

// Results.
constexpr int32_t kFileAccepted = 0;
constexpr int32_t kFileCancelled = 1;
constexpr int32_t kFileScript = 2;

class XFileDialog : public XDialog {
public:
    static constexpr const char* kUpperTileName = "Scenarios_upper_tile.dds";
    static constexpr const char* kMiddleTileName = "Scenarios_middle_tile.dds";
    static constexpr const char* kLowerTileName = "Scenarios_lower_tile.dds";
    static constexpr const char* kSliderName = "slider_background.dds";
    static constexpr const char* kTypingFrameName = "Typing_place_frame_background.dds";
    static constexpr int32_t kWidth = 249;
    static constexpr int32_t kMaxRows = 8;
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    static constexpr uint32_t kNameColour = 0xFFFFFFFF;

    XFileDialog(const std::string& filter, const std::string& folder, uint32_t flags, const std::string& extension);
    ~XFileDialog() override;

    // A title of the caller's in place of the one the flags give.
    void SetTitle(const std::wstring& text);
    // Puts a proposed name into the name field.
    void SetFileName(const std::string& name);
    // The current folder and the name field's text joined with '/'.
    std::string GetSelectedPath() const;

    virtual int OnSelect(XCtrlItem* row);
    virtual int Accept();
    virtual int DeleteSelected();
    virtual int Cancel();
    virtual void ListFolder(const std::string& folder);
    virtual void Refresh(const std::string& folder);
    // Accept, then result 2 when it accepted.
    int AcceptScript();

    void Draw() override;
    int OnShow() override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    int OnSetFocus() override;
    int OnScreenResize() override;

    // The title's text key for the flags; null for none.
    static const char* TitleKey(uint32_t flags);

    uint32_t GetFlags() const { return flags_; }
    const std::string& GetFolder() const { return folder_; }
    int32_t GetVisibleRows() const { return visibleRows_; }
    int32_t GetRowHeight() const;
    XSimpleListCtrl* List() const { return list_; }
    XTextInputCtrl* NameField() const { return nameField_; }
    XButtonsBlock* Buttons() const { return buttons_; }
    XTextCtrlEx* Title() const { return title_; }
    bool IsOkEnabled() const;

private:
    bool IsOpenMode() const { return (flags_ & kFileOpen) != 0; }
    int OnRowActivated(XCtrlItem* row);
    int OnNameEnter();
    void FocusInput();
    void CloseWith(int32_t value);
    void EnableOk(bool enable);
    void UpdateOkForFile();
    std::wstring NameText() const;

    std::string filter_;
    std::string folder_;
    std::string pathFolder_;
    std::string extension_;
    uint32_t flags_ = 0;
    int32_t visibleRows_ = 0;
    XTextCtrlEx* title_ = nullptr;
    XSimpleListCtrl* list_ = nullptr;
    XTextInputCtrl* nameField_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    enComplexSprite* upperTile_ = nullptr;
    enComplexSprite* middleTile_ = nullptr;
    enComplexSprite* lowerTile_ = nullptr;
    enComplexSprite* slider_ = nullptr;
    enComplexSprite* typingFrame_ = nullptr;
    uint8_t closed_ = 0;
};
