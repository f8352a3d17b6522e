// The view's event playback on the sample planet with the sample content's command scripts: which
// command each event starts on which scene object, with which record, and what the set-ups,
// removals and arrows leave in the world.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ingame/pipeline/pipeline_room.h"
#include "ingame/tests/view/view_test_support.h"
#include "ingame/view/event_playback.h"
#include "model/links/view_event.h"
#include "scene/effect_parameters.h"
#include "scene/models/mesh_instance.h"
#include "scene/motion/node_motion.h"
#include "scene/text/text_object.h"

namespace {

using namespace viewtest;
namespace gfx = plat::gfx;

// The second hex lies two columns to the right in the same row, which is the next hex of that row,
// so (18,16) comes with (20,16). value tells a set-up of an existing object whether it is alive:
// 0.5 places it again and 0 revives it.
XViewEvent SetupEvent(int32_t id, int32_t type, int32_t col, int32_t row, float value = 1.0f, int32_t second = 0) {
    XViewEvent e(viewevent::kSetup, id, second, col, row, type, col + 2, row, value);
    e.values[0] = 10;
    return e;
}

// Event kinds reuse these fields for different things. The column carries the amount for the money
// kinds, while model carries the look for a select, the third unit for a reload and the nation for
// a capital colour.
XViewEvent Event(int32_t kind, int32_t object, int32_t second = 0, int32_t model = 0, int32_t col = 20,
                 int32_t row = 14) {
    return XViewEvent(kind, object, second, col, row, model, 0, 0, 1.0f);
}

// The number of the command the node plays last: the newest queued one, else the running one.
int32_t LastStarted(enTransform* node) {
    // -1 stands for no object, to keep it apart from 0, which an idle node returns.
    if (!node) return -1;
    return node->commandQueue.empty() ? node->getCurrentCommand() : node->commandQueue.back().command;
}
// The pointer leads into the node's own queue or running command, so read it before the node is
// updated or given another command.
const enSceneCommand* LastRecord(enTransform* node) {
    if (!node) return nullptr;
    return node->commandQueue.empty() ? &node->currentCommand : &node->commandQueue.back();
}

// Play hands over one event and does not advance time, so a test can look at what was just
// started. Place sets a model up and lets its command run out, which keeps the set-up from being
// mistaken for the event under test.
class EventPlaybackTest : public ViewSceneTest {
protected:
    void Play(const XViewEvent& e) { playback.PlayEvent(scene, e); }
    void Place(int32_t id, int32_t type, int32_t col, int32_t row) {
        Play(SetupEvent(id, type, col, row));
        PlayUntilQuiet();
    }
    XEventPlayback playback{&hooks};
};

// One event and what it should start. record looks at the details of the command and may be null
// when the number alone is enough.
struct PlaybackCase {
    const char* name;
    XViewEvent event;
    int32_t on;       // the object expected to play the command
    int32_t command;  // its number
    std::function<void(const enSceneCommand&)> record;
};

// The expected object is often not the event's first one: for load, unload and reload the command
// runs on the carrier and names the unit as its target.
TEST_F(EventPlaybackTest, EachKindStartsItsCommandOnItsObject) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    XViewEvent move = Event(viewevent::kMove, 1);
    move.points = {{20, 16}, {22, 16}};
    const gfx::Vec3 firstStep = HexCentre(20, 16);
    const std::vector<PlaybackCase> cases = {
        {"move along a path", move, 1, 1,
         [&](const enSceneCommand& c) {
             ASSERT_EQ(c.path.size(), 2u);
             // With a path, position is its first step. Without one it is the hex of the event
             // itself.
             EXPECT_NEAR(c.position.x, firstStep.x, 0.01f);
             EXPECT_NEAR(c.path[1].x, HexCentre(22, 16).x, 0.01f);
         }},
        {"move without a path", Event(viewevent::kMove, 1, 0, 0, 18, 16), 1, 1,
         [&](const enSceneCommand& c) {
             EXPECT_TRUE(c.path.empty());
             EXPECT_NEAR(c.position.z, HexCentre(18, 16).z, 0.01f);
         }},
        {"region entered", Event(viewevent::kRegionEntered, 1), 1, 12, nullptr},
        {"select, first look", Event(viewevent::kSelect, 1, 0, 0), 1, 6, nullptr},
        {"select, second look", Event(viewevent::kSelect, 1, 0, 1), 1, 10, nullptr},
        {"select, third look", Event(viewevent::kSelect, 1, 0, 2), 1, 18, nullptr},
        {"deselect", Event(viewevent::kDeselect, 1), 1, 7, nullptr},
        {"fire", Event(viewevent::kFire, 5, 9), 5, 2,
         [](const enSceneCommand& c) { EXPECT_EQ(c.fireLink, (5 << 16) | 9); }},
        {"fire with the second weapon", Event(viewevent::kFireSecond, 5, 9), 5, 3,
         [](const enSceneCommand& c) {
             // The link packs the shooter into the upper 16 bits and the target into the lower 16.
             // The second weapon adds 0x4000 to the shooter, so unit 5 becomes 0x4005; the first
             // weapon's link for the same pair is 327689.
             EXPECT_EQ(c.fireLink, (0x4005 << 16) | 9);
             EXPECT_EQ(c.number, 20) << "the first integer keeps the column";
         }},
        {"money marker: the box goes, comes again and shows the amount", Event(viewevent::kMoneyMarker, 1, 0, 0, 35),
         1, 17,
         [](const enSceneCommand& c) {
             EXPECT_EQ(c.internalCommand, 280);
             ASSERT_TRUE(c.parameters);
             EXPECT_EQ(c.parameters->kind(), 228);
             EXPECT_EQ(c.number, 35) << "the amount";
         }},
        {"marker cleared", Event(viewevent::kMarkerCleared, 1), 1, 17,
         [](const enSceneCommand& c) {
             // The clear names kind 227, the same number by which LiveBoxes recognises a box. The
             // marker and label commands carry 228, the kind of the text inside it.
             EXPECT_EQ(c.internalCommand, 30);
             ASSERT_TRUE(c.parameters);
             EXPECT_EQ(c.parameters->kind(), 227);
         }},
        {"money label", Event(viewevent::kMoneyLabel, 1, 0, 0, 12), 1, 17,
         [](const enSceneCommand& c) {
             EXPECT_EQ(c.internalCommand, 280);
             ASSERT_TRUE(c.parameters);
             EXPECT_EQ(c.parameters->kind(), 228);
         }},
        {"load: the carrier loads the unit", Event(viewevent::kLoad, 1, 100), 100, 4,
         [&](const enSceneCommand& c) { EXPECT_EQ(c.target, Object(1)); }},
        {"unload: the carrier lets the unit out", Event(viewevent::kUnload, 1, 100), 100, 5,
         [&](const enSceneCommand& c) { EXPECT_EQ(c.target, Object(1)); }},
        {"unload of itself", Event(viewevent::kUnload, 1, 1), 1, 5,
         [](const enSceneCommand& c) { EXPECT_EQ(c.target, nullptr); }},
        {"reload: the cargo goes to the target", Event(viewevent::kReload, 1, 100, 5), 100, 20,
         [&](const enSceneCommand& c) {
             EXPECT_EQ(c.target, Object(1));
             EXPECT_EQ(c.secondNode, Object(5));
         }},
    };
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty world, so the ids can be used again and no command is
        // left over from the case before.
        battlefield.world.clear();
        Place(1, kTankType, 18, 16);
        Place(5, kTankType, 18, 12);
        Place(9, kEnemyTankType, 22, 12);
        Place(100, kCarrierType, 16, 18);
        Play(c.event);
        // Checked before any time passes, while the new command is still queued or running.
        EXPECT_EQ(LastStarted(Object(c.on)), c.command);
        EXPECT_EQ(lastCommand.command, c.command) << "the view keeps a copy of what it started";
        if (c.record) {
            const enSceneCommand* record = LastRecord(Object(c.on));
            ASSERT_NE(record, nullptr);
            c.record(*record);
        }
        // The command is played to its end too, before the next case clears the world under it.
        PlayUntilQuiet();
    }
}

