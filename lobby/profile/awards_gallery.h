#pragma once
// The victory awards of the own profile page: XAwardsGallery, a row of the award icons in which
// the awards not yet won are shaded, and the current award shown in the page's standing area.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/win.h"

class XIcon;
class XTextCtrl;
class XTiledSprite;

class XAwardsGallery : public XWin {
public:
    static constexpr int32_t kHeight = 68;
    static constexpr const char* kShadeTexture = "8513.dds";

    explicit XAwardsGallery(int32_t victories);
    ~XAwardsGallery() override;

    void Destroy() override;
    // Shades the awards that need more victories than these.
    void SetVictories(int32_t victories);

    struct Entry {
        int32_t winsNeeded = 0;
        XIcon* icon = nullptr;
        XTiledSprite* shades[2] = {nullptr, nullptr};
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    int32_t Victories() const { return victories_; }
    bool IsShaded(size_t entry) const;

private:
    void DropShades(Entry& entry);

    XTextCtrl* title_ = nullptr;
    std::vector<Entry> entries_;
    int32_t victories_ = 0;
};

// The award the standing area shows for a victory count: its texture (null without one) and its
// tooltip (with the victories still needed for the next award, while there is one; without an
// award, below 25 victories, how many are still needed for the first).
struct XCurrentAward {
    const char* texture = nullptr;
    std::wstring tooltip;
};
XCurrentAward GetCurrentAward(int32_t victories);
