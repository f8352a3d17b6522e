#pragma once
// The start-up intro: for each intro name a movie, or (as no movie decoder exists here) the
// still picture name + ".jpg" in an enLogo, shown in its own frame loop until its time is over
// or a key or mouse button is newly pressed.
#include <cstdint>
#include <string>
#include <vector>

// The still picture shown for an intro name.
std::string IntroPictureName(const std::string& name);

// What the intro's loop needs of the engine.
class XIntroHost {
public:
    virtual ~XIntroHost() = default;
    // Forgets keys and buttons held from before.
    virtual void resetInput() = 0;
    // Whether the file system can open the name.
    virtual bool fileExists(const std::string& name) = 0;
    virtual void sleep(uint32_t ms) = 0;
    // Hides the system, software and device cursors for the picture.
    virtual void hideCursors() = 0;
    virtual void renderFrame() = 0;
    // Polls keyboard and mouse; true when a key or the left, right or middle button was newly
    // pressed.
    virtual bool pollNewPress() = 0;
    virtual void pumpMessages() = 0;
    // Whether the program is asked to end (the window's close button, a termination signal):
    // the intro stops at once, as the main loop does.
    virtual bool closeSignalled() = 0;
    // Waits out the rest of the frame: a still picture shows nothing new from frame to frame, so
    // it is drawn no more often than the engine's frame-rate limit (its settings' refresh rate).
    virtual void waitForNextFrame() = 0;
    virtual void checkDevice() = 0;
    // The cursor mode of the settings again.
    virtual void restoreCursorMode() = 0;
};

// The engine's own: it reaches gEngine and its device.
class XEngineIntroHost : public XIntroHost {
public:
    void resetInput() override;
    bool fileExists(const std::string& name) override;
    void sleep(uint32_t ms) override;
    void hideCursors() override;
    void renderFrame() override;
    bool pollNewPress() override;
    void pumpMessages() override;
    bool closeSignalled() override;
    void waitForNextFrame() override;
    void checkDevice() override;
    void restoreCursorMode() override;

private:
    uint32_t lastFrameMs_ = 0;
    bool framed_ = false;
};

// True where no decoder for the intro movies is registered, which is always the case here.
bool WmvDecoderMissing();

// Plays the names in order (the default host when none is given).
void PlayIntro(const std::vector<std::string>& names, XIntroHost* host = nullptr);