// Two objects act on one event. The table above covers the carrier's part; here the units must
// play command 21 for the same load or reload.
TEST_F(EventPlaybackTest, TransportsBoardBeforeTheCarrierActs) {
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    Place(5, kTankType, 18, 12);
    Place(100, kCarrierType, 16, 18);
    Play(Event(viewevent::kLoad, 1, 100));
    EXPECT_EQ(LastStarted(Object(1)), 21) << "the unit walks aboard";
    // Without this wait the 21 checked next could be the one left from the load.
    PlayUntilQuiet();
    Play(Event(viewevent::kReload, 1, 100, 5));
    EXPECT_EQ(LastStarted(Object(5)), 21) << "the unit the cargo comes from";
    EXPECT_EQ(LastStarted(Object(1)), 21);
    // A reload whose source is gone still moves the unit and the target.
    PlayUntilQuiet();
    // No object has the id 77, and that must not stop the carrier or the unit from acting.
    Play(Event(viewevent::kReload, 1, 100, 77));
    EXPECT_EQ(LastStarted(Object(100)), 20);
    EXPECT_EQ(LastStarted(Object(1)), 21);
}

TEST_F(EventPlaybackTest, ASetUpMakesTheModelItsTypeNames) {
    ASSERT_TRUE(started);
    Play(SetupEvent(1, kTankType, 18, 16));
    auto* model = dynamic_cast<enMeshInstance*>(Object(1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getEffectType(), 84);
    EXPECT_EQ(LastStarted(model), 11);
    // The set-up's command aims at the second hex, while the model itself stands on the first.
    EXPECT_NEAR(lastCommand.position.x, HexCentre(20, 16).x, 0.01f) << "it faces the second hex";
    const gfx::Vec3 at = model->getWorldPosition();
    EXPECT_NEAR(at.x, HexCentre(18, 16).x, 1.0f);
    EXPECT_NEAR(at.z, HexCentre(18, 16).z, 1.0f);
    EXPECT_EQ(log.Count("-------------SETUP :2(1)    Position:(18,16)"), 1);
    EXPECT_EQ(model->item.material, 0) << "no shaded look without the setting";

    // A type without a model makes nothing, and nothing is started.
    Play(SetupEvent(2, 77, 18, 12));
    EXPECT_EQ(Object(2), nullptr);
}

TEST_F(EventPlaybackTest, ShadedUnitsButNotFlags) {
    ASSERT_TRUE(started);
    // Set before the set-up, because the look is given to the model when it is made.
    hooks.unitsShading = true;
    Play(SetupEvent(1, kTankType, 18, 16));
    ASSERT_NE(Object(1), nullptr);
    EXPECT_EQ(Object(1)->item.material, kUnitShadingMaterial);
    EXPECT_EQ(Object(1)->item.vertexShader, kUnitShadingVertexProgram);
    EXPECT_EQ(Object(1)->item.pixelShader, kUnitShadingPixelProgram);
    Play(SetupEvent(13001, kFirstCapitalFlagKind, 18, 12));
    ASSERT_NE(Object(13001), nullptr) << "the capital flag's template exists";
    // The setting is still on, so the flag keeps its own material because of its kind.
    EXPECT_NE(Object(13001)->item.material, kUnitShadingMaterial);
}

TEST_F(EventPlaybackTest, ASecondSetUpPlacesTheModelAgainOrRevivesIt) {
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    enTransform* model = Object(1);
    ASSERT_NE(model, nullptr);

    // Alive (0.5): moved to the new hex, command 19 at once; the view's copy stays the set-up's.
    Play(SetupEvent(1, kTankType, 20, 14, 0.5f));
    EXPECT_EQ(Object(1), model) << "no second model";
    // Command 19 must be running at once and not wait in the queue, so the current command is read
    // and not the last started one.
    EXPECT_EQ(model->getCurrentCommand(), 19);
    // The restart goes past the view's copy, which still holds command 11 from the first set-up.
    EXPECT_EQ(lastCommand.command, 11);
    EXPECT_NEAR(model->getWorldPosition().x, HexCentre(20, 14).x, 1.0f);
    EXPECT_EQ(log.Count("-------------SETUP :already exists :2(1)"), 1);
    PlayUntilQuiet();

    // Dead (0): revived where it stands by the simple command with kind 38.
    Play(SetupEvent(1, kTankType, 18, 12, 0.0f));
    EXPECT_EQ(LastStarted(model), 17);
    EXPECT_EQ(LastRecord(model)->internalCommand, 38);
    EXPECT_EQ(LastRecord(model)->target, nullptr);
    EXPECT_NEAR(model->getWorldPosition().x, HexCentre(20, 14).x, 1.0f) << "not moved";
}

// Tries one altitude below the limit of 0.1 and one far above it. The small value leaves the model
// near the ground, the large one is taken as its exact height.
TEST_F(EventPlaybackTest, AnAltitudeAboveATenthLiftsTheModel) {
    ASSERT_TRUE(started);
    for (const float altitude : {0.05f, 400.0f}) {
        SCOPED_TRACE(altitude);
        // The loop uses the same id twice. Were the first model left in place, the second set-up
        // would take the path for an existing object.
        battlefield.world.clear();
        XViewEvent e = SetupEvent(kReinforcementUnitId, kTransportType, 18, 16);
        // The block is raw bytes, so the float is copied into its start.
        std::memcpy(e.block.data(), &altitude, sizeof altitude);
        Play(e);
        enTransform* model = Object(kReinforcementUnitId);
        ASSERT_NE(model, nullptr);
        const gfx::Vec3 centre = HexCentre(18, 16);
        const float ground = battlefield.map.getHeight(centre.x, centre.z);
        if (altitude > 1.0f) {
            EXPECT_NEAR(model->getWorldPosition().y, 400.0f, 0.01f);
        } else {
            EXPECT_NEAR(model->getWorldPosition().y, ground, 30.0f);
            EXPECT_LT(model->getWorldPosition().y, 100.0f);
        }
    }
}

TEST_F(EventPlaybackTest, AFireArrowSetUpStandsBetweenShooterAndTarget) {
    ASSERT_TRUE(started);
    Place(12, kTankType, 18, 16);
    Place(34, kEnemyTankType, 22, 16);
    // An arrow's id is a key: bit 30 set, shooter 12 in the upper half and target 34 in the lower,
    // which gives 1074528290. The shifts are done unsigned and converted at the end.
    const int32_t key = static_cast<int32_t>((1u << 30) | (12u << 16) | 34u);
    XViewEvent arrow = SetupEvent(key, kFireArrowModel, 18, 16);
    Play(arrow);
    enTransform* made = Object(key);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getEffectType(), kFireArrowModel);
    EXPECT_EQ(made->getTransformOwner(), nullptr) << "it stands free in the world";
    // Placing the arrow may need the shooter to aim, but none of that may stay in its command
    // afterwards.
    EXPECT_EQ(Object(12)->currentCommand.target, nullptr) << "the shooter keeps no aim";
    // Its shooter gone: nothing.
    const int32_t orphan = static_cast<int32_t>((55u << 16) | 34u);
    Play(SetupEvent(orphan, kFireArrowModel, 18, 16));
    EXPECT_EQ(Object(orphan), nullptr);
}

