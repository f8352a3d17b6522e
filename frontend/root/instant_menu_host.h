#pragma once
// What the quick tools strip asks of the engine and of the modal dialogs it opens: the display
// mode, the screenshot counter and report, the frame step, the keyboard, and the message box,
// help browser and menus it runs. XEngineInstantMenuHost answers from gEngine and runs the real
// dialogs; tests record instead.
#include <cstdint>
#include <string>

class XInstantMenuHost {
public:
    virtual ~XInstantMenuHost() = default;
    virtual bool IsFullScreen() = 0;
    // Applies a copy of the engine's video settings with the full-screen flag set, then clears
    // the flag of the engine's own record.
    virtual void SwitchToFullScreen() = 0;
    // The engine's frame-run counter (1: a screenshot on the next frame).
    virtual int32_t CaptureCount() = 0;
    virtual void SetCaptureCount(int32_t count) = 0;
    // The renderer's report of a finished screenshot with its file name.
    virtual bool ScreenshotReported(std::string* fileName) = 0;
    virtual void ClearScreenshotReport() = 0;
    // The step of the slide: the smaller of the frame time and the timer's cap.
    virtual float FrameDelta() = 0;
    // Left Alt, Right Alt or Alt down in the system's asynchronous key state.
    virtual bool AltDown() = 0;
    // The keyboard's current state becomes its previous one: keys still held are no new presses.
    virtual void SettleKeyboard() = 0;
    // Runs a message box modally (destroyed afterwards); the index of the button pressed.
    virtual int32_t RunMessageBox(const std::wstring& text, uint32_t buttonFlags, const char* name) = 0;
    // Runs the help browser on "help.txt" modally (destroyed afterwards).
    virtual void RunHelp(bool outsideGame, int32_t chapter) = 0;
    // Runs the in-game quick menu modally; its result.
    virtual int32_t RunQuickMenu() = 0;
    // Runs the options menu with its exit entries modally.
    virtual void RunOptionsMenu() = 0;
    // Asks the main window to close (the program ends).
    virtual void CloseMainWindow() = 0;
};

// The running engine, its renderer and input, and the real dialogs.
class XEngineInstantMenuHost : public XInstantMenuHost {
public:
    bool IsFullScreen() override;
    void SwitchToFullScreen() override;
    int32_t CaptureCount() override;
    void SetCaptureCount(int32_t count) override;
    bool ScreenshotReported(std::string* fileName) override;
    void ClearScreenshotReport() override;
    float FrameDelta() override;
    bool AltDown() override;
    void SettleKeyboard() override;
    int32_t RunMessageBox(const std::wstring& text, uint32_t buttonFlags, const char* name) override;
    void RunHelp(bool outsideGame, int32_t chapter) override;
    int32_t RunQuickMenu() override;
    void RunOptionsMenu() override;
    void CloseMainWindow() override;
};

// The registered host; the engine host when none is. Set null to go back.
XInstantMenuHost* GetInstantMenuHost();
void SetInstantMenuHost(XInstantMenuHost* host);
