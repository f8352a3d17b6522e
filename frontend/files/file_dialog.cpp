/*
 * Runs a modal chooser over one folder. ListFolder fills the list and selects the first file,
 * which runs OnSelect; that copies the file's name into the name field, or refreshes into another
 * folder for a folder or go-up row. The resulting path is built from the name field, not from the
 * list. Accept checks name and file before closing, and CloseWith records the outcome in result
 * and closed_. OnScreenResize sets visibleRows_, which Draw reads, so a changed number of rows
 * needs a new layout.
 */
#include "frontend/files/file_dialog.h"

#include <algorithm>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "frontend/files/file_browser_host.h"
#include "frontend/files/file_headers.h"
#include "frontend/files/file_item.h"
#include "frontend/files/file_names.h"
#include "frontend/files/folder_listing.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/files.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kFileListTop = 55;
constexpr int32_t kFileNameWidth = 205;
constexpr int32_t kFileNameX = 22;
// The constants named BelowRows are added to the total height of the visible rows. With three rows
// of 20 pixels, 60 in all, the name field sits at y 120 and the buttons at 205.
constexpr int32_t kFileNameBelowRows = 60;
constexpr int32_t kFileButtonsBelowRows = 145;
constexpr int32_t kFileButtonsCentreWidth = 258;
constexpr int32_t kFileHeightBesideRows = 146;
constexpr int32_t kFileTitleX = 9;
constexpr int32_t kFileTitleY = 30;
constexpr int32_t kFileTitleWidth = 225;
constexpr int32_t kFileTitleHeight = 19;
constexpr int32_t kFileTitleFormat = 3;
constexpr int32_t kFileTypingFrameX = 2;
constexpr int32_t kFileLowerTileBelowRows = 87;
constexpr int32_t kFileSliderX = 235;
constexpr int32_t kFileOkIndex = 0;
constexpr uint32_t kFileEnterChar = 13;
constexpr uint32_t kFileEscapeChar = 27;
constexpr const wchar_t* kGoUpText = L"<Go Up>";

// Whether the file loaded is told separately, because an empty result can also mean that the later
// read failed. A negative stream size counts as zero instead of turning into a huge allocation,
// and a failed read returns no bytes rather than half a file.
std::vector<uint8_t> ReadBrowserFile(const std::string& path, bool* opened) {
    XMemoryStream plain(kDefaultMemoryBlockSize);
    *opened = LoadFile(plain, path);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int32_t>(plain.Size(), 0)));
    plain.Seek(0, 0);
    if (!bytes.empty() && !plain.Read(bytes.data(), static_cast<int32_t>(bytes.size()))) bytes.clear();
    return bytes;
}

std::wstring WidenBrowserName(const std::string& name) {
    return WidenFileName(name);
}

}  // namespace

void XFileDialog::SetTitle(const std::wstring& text) {
    if (title_) {
        title_->RemoveFromParent();
        title_ = nullptr;
    }
    title_ = new XTextCtrlEx(text, kTitleColour, kFileTitleWidth, kFileTitleHeight, gUIFonts[kSystemFont13],
                             kFileTitleFormat);
    AddChild(title_, false);
    title_->MoveToInParent(kFileTitleX, kFileTitleY);
}

// The order of the tests decides when flags are combined: saved games win over career, and
// kFileNoTitle counts only in open mode after both. So 0x81 gives no title, 0xA1 gives menu_load,
// and 0x80 alone gives menu_creatreplay.
const char* XFileDialog::TitleKey(uint32_t flags) {
    if (flags & kFileOpen) {
        if (flags & kFileSavedGames) return "menu_load";
        if (flags & kFileCareer) return "menu_career_load";
        if (flags & kFileNoTitle) return nullptr;
        return "menu_replay";
    }
    if (flags & kFileSavedGames) return "menu_savegame";
    if (flags & kFileCareer) return "menu_career_save";
    return "menu_creatreplay";
}