// The upper half of a key has 14 bits for the shooter, up to 16383, because the next bit marks the
// second weapon. 20000 is 16384 + 3616, so packed as it is it would read as the second weapon of
// unit 3616. The link is therefore left at 0 and the fire goes on without it.
TEST_F(EventPlaybackTest, AShooterIdBeyondFourteenBitsMakesNoArrowKey) {
    ASSERT_TRUE(started);
    Place(20000, kTankType, 18, 16);
    Place(9, kEnemyTankType, 22, 16);
    Play(Event(viewevent::kFireSecond, 20000, 9));
    EXPECT_EQ(LastStarted(Object(20000)), 3) << "it still fires";
    EXPECT_EQ(LastRecord(Object(20000))->fireLink, 0);
    Play(Event(viewevent::kFire, 20000, 9));
    // Two fires exceed the limit, yet at most one line may appear, so a long combat does not fill
    // the log.
    EXPECT_LE(log.Count("does not fit the arrow's key"), 1) << "logged once";
}

TEST_F(EventPlaybackTest, ARemovalTakesAModelOutOfItsCarrierAndTheWorld) {
    ASSERT_TRUE(started);
    Place(100, kCarrierType, 16, 18);
    Place(1, kTankType, 18, 16);
    enTransform* carrier = Object(100);
    auto* unit = dynamic_cast<enMeshInstance*>(Object(1));
    ASSERT_NE(unit, nullptr);
    // Hangs the unit on the carrier by hand, so the removal has to detach it from its owner as
    // well as from the world.
    unit->setTransformOwner(carrier);
    ASSERT_TRUE(carrier->hasChild(unit));
    // The test's own reference keeps the unit alive past its removal. Without it the checks on
    // damageLevel and refCount would read a freed object.
    unit->AddRef();
    Play(Event(viewevent::kRemove, 1));
    EXPECT_FALSE(carrier->hasChild(unit));
    EXPECT_EQ(Object(1), nullptr);
    EXPECT_EQ(unit->damageLevel, 4) << "the most damaged skin";
    EXPECT_EQ(unit->refCount, 1u) << "only the test holds it";
    unit->Release();
    Play(Event(viewevent::kRemove, 77));
    EXPECT_EQ(log.Count("-------------REMOVE(77) :executor not found"), 1);
    // 0x10001 is 65537, an id above 16 bits, and so a key and not a unit. Its removal stays silent
    // even though nothing is found.
    Play(Event(viewevent::kRemove, 0x10001));
    EXPECT_EQ(log.Count("-------------REMOVE(65537)"), 0) << "arrows and links are not logged";
}

