#pragma once
// What the quick tools strip asks of the engine and of the modal dialogs it opens: the display
// mode, the screenshot counter and report, the frame step, the keyboard, and the message box,
// help browser and menus it runs. The engine host answers from gEngine and runs the real
// dialogs; tests record instead.
#include <cstdint>
#include <string>

class XInstantMenuHost {
public:
    virtual ~XInstantMenuHost() = default;
    virtual bool IsFullScreen();
    // Applies a copy of the engine's video settings with the full-screen flag set, then clears
    // the flag of the engine's own record.
    virtual void SwitchToFullScreen();
    // The engine's frame-run counter (1: a screenshot on the next frame).
    virtual int32_t CaptureCount();
    virtual void SetCaptureCount(int32_t count);
    // The renderer's report of a finished screenshot with its file name.
    virtual bool ScreenshotReported(std::string* fileName);
    virtual void ClearScreenshotReport();
    // The step of the slide: the smaller of the frame time and the timer's cap.
    virtual float FrameDelta();
    // Left Alt, Right Alt or Alt down in the system's asynchronous key state.
    virtual bool AltDown();
    // The keyboard's current state becomes its previous one: keys still held are no new presses.
    virtual void SettleKeyboard();
    // Runs a message box modally (destroyed afterwards); the index of the button pressed.
    virtual int32_t RunMessageBox(const std::wstring& text, uint32_t buttonFlags, const char* name);
    // Runs the help browser on "help.txt" modally (destroyed afterwards).
    virtual void RunHelp(bool outsideGame, int32_t chapter);
    // Runs the in-game quick menu modally; its result.
    virtual int32_t RunQuickMenu();
    // Runs the options menu with its exit entries modally.
    virtual void RunOptionsMenu();
    // Asks the main window to close (the program ends).
    virtual void CloseMainWindow();
};

// The registered host; the engine host when none is. Set null to go back.
XInstantMenuHost* GetInstantMenuHost();
void SetInstantMenuHost(XInstantMenuHost* host);