XFileDialog::XFileDialog(const std::string& filter, const std::string& folder, uint32_t flags,
                         const std::string& extension)
    : filter_(filter.substr(0, 255)), extension_(extension.substr(0, 255)), flags_(flags) {
    SetName("XFileDialog");
    // The middle tile has to be loaded before the list is built, because its texture height is the
    // row height that sizes the list.
    upperTile_ = LoadSprite(kUpperTileName);
    middleTile_ = LoadSprite(kMiddleTileName);
    lowerTile_ = LoadSprite(kLowerTileName);
    slider_ = LoadSprite(kSliderName);
    typingFrame_ = LoadSprite(kTypingFrameName);

    list_ = new XSimpleListCtrl(kWidth, kMaxRows * GetRowHeight(), true, kScrollCompact, false);
    list_->SetSelectHandler(XCallback<XCtrlItem*>(&XFileDialog::OnSelect, this));
    list_->SetActivateHandler(XCallback<XCtrlItem*>(&XFileDialog::OnRowActivated, this));
    AddChild(list_, false);
    list_->MoveToInParent(0, kFileListTop);

    buttons_ = new XButtonsBlock(0);
    // OK has to be the first button added, since kFileOkIndex finds it by position 0.
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XFileDialog::Accept, this));
    AddChild(buttons_, false);

    if (const char* key = TitleKey(flags_)) SetTitle(GetText(key));

    // Names are file names of the folder, whatever the length of the folder's path.
    nameField_ = new XTextInputCtrl(kFileNameWidth, static_cast<int32_t>(kMaxBrowserFileName), false,
                                    XTextInputCtrl::kNoBackground);
    nameField_->textColor = kNameColour;
    nameField_->enabled = (flags_ & kFileEditName) ? 1 : 0;
    if (!nameField_->enabled) nameField_->SetCursorKind(kCursorDefault);
    nameField_->SetEnterHandler(XCallback<>(&XFileDialog::OnNameEnter, this));
    AddChild(nameField_, false);

    list_->Clear();
    // By now the list, the buttons and the name field must all exist: selecting the first file
    // runs OnSelect, which writes the name field and can switch OK.
    ListFolder(folder);
    FocusInput();
    OnScreenResize();

    // A go-up row counts as an item, so this holds only for a list with no rows at all. OK is then
    // the sole button, and Accept closes the dialog as cancelled.
    if (list_->GetItemCount() == 0 && IsOpenMode()) {
        nameField_->SetText(GetText("filedialog_nofiles"));
    } else {
        buttons_->AddButton(GetText("stddb_delete"), XCallback<>(&XFileDialog::DeleteSelected, this));
        buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XFileDialog::Cancel, this));
        if (IsOpenMode() && (flags_ & kFileReplays) && GetFileBrowserHost().ShowAI())
            buttons_->AddButton(L"Generate Script", XCallback<>(&XFileDialog::AcceptScript, this));
    }
    OnScreenResize();
    // Adding buttons re-joins the row, which gives OK its normal look again.
    if (!list_->GetSelection().empty()) OnSelect(list_->GetSelection().front());
}

XFileDialog::~XFileDialog() {
    for (enComplexSprite* sprite : {upperTile_, middleTile_, lowerTile_, slider_, typingFrame_})
        if (sprite) sprite->Release();
}

int32_t XFileDialog::GetRowHeight() const {
    return SpriteTextureSize(middleTile_).height;
}

void XFileDialog::SetFileName(const std::string& name) {
    nameField_->SetText(WidenBrowserName(name));
    nameField_->UpdateView();
}

std::wstring XFileDialog::NameText() const {
    return nameField_->GetText();
}

std::string XFileDialog::GetSelectedPath() const {
    return JoinBrowserPath(pathFolder_, NarrowFileName(NameText()));
}

bool XFileDialog::IsOkEnabled() const {
    XButtonsBlockEntry* ok = buttons_->GetButton(kFileOkIndex);
    return ok && ok->button && ok->button->IsEnabled();
}

void XFileDialog::EnableOk(bool enable) {
    buttons_->EnableButton(kFileOkIndex, enable);
}

void XFileDialog::FocusInput() {
    SetFocus(IsOpenMode() ? static_cast<XWin*>(list_) : static_cast<XWin*>(nameField_));
}

// closed_ is set beside result because AcceptScript must tell a real acceptance from a call of
// Accept that returned with the dialog still open.
void XFileDialog::CloseWith(int32_t value) {
    LogDebug("file browser closed (result %d)", value);
    result = value;
    closed_ = 1;
    Close(1);
}

void XFileDialog::ListFolder(const std::string& folder) {
    XWinRef self(this);
    const bool ownCursor = gWaitCursor == nullptr;
    XWaitCursor* cursor = ownCursor ? new XWaitCursor() : nullptr;

    // folder may refer to folder_ itself, as when DeleteSelected refreshes the current folder.
    // FullFolderPath returns a new string before the assignment, and folder is not read
    // afterwards.
    folder_ = FullFolderPath(folder);
    pathFolder_ = folder_;
    std::vector<XFolderEntry> entries =
        SelectFolderEntries(GetFolderLister().List(folder_), extension_, (flags_ & kFileNoFolders) != 0);

    list_->Clear();
    if (flags_ & kFileGoUpRow) list_->AddItem(new XFileItem(XFileItem::kGoUpName, false, true, 0));
    // Only a file row may become first. Selecting a folder or the go-up row would make OnSelect
    // refresh into another folder while this listing is still under way.
    XCtrlItem* first = nullptr;
    for (const XFolderEntry& entry : entries) {
        auto* row = new XFileItem(entry.name, entry.isFolder, false, entry.modified);
        list_->AddItem(row);
        if (!first && !entry.isFolder) first = row;
    }
    list_->Relayout();
    // Selecting calls OnSelect for the row.
    if (first) list_->SelectItem(first);

    if (cursor) cursor->Destroy();
}