TEST_F(EventPlaybackTest, DeselectTakesTheThreeRingsOff) {
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    enTransform* unit = Object(1);
    // The rings are attached directly and not by a select event, so the test depends only on what
    // the deselect removes.
    for (int32_t kind : {301, 374, 386}) ASSERT_NE(addSimpleEffect(*unit, kind), nullptr) << kind;
    Play(Event(viewevent::kDeselect, 1));
    for (int32_t kind : {301, 374, 386}) EXPECT_EQ(unit->findEffect(kind, 0), nullptr) << kind;
}

TEST_F(EventPlaybackTest, TheCameraFliesToAnObjectThatExists) {
    ASSERT_TRUE(started);
    Play(Event(viewevent::kCameraToObject, 1));
    // The camera's current command is 0 while it has none.
    EXPECT_EQ(battlefield.camera().getCurrentCommand(), 0) << "a missing object: no flight";
    Place(1, kTankType, 18, 16);
    const int32_t before = lastCommand.command;
    Play(Event(viewevent::kCameraToObject, 1));
    EXPECT_EQ(battlefield.camera().getCurrentCommand(), 1);
    EXPECT_EQ(battlefield.camera().currentCommand.target, Object(1));
    EXPECT_EQ(lastCommand.command, before) << "the flight is not the view's command";
    // The limit of 400 steps turns a flight that does not end into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 400 && battlefield.camera().getCurrentCommand() != 0; ++i) battlefield.camera().update(kViewTestStep);
    EXPECT_EQ(battlefield.camera().getCurrentCommand(), 0) << "the flight ends by itself";
}

