#pragma once
// Warnings that no system box could show (no display, a display without the core fonts the
// window library's box draws with, other threads running beside the box) wait here for the
// game's own window: the window toolkit, registered above the engine, shows them in it once the
// start-up has put the window up. Any thread may queue one; the main thread shows them.
#include <cstddef>
#include <string>

class enWarningDisplay {
public:
    virtual ~enWarningDisplay() = default;
    // Shows the warning in the game's window, in front of everything, until the player closes it;
    // the program goes on meanwhile. Main thread.
    virtual void showWarning(const std::string& text, const std::string& caption) = 0;
};

// The display of the toolkit above the engine; null: warnings wait.
void SetWarningDisplay(enWarningDisplay* display);

// Keeps the warning for the game's window (logged: "warning kept for the game's window: CAPTION").
void QueueWindowWarning(const std::string& text, const std::string& caption);

// The start-up says so once the window and the game's first screen stand (the intro is over).
void MarkWindowStands();

// Once the window stands (start-up, then every frame): hands every waiting warning to the
// display, oldest first. Main thread. Returns how many.
size_t ShowQueuedWarnings();

// Warnings not yet shown.
size_t QueuedWarningCount();