void XFileDialog::Refresh(const std::string& folder) {
    list_->Clear();
    ListFolder(folder);
    FocusInput();
    OnScreenResize();
}

int XFileDialog::OnSelect(XCtrlItem* item) {
    auto* row = dynamic_cast<XFileItem*>(item);
    if (!row) return 0;
    // Refresh clears the list this row belongs to, so a reference is held on the row until the
    // handler returns.
    XWinRef keep(row);
    if (row->IsGoUp()) {
        nameField_->SetText(kGoUpText);
        Refresh(ParentFolderPath(folder_));
        return 0;
    }
    if (row->IsFolder()) {
        Refresh(JoinBrowserPath(folder_, row->GetFileName()));
        return 0;
    }
    nameField_->SetText(WidenBrowserName(row->GetFileName()));
    nameField_->UpdateView();
    if (IsOpenMode()) UpdateOkForFile();
    return 0;
}

// Decides OK from the file's contents. With neither the replay nor the saved-game flag the button
// stays as it is. A replay that fails to open switches OK off, while a saved game that fails to
// open leaves the button unchanged.
void XFileDialog::UpdateOkForFile() {
    if (!(flags_ & (kFileReplays | kFileSavedGames))) return;
    const std::wstring name = NameText();
    bool opened = false;
    std::vector<uint8_t> bytes;
    // A file no loader would read is not opened for its preview either (OK tells the player).
    if (IsAcceptableFileName(name) && IsLoadableGameFile(GetSelectedPath()))
        bytes = ReadBrowserFile(GetSelectedPath(), &opened);
    XFileBrowserHost& host = GetFileBrowserHost();
    if (flags_ & kFileReplays) {
        // A replay that cannot be read cannot be watched either.
        EnableOk(opened && IsReplayPlayable(bytes, host));
    } else if (opened) {
        EnableOk(IsSavedGameLoadable(bytes, host));
    }
}

int XFileDialog::OnRowActivated(XCtrlItem*) {
    if (IsOkEnabled()) Accept();
    return 0;
}

int XFileDialog::OnNameEnter() {
    return Accept();
}

// A refused name or file returns with the dialog open so that the player can correct it, while a
// declined overwrite closes it as cancelled. The return value is 0 in each case, so the outcome is
// in result and closed_.
int XFileDialog::Accept() {
    XWinRef self(this);
    XFileBrowserHost& host = GetFileBrowserHost();
    host.FlushKeyboard();
    if (list_->GetItemCount() == 0 && IsOpenMode()) {
        CloseWith(kFileCancelled);
        return 0;
    }
    std::wstring name = NameText();
    // The extension is added only when the typed name opens no file and does not contain it: with
    // .svg, alpha becomes alpha.svg. The check that follows sees the lengthened name, so 252 bytes
    // plus 4 make 256 and are refused against the limit of 255.
    if (IsAcceptableFileName(name) && !IsFileReadable(GetSelectedPath()) && !extension_.empty() &&
        NarrowFileName(name).find(extension_) == std::string::npos)
        name += WidenBrowserName(extension_);
    // Only a plain name of this folder: a path typed here must not reach another folder.
    if (!IsAcceptableFileName(name)) {
        host.Ask("warning_018", kAskOk);
        return 0;
    }
    // GetSelectedPath reads the name field, so the completed name has to be written back before
    // the path is used below.
    if (name != NameText()) nameField_->SetText(name);
    // A game file that no loader would read (a FIFO, a link to a device, a file of gigabytes) is
    // refused here, where the player sees why, and the browser stays open.
    if (IsOpenMode() && (flags_ & (kFileReplays | kFileSavedGames)) && !IsLoadableGameFile(GetSelectedPath())) {
        LogWarning("the file %s cannot be loaded: not a regular file of a game file's size", GetSelectedPath().c_str());
        host.Ask("warning_file_not_loadable", kAskOk);
        return 0;
    }
    if (flags_ & kFileEditName) {
        const std::string path = GetSelectedPath();
        // A folder of that name counts as well. After the question it fails IsFileWritable, which
        // opens regular files only, so the dialog is not accepted with a folder as the target.
        if (plat::FileExists(path) || plat::DirectoryExists(path)) {
            if (host.Ask("warning_019", kAskOkCancel) != kAnswerOk) {
                CloseWith(kFileCancelled);
                return 0;
            }
            // The old file stays whole: the save replaces it only once the new one is written.
            if (!IsFileWritable(path)) {
                host.Ask("warning_018", kAskOk);
                return 0;
            }
        }
    }
    CloseWith(kFileAccepted);
    return 0;
}

