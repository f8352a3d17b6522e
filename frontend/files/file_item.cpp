/*
 * Builds and draws a browser row on top of the scenario row: the constructor picks the icon and
 * completes the tooltip, and Draw adds the icon to what the base has drawn. The row holds its
 * icon's reference and releases it when destroyed.
 */
#include "frontend/files/file_item.h"

#include <ctime>

#include "core/base/texts/text_table.h"
#include "frontend/files/file_names.h"
#include "core/render/complex_sprite.h"
#include "ui/looks/load_sprite.h"

namespace {

// The icon sits left of the caption, which starts at x 34 in a row without a medal.
constexpr int32_t kFileIconX = 14;
constexpr int32_t kFileIconY = 4;

// The local time's text, byte by byte (the C locale's strftime writes ASCII).
std::wstring WidenAscii(const std::string& text) {
    std::wstring out;
    for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

std::wstring FormatLocalTime(const std::tm& local, const char* format) {
    // strftime returns 0 when the text does not fit into the 64 bytes, and the part is then left
    // out.
    char buffer[64];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return length == 0 ? std::wstring() : WidenAscii(std::string(buffer, length));
}

}  // namespace

std::wstring FileModifiedText(int64_t modified) {
    std::wstring text = GetText("file_modified");
    // Nanoseconds become whole seconds: 1700000000500000000 gives 1700000000.
    const std::time_t seconds = static_cast<std::time_t>(modified / 1000000000);
    std::tm local{};
    if (modified <= 0 || !localtime_r(&seconds, &local)) return text;
    const std::wstring date = FormatLocalTime(local, "%x");
    const std::wstring time = FormatLocalTime(local, "%H:%M");
    if (!date.empty()) text += L" " + date;
    if (!time.empty()) text += L" " + time;
    return text;
}

XFileItem::XFileItem(const std::string& name, bool isFolder, bool isGoUp, int64_t modified)
    : XScenarioItem(name, WidenFileName(name), 0),
      name_(name.substr(0, kMaxTitle)),
      isFolder_(isFolder ? 1 : 0),
      isGoUp_(isGoUp ? 1 : 0) {
    if (isGoUp) fileIcon_ = LoadSprite(kGoUpIconName);
    else if (isFolder) fileIcon_ = LoadSprite(kFolderIconName);
    if (isGoUp) return;
    std::wstring help;
    // The base may already have set a help text. It is copied first, because SetHelpText replaces
    // it, and the time goes after it.
    if (const wchar_t* cut = GetHelpText()) help = std::wstring(cut) + L" ";
    help += FileModifiedText(modified);
    SetHelpText(help.c_str());
}

XFileItem::~XFileItem() {
    if (fileIcon_) fileIcon_->Release();
}

void XFileItem::Draw() {
    XScenarioItem::Draw();
    if (fileIcon_) {
        // A pressed row moves its icon by one pixel, from 14, 4 to 15, 5.
        const int32_t shift = ShowsPressed() ? 1 : 0;
        DrawSpriteAt(kFileIconX + shift, kFileIconY + shift, fileIcon_);
    }
}
