#pragma once
// XConsole: the message console, a modal window showing the latest lines written by scripts and
// the 3D view, with a command line whose input runs as a line of Lua in the engine's script
// host. One console exists: the start-up makes it (CreateConsole) and the 3D view keeps it and
// opens it with the key left of 1; the lines and the command history survive between openings.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class XTextCtrl;
class XTextInputCtrl;
class XTiledWin;

class XConsole : public XDialog {
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 400;
    static constexpr int32_t kSkin = 2;
    static constexpr int32_t kMaxShownLines = 22;
    static constexpr int32_t kLineX = 40;
    static constexpr int32_t kNewestLineY = 280;
    static constexpr int32_t kLineStep = 10;
    static constexpr XPoint kInputPlace{40, 300};
    static constexpr int32_t kInputWidth = 400;
    static constexpr int32_t kInputLength = 255;
    // Black; the toolkit draws alpha as given, so the colour is opaque.
    static constexpr uint32_t kLineColour = 0xFF000000;
    static constexpr uint32_t kEscape = 27;
    static constexpr uint32_t kGraveAccent = 96;

    XConsole();
    ~XConsole() override;

    // No dimmed backdrop: the battlefield stays in sight.
    void Draw() override;
    // Esc and the grave accent close the console.
    int OnChar(uint32_t character) override;
    // Up and Down walk the command history.
    int OnKeyDown() override;
    int OnSetFocus() override;
    int OnScreenResize() override;

    // Appends a line (8-bit text, widened byte by byte); the oldest goes beyond 22.
    void AddLine(const char* text);
    // Enter in the command line.
    int OnEnter();

    XTextInputCtrl* GetInput() const;
    XTiledWin* GetBackground() const { return background_; }
    const std::list<XTextCtrl*>& GetShownLines() const { return shown_; }
    const std::vector<std::string>& GetHistory() const { return history_; }
    // The history position: an index into the history, its size standing for the new line.
    size_t GetHistoryPosition() const { return position_; }

private:
    void LayOutLines();
    void ShowHistoryEntry();

    XTiledWin* background_ = nullptr;
    XTextInputCtrl* input_ = nullptr;
    std::list<XTextCtrl*> shown_;
    std::vector<std::string> history_;
    size_t position_ = 0;
};

// Runs a command line in the engine's script host; the console's, replaceable by tests.
using XConsoleRunner = void (*)(const char* line);
void SetConsoleRunner(XConsoleRunner runner);

// Makes the one console (the start-up's hook); the caller hands it to the 3D view, which keeps
// and destroys it.
XConsole* CreateConsole();
// The console, or null.
XConsole* GetConsole();
