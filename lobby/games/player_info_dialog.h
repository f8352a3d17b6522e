#pragma once
// XPlayerInfoDialog: another player's public account (alias, name, e-mail, country, rank, score,
// results, games in progress, avatar), fetched with one blocking request through the connection
// dialog when it is made; the player's cached avatar picture is brought up to date on the way.
// A dialog whose request failed, or whose reply could not be read, is never shown: its DoModal
// destroys it at once (a dialog without rows and without buttons could not be closed).
#include <cstdint>
#include <string>

#include "net/records/net_account_record.h"
#include "net/records/player_record.h"
#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;

class XPlayerInfoDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kLabelX = 44;
    static constexpr int32_t kValueX = 194;
    static constexpr int32_t kRowStep = 20;
    static constexpr int32_t kValueWidth = 200;
    static constexpr uint32_t kLabelColour = 0xFF67A3D4;
    static constexpr uint32_t kValueColour = 0xFFA00000;

    explicit XPlayerInfoDialog(const XNetPlayerRecord& player);

    // Shown only when loaded; otherwise destroyed at once, result 1.
    int32_t DoModal(bool destroyAfter) override;
    int OnScreenResize() override;
    int OnKeyDown() override;
    void Draw() override;

    int OnMailClicked();
    int OnOkClicked();

    bool IsLoaded() const { return loaded_; }
    bool HasPicture() const { return hasPicture_; }
    const std::string& Email() const { return email_; }
    XButtonsBlock* Buttons() const { return buttons_; }
    // The shown value texts, rows 0..9 (empty before loading).
    const std::wstring& Value(int32_t row) const { return values_[static_cast<size_t>(row)]; }

private:
    void Build(const XNetAccountRecord& account, XWin* picture);

    XButtonsBlock* buttons_ = nullptr;
    std::string email_;
    bool loaded_ = false;
    bool hasPicture_ = false;
    std::wstring values_[10];
};