TEST_F(EventPlaybackTest, TheDebugLinesNameTheObjects) {
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    XViewEvent move = Event(viewevent::kMove, 1);
    move.points = {{20, 16}, {22, 16}};
    Play(move);
    EXPECT_EQ(log.Count(") points number:(2)"), 1);
    EXPECT_EQ(log.Count("-------------MOVE :"), 1);
    XViewEvent lost = move;
    // Only the executor differs from the move above, so the changed line is due to the lost object
    // alone.
    lost.executor = 44;
    Play(lost);
    // The destination logged is the last point of the path, (22,16), not the event's own hex,
    // which is (20,14) by default.
    EXPECT_EQ(log.Count("-------------MOVE :(44)  To:(22,16) points number:(2) - executor not found"), 1);
    Play(Event(viewevent::kFire, 44, 1));
    EXPECT_EQ(log.Count("-------------FIRE :executor not found"), 1);
    Play(Event(viewevent::kFire, 1, 44));
    EXPECT_EQ(log.Count("-------------FIRE :target not found"), 1);
    // Counts the lines with the common prefix, so a line of whatever event would show up in the
    // comparison below.
    const int before = log.Count("-------------");
    gLogEngine = false;
    Play(Event(viewevent::kFire, 44, 1));
    EXPECT_EQ(log.Count("-------------"), before) << "engine logging off: no lines";
}

TEST_F(EventPlaybackTest, CapitalColourAndLabelsChangeTheModelOnly) {
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    auto* unit = dynamic_cast<enMeshInstance*>(Object(1));
    ASSERT_NE(unit, nullptr);
    Play(Event(viewevent::kCapitalColour, 1, 0, 2));
    // The nation is written straight to the model, and the idle command afterwards shows that
    // nothing was started for it.
    EXPECT_EQ(unit->nation, 2);
    EXPECT_EQ(unit->getCurrentCommand(), 0);
    // Without Misc "ShowAI" no unit carries a label: nothing to write, nothing started.
    XViewEvent label = Event(viewevent::kUnitLabel, 1, 1);
    label.text = "plan";
    Play(label);
    EXPECT_EQ(unit->getCurrentCommand(), 0);
}

