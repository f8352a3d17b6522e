/*
 * Shows the start-up pictures one after another in a frame loop of their own, with the engine
 * reached through a host that can be replaced. For each name PlayIntro clears the input, checks
 * that the picture exists, hangs an enLogo below the desktop and renders frames until its time
 * ends, a press skips it or the program is asked to close. The cursor mode is restored at the end
 * on every path.
 */
#include "ui/intro/intro.h"

#include <algorithm>

#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "core/engine/start_up_signals.h"
#include "core/files/file_system.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "platform/sys/clock.h"
#include "ui/intro/logo_window.h"

namespace {

constexpr uint32_t kPictureStartSleepMs = 35;

}  // namespace

void XEngineIntroHost::resetInput() {
    if (gEngine && gEngine->input) gEngine->input->reset();
}

bool XEngineIntroHost::fileExists(const std::string& name) {
    // The test is a real open that fills a buffer, which is then thrown away.
    if (!gEngine || !gEngine->fileSystem) return false;
    std::vector<uint8_t> bytes;
    return gEngine->fileSystem->openFile(name, &bytes) >= 0;
}

void XEngineIntroHost::sleep(uint32_t ms) {
    if (gEngineFactories.sleep)
        gEngineFactories.sleep(ms);
    else
        plat::SleepMs(ms);
}

void XEngineIntroHost::hideCursors() {
    if (enDevice* device = EngineDevice()) {
        device->setSoftwareCursor(false);
        device->showHardwareCursor(false);
    }
}

void XEngineIntroHost::renderFrame() {
    if (gEngine) gEngine->renderFrame();
}

bool XEngineIntroHost::pollNewPress() {
    if (!gEngine || !gEngine->input) return false;
    enInput& input = *gEngine->input;
    // The intro runs its own loop, so it refreshes the input itself. Both devices are polled
    // before the test, as the short-circuiting condition below could otherwise leave the mouse
    // unread.
    input.keyboard.poll();
    input.mouse.poll();
    return input.keyboard.firstPressed() >= 0 || input.mouse.isPressed(0) || input.mouse.isPressed(1) ||
           input.mouse.isPressed(2);
}

void XEngineIntroHost::pumpMessages() {
    if (gEngine) gEngine->pumpMessages();
}

bool XEngineIntroHost::closeSignalled() {
    return CloseSignalled() || (gEngine && (gEngine->closeRequested() || gEngine->quitRequested()));
}

void XEngineIntroHost::waitForNextFrame() {
    const int32_t rate = gEngine ? gEngine->settings.refreshRate : 0;
    // The first call has no earlier frame to measure from and does not wait; a rate of 0 or less
    // means no limit.
    if (rate > 0 && framed_) {
        // At a rate of 60 a frame lasts 1000 / 60 = 16 ms, so after 5 ms of work 11 are slept. The
        // cap of 1000 keeps the length at 1 ms or more.
        const uint32_t frameMs = 1000u / static_cast<uint32_t>(std::min(rate, 1000));
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 5 is 21
        // ms.
        const uint32_t spent = plat::TickCountMs() - lastFrameMs_;
        if (spent < frameMs) sleep(frameMs - spent);
    }
    // Stamped after the sleep, so the next frame is measured from the end of this wait.
    lastFrameMs_ = plat::TickCountMs();
    framed_ = true;
}

void XEngineIntroHost::checkDevice() {
    if (enDevice* device = EngineDevice()) device->checkDevice();
}

void XEngineIntroHost::restoreCursorMode() {
    if (enDevice* device = EngineDevice()) device->applyCursorMode();
}

std::string IntroPictureName(const std::string& name) {
    return name + ".jpg";
}

bool WmvDecoderMissing() {
    return true;
}

void PlayIntro(const std::vector<std::string>& names, XIntroHost* host) {
    XEngineIntroHost fallback;
    XIntroHost& h = host ? *host : fallback;
    const bool decoderMissing = WmvDecoderMissing();
    for (const std::string& name : names) {
        h.resetInput();
        // A movie would play here when a decoder and "data\<name>.wmv" exist; there is no
        // decoder on this platform, so the picture shows.
        if (!decoderMissing && h.fileExists("data\\" + name + ".wmv")) continue;
        const std::string picture = IntroPictureName(name);
        if (!h.fileExists(picture)) continue;
        auto* logo = new enLogo(picture);  // the desktop holds it; its removal destroys it
        if (!logo->parent || !logo->sprite()) {
            // Without the desktop nothing would draw it, and so its time would never run.
            logo->Destroy();
            continue;
        }
        h.sleep(kPictureStartSleepMs);
        // The age grows only in enLogo::Draw, so the loop depends on rendered frames: from -0.1 it
        // takes a little over 4.1 s of counted frame time.
        while (!logo->IsFinished()) {
            h.hideCursors();
            h.renderFrame();
            // A press ends this picture only; the next name starts with its input reset.
            if (h.pollNewPress()) break;
            h.pumpMessages();
            if (h.closeSignalled()) break;
            h.checkDevice();
            h.waitForNextFrame();
        }
        // The removal may free the logo, so it must not be used after this.
        logo->RemoveFromParent();
        // Asked again because the break above leaves only the frame loop; this one drops the
        // remaining names.
        if (h.closeSignalled()) break;
    }
    h.restoreCursorMode();
}
