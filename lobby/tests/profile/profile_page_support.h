/*
 * Builds a complete surrounding for the page before each test and takes it down afterwards: the
 * scratch profile, the server, then the global hooks, texts, sprites and buttons, and last the
 * account record in the data store. A test steers the page through members that the hooks read or
 * fill: the tip hook appends to tips, the password hook returns what confirmation holds at that
 * moment. The outcome is read from the server's log and from a copy of its account. Much of this
 * state is process-wide, so TearDown has to undo what SetUp changed.
 */
#pragma once
// Support of the own profile page's tests: the test game server with the account "Anna"
// (password "secret"), the scratch profile "Anna" whose data store holds that account, the
// connection dialog pumped here, the page's questions answered by the test, text keys that stand
// for themselves, and the pictures the page loads made without a device.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/render/complex_sprite.h"
#include "frontend/profiles/profiles.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/avatar_icon.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/store/net_data_store.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "net/tests/store/store_test_support.h"
#include "platform/gfx/images/image.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace profiletest {

// A JPEG of the size, its pixels a gradient.
inline std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height) {
    // Four bytes a pixel. Widening width first makes the whole product a size_t, not a 32-bit one.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // The cast keeps the low eight bits: byte 36 holds 252, and byte 37 wraps from 259 to 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> out;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A failed encoding is reported with its error text and the test goes on.
    EXPECT_TRUE(plat::gfx::EncodeJpeg(pixels.data(), width, height, width * 4, 90, &out, &error)) << error;
    return out;
}

class ProfilePageFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        // ASSERT ends SetUp here and GoogleTest then skips the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        gOwnPassword = "secret";
        XConnectionDialog::SetModalRunner(lobbytest::PumpConnectionDialog);
        XProfileScreenDialogs dialogs;
        // Both lambdas capture this, so they may not outlive the fixture; TearDown replaces them
        // with empty dialogs.
        dialogs.tip = [this](const std::wstring& text) { tips.push_back(text); };
        // Evaluated at each question, so a test can change the answer between two calls. An empty
        // optional stands for a cancelled question.
        dialogs.confirmPassword = [this] { return confirmation; };
        SetProfileScreenDialogs(dialogs);
        // Copied before the first key is overwritten. Restoring the whole table also removes keys
        // that were not in it before.
        savedTexts = gTextTable;
        for (const char* key : kKeys) gTextTable[key] = std::wstring(key, key + std::strlen(key));
        // These five need real words or formats because the page puts numbers in: 30000 ms is
        // shown as "30 seconds", and 24 victories give "1 to go" and "24/0/0".
        gTextTable["reconnect_period"] = L"%d %s";
        gTextTable["sec_str"] = L"seconds";
        gTextTable["min_str"] = L"minutes";
        gTextTable["no_victories_tooltip"] = L"%d to go";
        gTextTable["score_details"] = L"%d/%d/%d";
        for (const char* name : {"no_avatar.dds", "victory_25.dds", "victory_50.dds", "victory_100.dds",
                                 "victory_250.dds", "victory_500.dds", "victory_1000.dds"})
            sprites.sizes[name] = {64, 64};
        sprites.sizes["8513.dds"] = {8, 8};
        for (const wchar_t* line :
             {L"avatar_load_btn 0 0 28 28 al.dds al1.dds al2.dds", L"avatar_upload_btn 0 0 28 28 au.dds au1.dds au2.dds",
              L"avatar_ddelete_btn 0 0 28 28 ad.dds ad1.dds ad2.dds"})
            ParseButtonLine(line);
        // The texture the device would make: the picture decoded for its size.
        SetPictureSpriteMaker([](std::span<const uint8_t> bytes) -> enComplexSprite* {
            plat::gfx::Image image;
            // Bytes that do not decode give no sprite at all, so a broken picture differs from one
            // of size zero.
            if (!plat::gfx::DecodeImage(bytes.data(), bytes.size(), &image, nullptr)) return nullptr;
            auto* sprite = new enComplexSprite();
            sprite->width = static_cast<float>(image.width);
            sprite->height = static_cast<float>(image.height);
            return sprite;
        });
        account = nettest::Account("Anna", 9);
        std::strcpy(account.email, "anna@example.org");
        std::strcpy(account.name, "Anna Berg");
        std::strcpy(account.country, "World Wide");
        account.gender = 1;
        // Chosen to lie just below two limits: 90000 points leave 10000 to the 100000 of rank 10,
        // and 24 victories are one short of the first award at 25.
        account.score = 90000;
        account.victories = 24;
        // Only the client's store gets this record. The server's account has just alias and
        // password until a change request reaches it.
        GetNetDataStore()->SetAccountRecord(account);
    }
    void TearDown() override {
        // Null when the test opened no connection information.
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        // The connection and the queue go while the server still exists; fixture.reset() below
        // ends it.
        ReleaseGameServer();
        ReleaseActionQueue();
        SetPictureSpriteMaker({});
        for (const char* name : {"avatar_load_btn", "avatar_upload_btn", "avatar_ddelete_btn"})
            gButtonTable.erase(name);
        gTextTable = savedTexts;
        SetProfileScreenDialogs({});
        XConnectionDialog::SetModalRunner(nullptr);
        gOwnPassword.clear();
        fixture.reset();
        scratch.reset();
        ControlsFixture::TearDown();
    }
    // Counts over the whole log of this test's server. A test that loops over cases has to
    // subtract the count taken before each one.
    size_t RequestsOf(int32_t id) {
        size_t n = 0;
        for (const XServerLogEntry& e : fixture->server.Log()) n += e.requestId == id ? 1 : 0;
        return n;
    }
    // Returns a copy, so a later change on the server does not show in it. An unknown account
    // fails the test and yields a default record.
    XGameWorld::Account ServerAccount() {
        XGameWorld::Account out;
        EXPECT_TRUE(fixture->server.World().GetAccount("Anna", &out));
        return out;
    }

    static constexpr const char* kKeys[] = {
        "empty_password", "warning_no_gender", "warning_081", "changes_apply_info", "change_rating_system",
        "change_profile_warning1", "save_changes_warning", "ni_028", "no_reconnect", "always_reconnect",
        "upload_successfull", "delete_successfull", "delete_av_warning", "wrong_avatar_file_error",
        "want_tobe_mentor", "want_tobe_student", "about_mentoring", "about_mentors", "net_online", "net_offline",
        "prefer_rating_tavro", "prefer_rating_glicko", "male", "female", "ni_plst00", "ni_plst01", "ni_plst02",
        "refresh_time_none", "refresh_time_sec_30", "refresh_time_min_1", "victories_next_award",
        "award_tooltip_01", "award_tooltip_02", "award_tooltip_03", "award_tooltip_04", "award_tooltip_05",
        "award_tooltip_06", "no_avatar_selected", "avatar_not_confirmed"};
    listtest::ListButtonRecords records;
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
    lobbytest::BoxAnswers boxes;
    std::vector<std::wstring> tips;
    // Equals the stored password, so the confirmation succeeds unless a test sets something else.
    std::optional<std::string> confirmation = std::string("secret");
    XNetAccountRecord account;
    XTextTable savedTexts;
};

}  // namespace profiletest
