// A game exported as a scenario script: the header, the players and the map, the scene with one
// line per command applied before it is written, and the countries' set-up.
#include <gtest/gtest.h>

#include "model/commands/scripted/money_cmd.h"
#include "model/history/script_export.h"
#include "model/tests/history/handover_test_support.h"

namespace {

// A command that tells in its line whether it was applied before the line was written.
class ProbeCmd : public XCmdOf<ProbeCmd> {
public:
    ProbeCmd(int32_t active, int32_t passive)
        : XCmdOf(999, kCommandVersion), active_(active), passive_(passive) {}
    // Apply(false) sets the flag and Apply(true) clears it. A line reading "Probe(applied)"
    // therefore proves two things: the exporter applied the command before asking for its line,
    // and it did so with show off.
    int Apply(bool show) override {
        applied_ = !show;
        return 1;
    }
    int32_t GetActiveUnit() const override { return active_; }
    int32_t GetPassiveUnit() const override { return passive_; }
    int ToScript(XStream& out) const override {
        const std::string line = applied_ ? "Probe(applied)\r\n" : "Probe(not applied)\r\n";
        return out.Write(line.data(), static_cast<int32_t>(line.size()));
    }

private:
    int32_t active_;
    int32_t passive_;
    bool applied_ = false;
};

// A missing file and an empty one both come back as an empty string, so a failed export shows up
// as a text mismatch and not as access to an empty optional.
std::string ReadText(const std::string& path) {
    auto bytes = plat::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

const char* const kHeader =
    "scenario = GetProperties()\r\n"
    "scenario.ScenarioType = SCT_AUTO_GENERATED\r\n"
    "scenario.Title = \"Generated Script\"\r\n"
    "scenario.Picture = \"Double_assault.dds\"\r\n"
    "scenario.Description = \"This scenario was generated from a replay\"\r\n"
    "scenario.iSortOrder = 120\r\n";

class ScriptExportTest : public ::testing::Test {
protected:
    // Faction 1 is written as RACE_ALIENS and faction 0 as RACE_HUMANS. A test that needs the
    // opposite assignment sets both players again before it exports.
    void SetUp() override {
        gametest::InstallUnitTypes();
        game.GetLocalPlayer().SetFaction(1);
        game.GetOpponent().SetFaction(0);
    }
    std::string Export() {
        const std::string path = dir / kGeneratedScriptName;
        EXPECT_TRUE(ExportScenarioScript(game, path));
        return ReadText(path);
    }
    qrvtest::TempDir dir;
    // Built from dir, so it has to be declared after it: members are constructed in this order and
    // destroyed in reverse.
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

TEST_F(ScriptExportTest, AGameWithoutCommandsHasAnEmptySceneAndItsCountries) {
    game.GetCountries().Create(2)->allianceSide = 1;  // an ally of the local side
    game.GetCountries().Create(5)->allianceSide = 2;  // the opponent's: written as neutral
    // No alliance side is set here, and the script is expected to call such a country neutral,
    // like one of the opponent's.
    game.GetCountries().Create(7);
    const std::string expected = std::string(kHeader) +
                                 "Player(PT_PLAYER, RACE_ALIENS, PHASE_COMBAT )\r\n"
                                 "Player(PT_AI, RACE_HUMANS, PHASE_END_TURN)\r\n"
                                 "scenario.Map = \"\"" +
                                 "\r\nfunction InitialMOB()\r\n\r\n  StartMOB(0)\r\n\r\n"
                                 "\r\nFinishMOB()\r\nend\r\n"
                                 "\r\nfunction InitialSetup()\r\n"
                                 "Country(2, ALLIANCE_FL_SECRET_ALLY)\r\n"
                                 "Country(5, ALLIANCE_NEUTRAL)\r\n"
                                 "Country(7, ALLIANCE_NEUTRAL)\r\n"
                                 "\r\nend\r\n";
    // The whole file is compared, so the order of the sections, the blank lines and the CR LF
    // endings are all part of the expectation.
    EXPECT_EQ(Export(), expected);
}

TEST_F(ScriptExportTest, ALocalPlayerOfSideTwoIsHumanAndOwnsTheOtherAllies) {
    game.GetLocalPlayer().SetFaction(0);
    game.GetOpponent().SetFaction(1);
    game.GetCountries().Create(2)->allianceSide = 1;
    game.GetCountries().Create(5)->allianceSide = 2;
    const std::string text = Export();
    EXPECT_NE(
        text.find(
            "Player(PT_PLAYER, RACE_HUMANS, PHASE_COMBAT )\r\nPlayer(PT_AI, RACE_ALIENS, PHASE_END_TURN)"),
        std::string::npos);
    // The same two countries swap roles compared with a local player of faction 1: side 1 is now
    // neutral and side 2 is the ally. The ally constant changes too, from ALLIANCE_FL_SECRET_ALLY
    // to ALLIANCE_FNU_SECRET_ALLY.
    EXPECT_NE(text.find("Country(2, ALLIANCE_NEUTRAL)\r\nCountry(5, ALLIANCE_FNU_SECRET_ALLY)\r\n"),
              std::string::npos);
}

TEST_F(ScriptExportTest, EachCommandIsAppliedBeforeItsLineAndUnitsWaitForTheirAnimation) {
    game.GetCountries().Create(3);
    XHistory& h = game.GetMainHistory();
    // The probes cover the three unit cases: (12, 0) has an active unit and (0, 40) a passive one,
    // so a wait follows each of their lines. (0, 0) names no unit and gets no wait.
    h.Append(std::make_unique<ProbeCmd>(12, 0));
    // This command has no script line of its own. The exporter writes a Lua comment with its type,
    // 148, in its place, and no wait after it.
    h.Append(std::make_unique<XMoneyCmd>(3, 0, 10));
    h.Append(std::make_unique<ProbeCmd>(0, 40));
    h.Append(std::make_unique<ProbeCmd>(0, 0));
    const std::string wait = "\t\t\t\t\t\t\t\tWaitForAnimationEnd()\r\n";
    const std::string scene =
        "\r\nfunction InitialMOB()\r\n\r\n  StartMOB(0)\r\n\r\n"
        "Probe(applied)\r\n" +
        wait +
        "\r\n--Command 148 doesn't have the appropriate script command\r\n"
        "Probe(applied)\r\n" +
        wait +
        "Probe(applied)\r\n"
        "\r\nFinishMOB()\r\nend\r\n";
    const std::string text = Export();
    EXPECT_NE(text.find(scene), std::string::npos) << text;
    EXPECT_EQ(h.GetCurrent(), nullptr);  // every command applied
}

TEST_F(ScriptExportTest, AHostileMapNameStaysInsideItsString) {
    // Special bytes become a backslash and three decimal digits: a quote is \034, a backslash
    // \092, CR \013, LF \010. The full three digits matter before a digit: byte 0xE9 is 233, so
    // 0xE9 followed by "1" gives \2331, which Lua reads as \233 and then "1". The C++ literal is
    // split there because \xE91 would be a single escape, and the NUL case passes its length
    // because a plain literal would end at the NUL.
    struct Case {
        std::string name;
        std::string quoted;
    } cases[] = {
        {"sample_planet.map", "\"sample_planet.map\""},
        {"x\" os.execute(\"rm -rf /\") --", "\"x\\034 os.execute(\\034rm -rf /\\034) --\""},
        {"a\\\" b", "\"a\\092\\034 b\""},
        {"line\r\nend", "\"line\\013\\010end\""},
        {std::string("nul\0x", 5), "\"nul\\000x\""},
        {"caf\xE9"
         "1",
         "\"caf\\2331\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(LuaQuoted(c.name), c.quoted);
        XMemoryStream out(4096);
        // The name is passed in directly here, so the cases need no game that was loaded from a
        // map with such a name.
        game.GetMainHistory().ExportScript(out, c.name);
        const std::vector<uint8_t> bytes = gametest::StreamBytes(out);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("scenario.Map = " + c.quoted + "\r\nfunction InitialMOB()"), std::string::npos);
    }
}

// Nothing creates the folder "missing", so the file cannot be opened there. The export has to
// return false and not create the folder itself.
TEST_F(ScriptExportTest, AFileThatCannotBeWrittenIsReported) {
    EXPECT_FALSE(ExportScenarioScript(game, dir / "missing/generated_script.scl"));
}

}  // namespace
