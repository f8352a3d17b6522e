// Lines of the lobby's connection log carry texts the game server sent. Takes the first byte as
// the line's kind and first-line flag and the rest as UTF-16LE text, queues the line as the
// background connection does, and renders its panel markup: the markup must hold only the line's
// own tags (a server text can neither end its chapter nor colour, break or picture anything), and
// the queue must keep the line within its length.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/window/conn_log.h"
#include "ui/controls/buttons/ctrl_item.h"
#include "ui/controls/text/markup_text.h"

namespace {

class CountingLines : public XMarkupWordLines {
public:
    int32_t MarkupWidth() override { return 365; }
    enFont* MarkupFont() override { return nullptr; }
    void NewLine() override { ++lines; }
    int AddWord(XCtrlItem* item) override {
        item->Destroy();
        return 1;
    }
    int lines = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool error = (data[0] & 1) != 0;
    const bool first = (data[0] & 2) != 0;
    std::wstring text;
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));

    XConnLogQueue queue;
    queue.Add(text, error ? 1 : 0);
    XConnLogLine line;
    queue.Flush([&](const XConnLogLine& queued) { line = queued; });
    if (line.text.size() > kMaxConnLogLineLength || queue.Size() != 0) std::abort();

    const std::wstring markup = ConnLogMarkup(L"[12:34:56] ", line, first);
    size_t tags = 0;
    for (wchar_t c : markup) tags += c == L'[' ? 1 : 0;
    const size_t own = 4 + (first ? 0 : 1) + (error ? 2 : 0);
    if (tags != own) std::abort();
    for (wchar_t c : EscapeMarkupText(line.text))
        if (c == L'[' || c == L']' || c < 32) std::abort();

    XMarkupText renderer(markup, true);
    CountingLines lines;
    renderer.RenderChapter(L"xxx", lines);
    // Only the line's own break, when it has one, starts a new line.
    if (lines.lines > (first ? 0 : 1)) std::abort();
    return 0;
}