int XFileDialog::AcceptScript() {
    // Cleared first so that afterwards closed_ speaks of this call alone. Only an accepted close
    // is turned into kFileScript; a cancelled one keeps its result.
    closed_ = 0;
    Accept();
    if (closed_ && result == kFileAccepted) result = kFileScript;
    return 0;
}

int XFileDialog::DeleteSelected() {
    XWinRef self(this);
    XFileBrowserHost& host = GetFileBrowserHost();
    const std::wstring name = NameText();
    const bool plain = IsAcceptableFileName(name);
    const std::string path = GetSelectedPath();
    // A name with a separator is turned down before its path is used, so the deletion stays in
    // this folder. In save mode the file must also exist, because the field may hold a name that
    // was never saved.
    if (!plain || ((flags_ & kFileEditName) && !plat::FileExists(path))) {
        host.Ask("delete_replay_info", kAskOk);
        return 0;
    }
    if (host.Ask("warning_delete_file", kAskOkCancel) != kAnswerOk) return 0;
    // A failed removal is not reported: the refreshed list shows what is there.
    plat::RemoveFile(path);
    Refresh(folder_);
    return 0;
}

int XFileDialog::Cancel() {
    CloseWith(kFileCancelled);
    return 0;
}

int XFileDialog::OnScreenResize() {
    const int32_t rowHeight = GetRowHeight();
    // At most kMaxRows rows are shown. Draw and the offsets below depend on this count, so it is
    // taken before anything is placed.
    visibleRows_ = std::min(list_->GetItemCount(), kMaxRows);
    const int32_t rowsHeight = visibleRows_ * rowHeight;
    list_->SetSize(kWidth, rowsHeight);
    list_->Relayout();
    const int32_t height = XButtonsBlock::kHeight + rowsHeight + kFileHeightBesideRows;
    SetSize(kWidth, height);
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - height) / 2);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kFileButtonsCentreWidth - buttons_->GetWidth()) / 2,
                             rowsHeight + kFileButtonsBelowRows);
    nameField_->MoveToInParent(kFileNameX, rowsHeight + kFileNameBelowRows);
    list_->MoveToInParent(0, kFileListTop);
    if (title_) title_->MoveToInParent(kFileTitleX, kFileTitleY);
    return 0;
}

void XFileDialog::Draw() {
    const int32_t rowsHeight = visibleRows_ * GetRowHeight();
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    DrawSpriteAt(0, 0, upperTile_);
    buttons_->PlaceConnector();
    const XSpriteSize middle = SpriteTextureSize(middleTile_);
    // The middle tile is one row high and is stretched over all visible rows; the typing frame and
    // the lower tile follow at offsets from the same height.
    StretchSprite(middleTile_, left, top + kFileListTop, left + static_cast<float>(middle.width),
                  top + static_cast<float>(kFileListTop + rowsHeight));
    DrawSpriteAt(kFileTypingFrameX, kFileListTop + rowsHeight, typingFrame_);
    DrawSpriteAt(0, kFileLowerTileBelowRows + rowsHeight, lowerTile_);
    if (!list_->IsOverflowing() && list_->GetFirstVisible() == 0 && visibleRows_ > 0) {
        const XSpriteSize slider = SpriteTextureSize(slider_);
        StretchSprite(slider_, left + kFileSliderX, top + kFileListTop,
                      left + static_cast<float>(kFileSliderX + slider.width),
                      top + static_cast<float>(kFileListTop + rowsHeight));
    }
    XWin::Draw();
}

int XFileDialog::OnShow() {
    LogDebug("file browser shown (mode 0x%02X, %d rows)", flags_, list_->GetItemCount());
    return XDialog::OnShow();
}

int XFileDialog::OnChar(uint32_t character) {
    if (character == kFileEscapeChar) return Cancel();
    if (character == kFileEnterChar) return Accept();
    return XDialog::OnChar(character);
}

int XFileDialog::OnKeyDown() {
    if (IsKeyDown(plat::kScanDelete, true)) {
        DeleteSelected();
        return 0;
    }
    return XDialog::OnKeyDown();
}

int XFileDialog::OnSetFocus() {
    // Focus given to the dialog itself is passed on to the list in open mode and to the name field
    // otherwise.
    FocusInput();
    // The base keeps the reference that losing the focus gives back.
    XWin::OnSetFocus();
    return 0;
}
