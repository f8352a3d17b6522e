#pragma once
// XTrafficLights: a three-state connection indicator (0 offline, 1 connecting, 2 online), one small
// picture per state with its tooltip; the chat's texts or the lobby's ones. It shows the picture of
// the current state at its own corner.
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XIcon;

class XTrafficLights : public XWin {
public:
    static constexpr int32_t kStateCount = 3;

    XTrafficLights(int32_t state, bool chatTexts);
    ~XTrafficLights() override;

    void Destroy() override;
    // Nothing when the state is the current one; a state outside 0..2 is kept and shows nothing.
    void ChangeState(int32_t state);
    // The help text of every icon shown now.
    void SetTooltip(const std::wstring& text);
    // The shown icon's help text (offline, then online, then connecting), else empty.
    std::wstring GetTooltip() const;
    void HideState(int32_t state);

    int32_t State() const { return state_; }
    XIcon* Icon(int32_t state) const;

private:
    bool Shown(int32_t state) const;

    std::array<XIcon*, kStateCount> icons_{};
    int32_t state_ = -1;
};
