// The avatar control against the test game server: the choice of a picture (only 64 x 64 ones;
// another size asks again and keeps the previous file), the upload table (an upper-case ".JPG"
// sent, a ".jpeg" refused silently, a file that is no JPEG refused by the server with "something
// wrong!"), the unconfirmed avatar shaded and marked with only the delete button offered, the
// delete, and no buttons while the chat is off.
#include "lobby/profile/manage_avatar.h"

#include <filesystem>

#include "frontend/profiles/avatar_files.h"
#include "lobby/tests/profile/profile_page_support.h"
#include "net/protocol/server_protocol.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

class ManageAvatarTest : public profiletest::ProfilePageFixture {
protected:
    void SetUp() override {
        ProfilePageFixture::SetUp();
        account.pictureState = kAvatarNone;
        GetNetDataStore()->SetAccountRecord(account);
        SetAvatarFileChooser([this]() -> std::optional<std::string> {
            if (choices.empty()) return std::nullopt;
            const std::string next = choices.front();
            choices.erase(choices.begin());
            return next;
        });
        // The lobby's session state exists while the page does.
        GetGameServer();
        control = new XManageAvatar();
        root->AddChild(control, false);
        control->SetAccount(account);
    }
    void TearDown() override {
        SetAvatarFileChooser(nullptr);
        ProfilePageFixture::TearDown();
    }
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = scratch->dir.str() + "/" + name;
        EXPECT_TRUE(nettest::WriteRaw(path, bytes));
        return path;
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        if (control->LoadButton()->parent) out.push_back("load");
        if (control->UploadButton()->parent) out.push_back("upload");
        if (control->DeleteButton()->parent) out.push_back("delete");
        return out;
    }

    XManageAvatar* control = nullptr;
    std::vector<std::string> choices;
};

TEST_F(ManageAvatarTest, OnlyAPictureOf64By64IsChosen) {
    EXPECT_STREQ(control->Picture()->GetHelpText(), L"no_avatar_selected");
    const std::string good = File("me.jpg", profiletest::Jpeg(64, 64));
    const std::string wide = File("wide.jpg", profiletest::Jpeg(65, 64));
    const std::string tall = File("tall.jpg", profiletest::Jpeg(64, 63));
    // The first choice is taken.
    choices = {good};
    control->ChooseFile();
    EXPECT_EQ(control->ChosenFile(), good);
    EXPECT_EQ(control->Picture()->GetWidth(), 64);
    EXPECT_TRUE(boxes.texts.empty());
    // Wrong sizes ask again (Yes), then give up (No): the previous file stays chosen and shown.
    choices = {wide, tall};
    boxes.answers = {0, 1};
    control->ChooseFile();
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"wrong_avatar_file_error", L"wrong_avatar_file_error"}));
    EXPECT_EQ(control->ChosenFile(), good);
    EXPECT_EQ(control->Picture()->GetWidth(), 64);
    EXPECT_EQ(control->Picture()->GetHelpText(), nullptr);
    control->Tick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"load", "upload"}));
}

TEST_F(ManageAvatarTest, UploadsAndRefusals) {
    const struct {
        const char* name;
        std::vector<uint8_t> chosenBytes;  // what the file holds when it is chosen
        std::vector<uint8_t> sentBytes;    // and when it is sent (empty: the same)
        size_t sent;
        const wchar_t* box;                // null: none
        bool cleared;
        int32_t serverState;
    } cases[] = {
        {"upper.JPG", profiletest::Jpeg(64, 64), {}, 1, L"upload_successfull", false, kAvatarUnconfirmed},
        {"five.jpeg", profiletest::Jpeg(64, 64), {}, 0, nullptr, true, kAvatarNone},
        {"noext", profiletest::Jpeg(64, 64), {}, 0, nullptr, true, kAvatarNone},
        {"changed.jpg", profiletest::Jpeg(64, 64), {'n', 'o', 't', ' ', 'j', 'p', 'g'}, 1, L"something wrong!", false,
         kAvatarNone},
    };
    for (const auto& c : cases) {
        fixture->server.World().AddAccount("Anna", "secret");
        control->SetAccount(account);
        DeleteProfileFile("Anna");
        boxes.texts.clear();
        const std::string path = File(c.name, c.chosenBytes);
        choices = {path};
        control->ChooseFile();
        ASSERT_EQ(control->ChosenFile(), path) << c.name;
        if (!c.sentBytes.empty()) File(c.name, c.sentBytes);
        const size_t before = RequestsOf(kRequestUploadAvatar);
        control->Upload();
        EXPECT_EQ(RequestsOf(kRequestUploadAvatar) - before, c.sent) << c.name;
        EXPECT_EQ(boxes.texts, c.box ? std::vector<std::wstring>{c.box} : std::vector<std::wstring>{}) << c.name;
        EXPECT_EQ(control->ChosenFile().empty(), c.cleared) << c.name;
        EXPECT_EQ(ServerAccount().record.pictureState, c.serverState) << c.name;
        const bool uploaded = c.serverState == kAvatarUnconfirmed;
        EXPECT_EQ(control->TakeAccountChanged(), uploaded) << c.name;
        EXPECT_EQ(std::filesystem::exists(AvatarPath("Anna")), uploaded) << c.name;
        if (uploaded) {
            EXPECT_EQ(control->Account().pictureState, kAvatarUnconfirmed);
            EXPECT_EQ(std::string(control->Account().password), "secret") << "the profile's own password";
        }
    }
}

TEST_F(ManageAvatarTest, AnUnconfirmedAvatarIsMarkedAndCanBeDeleted) {
    choices = {File("me.jpg", profiletest::Jpeg(64, 64))};
    control->ChooseFile();
    control->Upload();
    control->SetAccount(control->Account());
    control->Tick();
    EXPECT_TRUE(control->IsMarked());
    EXPECT_STREQ(control->Marker()->GetHelpText(), L"upload_successfull");
    EXPECT_EQ(Shown(), std::vector<std::string>{"delete"});
    // The cached picture is the one uploaded.
    EXPECT_EQ(control->Picture()->GetWidth(), 64);

    // Declined: nothing is sent.
    boxes.texts.clear();
    boxes.answer = 1;
    control->Delete();
    EXPECT_EQ(RequestsOf(kRequestDeleteAvatar), 0u);
    boxes.answer = 0;
    control->Delete();
    EXPECT_EQ(RequestsOf(kRequestDeleteAvatar), 1u);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"delete_av_warning", L"delete_av_warning",
                                                      L"delete_successfull"}));
    EXPECT_EQ(ServerAccount().record.pictureState, kAvatarNone);
    EXPECT_FALSE(std::filesystem::exists(AvatarPath("Anna")));
    EXPECT_STREQ(control->Picture()->GetHelpText(), L"no_avatar_selected");
    EXPECT_TRUE(control->ChosenFile().empty());
    control->Tick();
    EXPECT_FALSE(control->IsMarked());
    EXPECT_EQ(Shown(), std::vector<std::string>{"load"});
}

TEST_F(ManageAvatarTest, NoButtonsWhileTheChatIsOff) {
    GetNetDataStore()->SetChatEnabled(false);
    control->Tick();
    EXPECT_TRUE(Shown().empty());
    // And an upload does nothing then.
    choices = {File("me.jpg", profiletest::Jpeg(64, 64))};
    control->ChooseFile();
    control->Upload();
    EXPECT_EQ(RequestsOf(kRequestUploadAvatar), 0u);
    EXPECT_FALSE(control->ChosenFile().empty());
}

}  // namespace
