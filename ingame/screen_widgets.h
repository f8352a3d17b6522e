#pragma once
// The screen's own texts over the battlefield: the header lines, the turns-left label and the
// debug text, with what the header is written from.
#include <cstdint>
#include <memory>
#include <string>

class XTextCtrl;
class XTextCtrlEx;

// The header's one-line texts.
enum XHeaderText { kHeaderTitle = 0, kHeaderAuxiliary = 1, kHeaderVersus = 2, kHeaderTextCount = 3 };

// Takes the turns-left label off the window tree and destroys it, as a kept window is.
struct XTurnsLeftRelease {
    void operator()(XTextCtrl* label) const;
};

struct XScreenWidgets {
    // Scenario title or balance, auxiliary line, versus line; the turn banner wraps its text.
    XTextCtrl* headerTexts[kHeaderTextCount] = {nullptr, nullptr, nullptr};
    XTextCtrlEx* turnBanner = nullptr;
    std::wstring turnBannerText;
    std::wstring auxiliaryText;
    // The players' genders, -1 unknown (the turn banner's pronouns): set back at each start of play.
    int32_t playerGenders[2] = {-1, -1};
    // The turns-left label (created on first use), held by the screen until it goes.
    std::unique_ptr<XTextCtrl, XTurnsLeftRelease> turnsLeftText;
    XTextCtrl* debugText = nullptr;
};