// The money boxes over a capital: the purchase phases show a country's money again and again (each
// refresh of the highlights), and the label writes into the first box only. A second box would
// stand empty over the first, and outlive the clear, which takes one: an empty box left over the
// capital through the combat and the opponent's turn.
int32_t LiveBoxes(enTransform* host) {
    int32_t n = 0;
    // A box that is already dead may still hang among the children, so a box counts only while it
    // is alive.
    for (enTransform* child : host->children)
        if (child->getEffectType() == 227 && child->isAlive()) ++n;
    return n;
}

TEST_F(EventPlaybackTest, ACapitalCarriesOneMoneyBoxWhichTheClearTakes) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    Place(1, kTankType, 18, 16);
    enTransform* host = Object(1);
    ASSERT_NE(host, nullptr);
    // Follows the chain the label uses: the live box among the children, then the text effect of
    // kind 228 inside it. "(none)" covers a lost box as well as a box without text, so an empty
    // box cannot pass as a right amount.
    const auto boxText = [&]() -> std::wstring {
        enTransform* box = nullptr;
        for (enTransform* child : host->children)
            if (child->getEffectType() == 227 && child->isAlive()) box = child;
        auto* label = box ? dynamic_cast<enString*>(box->findEffect(228, 0)) : nullptr;
        return label ? label->text() : L"(none)";
    };
    // Shown in three refreshes, a frame apart.
    for (int shown = 0; shown < 3; ++shown) {
        Play(Event(viewevent::kMoneyMarker, 1, 0, 0, 12));
        PlayUntilQuiet();
    }
    // Three markers were played with no clear between them, so the later ones must replace or
    // reuse the first box.
    EXPECT_EQ(LiveBoxes(host), 1);
    EXPECT_EQ(boxText(), L"$12") << "a box shows its amount without waiting for a label";
    Play(Event(viewevent::kMoneyLabel, 1, 0, 0, 12));
    PlayUntilQuiet();
    EXPECT_EQ(boxText(), L"$12");

    // A new phase within one frame: its markers cleared, then shown and labelled twice.
    Play(Event(viewevent::kMarkerCleared, 1));
    for (int shown = 0; shown < 2; ++shown) {
        Play(Event(viewevent::kMoneyMarker, 1, 0, 0, 5));
        Play(Event(viewevent::kMoneyLabel, 1, 0, 0, 5));
    }
    PlayUntilQuiet();
    EXPECT_EQ(LiveBoxes(host), 1);
    EXPECT_EQ(boxText(), L"$5");

    // The end of the turn clears it: nothing stays over the capital.
    Play(Event(viewevent::kMarkerCleared, 1));
    // Time has to run here, since the clear is itself a command and the box goes only when that
    // has played.
    PlayUntilQuiet();
    EXPECT_EQ(LiveBoxes(host), 0);
}

}  // namespace

// What the playback starts on models and capital flags the camera does not see must end all the
// same: the end of combat and the scripted waits hold the game until nothing is busy.
TEST_F(EventPlaybackTest, ModelsAndFlagsSetUpOutOfViewEndTheirCommands) {
    ASSERT_TRUE(started);
    Play(SetupEvent(13001, kFirstCapitalFlagKind, 2, 2));
    Play(SetupEvent(13003, kSecondCapitalFlagKind, 4, 2));
    // The fire events name no target, as the flags play their commands alone.
    Play(Event(viewevent::kFire, 13001));
    Play(Event(viewevent::kFireSecond, 13003));
    Play(SetupEvent(1, kTankType, 6, 2));
    PlayUntilQuiet(100);
    for (int32_t id : {13001, 13003, 1}) {
        ASSERT_NE(Object(id), nullptr) << id;
        // Checks the condition the test stands on: if the object were in view, its ended command
        // would prove nothing about unseen ones.
        EXPECT_FALSE(Object(id)->visible) << id << " stands out of view";
        EXPECT_FALSE(Object(id)->isBusy()) << id;
    }
    // The game waits on the world as a whole, so the world's own answer is asked as well as each
    // object's.
    EXPECT_FALSE(battlefield.world.isAnyOtherBusy(7));
}
