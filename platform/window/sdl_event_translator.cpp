#include "platform/window/sdl_event_translator.h"

#include <SDL.h>

#include "platform/input/input_system.h"
#include "platform/input/sdl_scan_codes.h"

namespace plat {
namespace {

// SDL's button numbers to the mouse state's buttons: left, right, middle, fourth.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            return -1;
    }
}

// The character a key gives besides text: the control codes the toolkit reacts to, as the
// system's character messages carried them. Alt combinations give none (they were system keys).
uint32_t ControlCharacter(const SDL_KeyboardEvent& key) {
    const uint16_t mods = key.keysym.mod;
    if (mods & KMOD_ALT) return 0;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        default:
            break;
    }
    if ((mods & KMOD_CTRL) && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z)
        return static_cast<uint32_t>(key.keysym.sym - SDLK_a + 1);
    return 0;
}

}  // namespace

void SdlEventTranslator::translate(const SDL_Event& e, std::deque<WindowMessage>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({WindowMessageType::kClose, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input_.setForeground(true);
                    out.push_back({WindowMessageType::kActivate, 1});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.setForeground(false);
                    // Keys let go while another window has the focus send no release here.
                    input_.clearAsyncKeys();
                    out.push_back({WindowMessageType::kActivate, 0});
                    break;
                // A minimised or hidden window is inactive: nobody sees its frames, so none is
                // drawn.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    input_.setForeground(false);
                    out.push_back({WindowMessageType::kActivate, 0});
                    break;
                // Brought back, it is active again as on Windows, also where no window manager
                // hands it the focus (a bare X server).
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    input_.setForeground(true);
                    out.push_back({WindowMessageType::kActivate, 1});
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back({WindowMessageType::kClose, 0});
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.push_back({WindowMessageType::kSize, 0});
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The devices report changes of state, never the system's auto-repeat.
            if (!e.key.repeat) input_.keyEvent(ScanCodeFromSdl(e.key.keysym.scancode), down);
            if (down)
                if (const uint32_t c = ControlCharacter(e.key)) out.push_back({WindowMessageType::kChar, c});
            break;
        }
        case SDL_TEXTINPUT:
            for (wchar_t unit : Utf8ToUtf16(e.text.text))
                out.push_back({WindowMessageType::kChar, static_cast<uint32_t>(unit) & 0xFFFF});
            break;
        case SDL_MOUSEMOTION:
            input_.cursorMoved(e.motion.x, e.motion.y);
            input_.mouseMotion(e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input_.cursorMoved(e.button.x, e.button.y);
            input_.mouseButtonEvent(ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            int32_t notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input_.mouseWheel(notches * kWheelDelta);
            break;
        }
        default:
            break;
    }
}

}  // namespace plat
