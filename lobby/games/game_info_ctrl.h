#pragma once
// XGameInfoCtrl: the detail pane beside the lobby's lists. For a game or a challenge it shows the
// scenario's map preview in a frame, the side the player plays and the description of the terms;
// for a server message only its text. A list keeps one pane of each kind and refills it for every
// selection.
#include <cstdint>
#include <memory>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "ui/win.h"

class XBorderWithBg;
class XMarkupText;
class XMultiLineCtrl;
class XRaceLogoCtrl;
class XSmallMapIcon;
class XTiledWin;

class XGameInfoCtrl : public XWin {
public:
    static constexpr int32_t kTextWidth = 265;
    static constexpr int32_t kMapFrameSize = 146;

    XGameInfoCtrl(const XNetGameRecord& game, int32_t mode, int32_t height);
    XGameInfoCtrl(const XNetMessageRecord& message, int32_t height);
    XGameInfoCtrl(const XChallengeRecord& challenge, int32_t height);
    ~XGameInfoCtrl() override;

    void SetGame(const XNetGameRecord& game, int32_t mode);
    void SetChallenge(const XChallengeRecord& challenge);
    void SetMessage(const XNetMessageRecord& message);

    void Draw() override;
    int OnScreenResize() override;
    void SetSize(int32_t width, int32_t height) override;

    int32_t DetailMode() const { return mode_; }
    XRaceLogoCtrl* Badge() const { return badge_; }
    XSmallMapIcon* MapIcon() const { return mapIcon_; }
    XMultiLineCtrl* TextView() const { return textView_; }
    // The description last shown, as markup.
    const std::wstring& ShownText() const { return shown_; }

private:
    void BuildPane(int32_t height, bool withMap);
    // The preview is kept off the tree and drawn into the frame by the pane itself.
    void ReplaceMap(const std::string& scenario);
    void DropMap();
    void DrawMap();
    void ShowText(const std::wstring& text);

    XMultiLineCtrl* textView_ = nullptr;
    std::unique_ptr<XMarkupText> markup_;
    XRaceLogoCtrl* badge_ = nullptr;
    XSmallMapIcon* mapIcon_ = nullptr;
    XTiledWin* mapFrame_ = nullptr;
    XBorderWithBg* panel1_ = nullptr;
    XBorderWithBg* panel2_ = nullptr;
    int32_t mode_ = 0;
    std::wstring shown_;
};
