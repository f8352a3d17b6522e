// The connection dialog against the test game server: its login, one request and its reply, a
// failed login that leaves its lines and refuses requests, and a cancel while a reply is awaited.
// Its modal wait is a pump of the dialog's tick here instead of the engine's loop.
#include "lobby/window/connection_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/texts/text_table.h"
#include "frontend/profiles/profiles.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "ui/tests/ui_test_support.h"

namespace {

// What the pump does each round besides ticking, e.g. a key while a reply is awaited.
std::function<void(XConnectionDialog&)> gDuringWait;

void PumpConnectionDialog(XWin* win) {
    auto* dialog = static_cast<XConnectionDialog*>(win);
    EXPECT_TRUE(nettest::WaitFor([&] {
        dialog->Tick();
        if (gDuringWait) gDuringWait(*dialog);
        return !dialog->IsWaiting();
    }));
}

class ConnectionDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        XConnectionDialog::SetModalRunner(PumpConnectionDialog);
    }
    void TearDown() override {
        XConnectionDialog::SetModalRunner(nullptr);
        gDuringWait = nullptr;
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        fixture.reset();
        scratch.reset();
        UiFixture::TearDown();
    }
    static void Dispose(XConnectionDialog* dialog) {
        dialog->RemoveFromParent();
        dialog->Destroy();
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"nc_010", L"Connecting"}, {"nc_014", L"Server says:"}, {"nc_032", L"Wrong password."},
        {"nc_031", L"Check it."},  {"nc_015", L"Then retry."},  {"nc_016", L"Or ask."}};
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
};

TEST_F(ConnectionDialogTest, LogsInAndCarriesOneRequest) {
    auto* dialog = new XConnectionDialog("Anna", "secret");
    ASSERT_TRUE(dialog->IsLoggedIn());
    XPacket request, reply;
    request.PushInt(kRequestPlayerList);
    ASSERT_TRUE(dialog->SendRequest(&request, &reply, L"Asking for players"));
    XPacket nested;
    EXPECT_TRUE(PopNestedPacket(reply, nested));
    EXPECT_EQ(dialog->Lines(), (std::vector<std::wstring>{L"Connecting", L"Asking for players"}));
    // An explicit pair sends no previous alias: five items.
    EXPECT_EQ(fixture->server.Log().front().itemCount, 5);
    Dispose(dialog);
}

TEST_F(ConnectionDialogTest, AFailedLoginLeavesItsLinesAndRefusesRequests) {
    // The wait ends only with a cancel after a failure.
    gDuringWait = [](XConnectionDialog& d) {
        if (d.Lines().size() >= 6) d.OnChar(27);
    };
    auto* dialog = new XConnectionDialog("Anna", "wrong");
    EXPECT_FALSE(dialog->IsLoggedIn());
    const std::vector<std::wstring> lines = {L"Connecting", L"Server says:", L"Wrong password.",
                                             L"Check it.",  L"Then retry.",  L"Or ask."};
    EXPECT_EQ(dialog->Lines(), lines);
    XPacket request, reply;
    request.PushInt(kRequestPlayerList);
    EXPECT_FALSE(dialog->SendRequest(&request, &reply, L"never shown"));
    EXPECT_EQ(dialog->Lines(), lines);
    Dispose(dialog);
}

TEST_F(ConnectionDialogTest, EscapeWhileAReplyIsAwaited) {
    auto* dialog = new XConnectionDialog("Anna", "secret");
    ASSERT_TRUE(dialog->IsLoggedIn());
    fixture->server.AddFault({kRequestPlayerList, XFaultKind::Silence, 0});
    gDuringWait = [this](XConnectionDialog& d) {
        if (fixture->server.LogSize() == 2) d.OnChar(27);
    };
    XPacket request, reply;
    request.PushInt(kRequestPlayerList);
    EXPECT_FALSE(dialog->SendRequest(&request, &reply, L"Asking"));
    EXPECT_EQ(reply.ItemCount(), 0u);
    Dispose(dialog);
}

// A reply whose first item has a type no sender writes (here the size marker before the nested
// packet) must not leave the dialog waiting for bytes that never come: it fails with its lines.
TEST_F(ConnectionDialogTest, AReplyOfAnUnknownItemTypeFailsWithALine) {
    auto* dialog = new XConnectionDialog("Anna", "secret");
    ASSERT_TRUE(dialog->IsLoggedIn());
    fixture->server.AddFault({kRequestPlayerList, XFaultKind::WrongItemType, 0});
    bool sawFailure = false;
    gDuringWait = [&sawFailure](XConnectionDialog& d) {
        const std::vector<std::wstring> lines = d.Lines();
        if (lines.size() > 2 && lines[2] == L"Server says:") {
            sawFailure = true;
            d.OnChar(27);
        }
    };
    XPacket request, reply;
    request.PushInt(kRequestPlayerList);
    EXPECT_FALSE(dialog->SendRequest(&request, &reply, L"Asking"));
    EXPECT_TRUE(sawFailure);
    EXPECT_EQ(reply.ItemCount(), 0u);
    EXPECT_FALSE(dialog->IsLoggedIn());
    Dispose(dialog);
}

TEST_F(ConnectionDialogTest, AnAdministratorWithoutAPasswordSendsNothing) {
    gDuringWait = [](XConnectionDialog& d) {
        if (!d.Lines().empty()) d.OnChar(27);
    };
    auto* dialog = new XConnectionDialog(true);
    EXPECT_FALSE(dialog->IsLoggedIn());
    EXPECT_EQ(fixture->server.Connections(), 0);
    Dispose(dialog);
}

}  // namespace
