/*
 * Drives the sound controller's playlist, one-shot queue, voices, buffer refresh and music thread
 * without making a sound. The fixture hands it a fake effect factory, a waiter the test steps by
 * hand and a clock the test sets, so playback moves on when a test changes a record and calls
 * update. A fake effect writes what is asked of it into an EffectRecord that the factory's list
 * also holds, which lets a test look at an effect the controller has already destroyed. The last
 * two tests do without the fixture and use the timed waiter.
 */
#include "core/sound/sound_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

#include "core/base/random.h"
#include "core/tests/support/log_capture.h"

namespace {

// What happened to one fake effect, kept beyond the effect's life.
struct EffectRecord {
    int32_t templateKind = 0;
    std::string name;
    int32_t kind = 0;
    float secondsQueued = 0.0f;
    bool playing = true;
    bool voices = true;
    float duration = 60.0f;
    std::vector<std::pair<float, float>> fades;  // (target, seconds)
    int refills = 0;
    bool released = false;
};

class FakeEffect : public enSoundEffectLink {
public:
    explicit FakeEffect(std::shared_ptr<EffectRecord> r) : r_(std::move(r)) {}
    // Destruction is how the tests see that the controller has let an effect go; the shared record
    // stays readable afterwards.
    ~FakeEffect() override { r_->released = true; }
    void fadeVolume(float target, float seconds) override { r_->fades.emplace_back(target, seconds); }
    bool isPlaying() override { return r_->playing; }
    void refillStream() override { ++r_->refills; }
    float secondsQueued() override { return r_->secondsQueued; }
    bool hasVoices() override { return r_->voices; }
    float duration() override { return r_->duration; }
    int32_t kind() override { return r_->kind; }
    void setKind(int32_t kind) override { r_->kind = kind; }

private:
    std::shared_ptr<EffectRecord> r_;
};

class FakeEffects : public enSoundEffectFactory {
public:
    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t templateKind,
                                                          const std::string& name) override {
        auto r = std::make_shared<EffectRecord>();
        r->templateKind = templateKind;
        r->kind = templateKind;
        r->name = name;
        if (durations.count(name)) r->duration = durations[name];
        if (silent.count(name)) r->voices = false;
        made.push_back(r);
        return std::make_unique<FakeEffect>(r);
    }
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t kind) override {
        // The key alone decides, not its bool. Returning before a record is made keeps made.size()
        // a count of the effects that were really created.
        if (missingKinds.count(kind)) return nullptr;
        auto r = std::make_shared<EffectRecord>();
        r->kind = kind;
        made.push_back(r);
        return std::make_unique<FakeEffect>(r);
    }
    std::shared_ptr<EffectRecord> last() { return made.empty() ? nullptr : made.back(); }

    std::vector<std::shared_ptr<EffectRecord>> made;
    std::map<std::string, float> durations;
    std::map<std::string, bool> silent;
    std::map<int32_t, bool> missingKinds;
};

class SoundControllerTest : public ::testing::Test {
protected:
    // The raw pointers are taken before the unique_ptrs are moved away. They are borrowed from
    // then on, so a test must not use them after it resets the controller.
    SoundControllerTest() {
        auto fx = std::make_unique<FakeEffects>();
        effects = fx.get();
        auto w = std::make_unique<Waiter>();
        waiter = w.get();
        enSoundController::Hooks hooks;
        hooks.waiter = std::move(w);
        hooks.refreshSoundBuffers = [this] { ++refreshes; };
        hooks.now = [this] { return now; };
        controller = std::make_unique<enSoundController>(std::move(fx), std::move(hooks));
    }

    // A waiter whose every wait counts, and which blocks until stepped or interrupted.
    class Waiter : public enMusicWaiter {
    public:
        bool wait(uint32_t ms) override {
            std::unique_lock<std::mutex> hold(lock_);
            lastMs = ms;
            ++waits;
            // Tells step() that the thread has arrived, before this call blocks. An interrupt wins
            // over a pending permit and is never reset, so later waits return false too.
            changed_.notify_all();
            changed_.wait(hold, [this] { return allowed_ > 0 || interrupted_; });
            if (interrupted_) return false;
            --allowed_;
            return true;
        }
        void interrupt() override {
            std::lock_guard<std::mutex> hold(lock_);
            interrupted_ = true;
            changed_.notify_all();
        }
        // Lets one pass run and returns when the thread is back waiting.
        void step() {
            std::unique_lock<std::mutex> hold(lock_);
            // The thread may not have reached its first wait yet, and counting from 0 would
            // mistake that arrival for a finished pass. With waits at 1, the permit wakes the
            // thread, it does its pass and raises waits to 2, which ends the step.
            changed_.wait(hold, [this] { return waits > 0; });
            const int before = waits;
            ++allowed_;
            changed_.notify_all();
            changed_.wait(hold, [&] { return waits > before; });
        }
        uint32_t lastMs = 0;
        int waits = 0;

    private:
        std::mutex lock_;
        std::condition_variable changed_;
        int allowed_ = 0;
        bool interrupted_ = false;
    };

    // Frames move neither a record's secondsQueued nor now. Tests set those themselves, so updates
    // alone do not bring a track to its end.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) controller->update(0.016f);
    }

    FakeEffects* effects = nullptr;
    Waiter* waiter = nullptr;
    int refreshes = 0;
    float now = 100.0f;
    // Declared last so that it is destroyed first: its hooks capture this and use now and
    // refreshes.
    std::unique_ptr<enSoundController> controller;
};

TEST_F(SoundControllerTest, RepeatedTrackFadesOutAt116AndMovesOnAfter120Seconds) {
    effects->durations["a.ogg"] = 60.0f;
    effects->durations["b.ogg"] = 30.0f;
    controller->appendEntry("a.ogg", 2);
    controller->appendEntry("b.ogg", 1);
    Frames();
    auto a = effects->last();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->templateKind, enSoundController::kMusicTemplate);
    EXPECT_EQ(a->name, "a.ogg");
    EXPECT_EQ(a->fades, (std::vector<std::pair<float, float>>{{1.0f, 1.0f}})) << "faded in over a second";
    EXPECT_EQ(controller->trackEnd(), 120.0f);
    EXPECT_EQ(controller->cursor(), 1u);

    struct Step {
        float queued;
        size_t fades;  // fades asked of a so far
        bool fadeOut;  // the fade-out note
        const char* playing;
    } steps[] = {
        {2.0f, 1, false, "a.ogg"},   {100.0f, 1, false, "a.ogg"}, {116.0f, 1, false, "a.ogg"},
        {116.1f, 2, true, "a.ogg"},  {118.0f, 2, true, "a.ogg"},  {120.0f, 2, true, "a.ogg"},
        {120.1f, 2, false, "b.ogg"},
    };
    // The track ends at 60 x 2 = 120 and the fade-out takes 4 seconds, so it starts once more than
    // 116 are queued; 116.0 itself is not enough. No second fade is asked for at 118. The move to
    // b.ogg likewise needs more than 120.
    for (const Step& s : steps) {
        a->secondsQueued = s.queued;
        Frames();
        EXPECT_EQ(a->fades.size(), s.fades) << s.queued;
        EXPECT_EQ(controller->fadeOutStarted(), s.fadeOut) << s.queued;
        EXPECT_EQ(effects->last()->name, s.playing) << s.queued;
    }
    EXPECT_EQ(a->fades.back(), (std::pair<float, float>{0.0f, 4.0f}));
    EXPECT_TRUE(a->released) << "the old track's effect is let go";
    auto b = effects->last();
    EXPECT_EQ(controller->trackEnd(), 30.0f);
    // The cursor wraps from the last entry to the first.
    EXPECT_EQ(controller->cursor(), 0u);
    b->secondsQueued = 30.5f;
    Frames();
    EXPECT_EQ(effects->last()->name, "a.ogg");
}

TEST_F(SoundControllerTest, ClearingThePlaylistFadesTheTrackOutAndStartsNothing) {
    controller->appendEntry("a.ogg", 1000000);
    Frames();
    auto a = effects->last();
    a->secondsQueued = 10.0f;
    // Clearing pulls the end of the track in to the end of the fade: 10 seconds queued plus 4 of
    // fade give 14.
    controller->clearPlaylist();
    EXPECT_TRUE(controller->playlist().empty());
    EXPECT_EQ(a->fades.back(), (std::pair<float, float>{0.0f, 4.0f}));
    EXPECT_EQ(controller->trackEnd(), 14.0f);
    EXPECT_TRUE(controller->fadeOutStarted());
    a->secondsQueued = 15.0f;
    Frames(3);
    EXPECT_EQ(effects->made.size(), 1u) << "nothing new starts";
    EXPECT_FALSE(a->released) << "the faded track stays until another one plays";
    EXPECT_EQ(controller->musicEffect() != nullptr, true);

    // With the fade flag off the track stops at once, and the next entry starts with the next
    // update.
    controller->fadeOnClear = false;
    controller->clearPlaylist();
    EXPECT_TRUE(a->released);
    EXPECT_EQ(controller->musicEffect(), nullptr);
    controller->appendEntry("c.ogg", 1);
    Frames();
    EXPECT_EQ(effects->last()->name, "c.ogg");
}

TEST_F(SoundControllerTest, TrackWithoutVoicesLastsAMillionSecondsAPlay) {
    effects->silent["mute.ogg"] = true;
    // The record's own 60 seconds do not count without voices: 3 plays give 3 x 1000000, where the
    // duration would have given 180.
    controller->playTrack("mute.ogg", 3);
    EXPECT_EQ(controller->trackEnd(), 3000000.0f);
}

TEST_F(SoundControllerTest, QueuedSoundsPlayOneAfterAnother) {
    effects->missingKinds[603] = true;
    for (int32_t k : {600, 603, 601, 602}) controller->queueSound(k);
    for (int32_t k : {600, 601, 602, 603}) EXPECT_TRUE(controller->isQueued(k)) << k;
    EXPECT_FALSE(controller->isQueued(604));

    Frames();
    ASSERT_EQ(effects->made.size(), 1u);
    auto first = effects->last();
    EXPECT_EQ(first->kind, 600);
    EXPECT_TRUE(controller->isQueued(600)) << "playing counts as queued";
    Frames(2);
    EXPECT_EQ(effects->made.size(), 1u) << "the next waits while the first plays";

    first->playing = false;
    // One update both drops the finished 600 and takes 603 off the queue. createEffect returns
    // null for 603, so nothing is made and 601 waits for the following update.
    Frames();
    EXPECT_TRUE(first->released);
    EXPECT_FALSE(controller->isQueued(600));
    // 603 has no effect: its turn passes with nothing playing, and 601 follows.
    EXPECT_EQ(effects->made.size(), 1u);
    EXPECT_FALSE(controller->isQueued(603));
    Frames();
    ASSERT_EQ(effects->made.size(), 2u);
    EXPECT_EQ(effects->last()->kind, 601);
    // Ends 601 alone; the rest of the queue stays, and 602 starts with the next update.
    controller->stopSound();
    EXPECT_TRUE(effects->last()->released);
    Frames();
    EXPECT_EQ(effects->last()->kind, 602);
    effects->last()->playing = false;
    Frames();
    EXPECT_EQ(controller->oneShotEffect(), nullptr);
    EXPECT_EQ(controller->queuedCount(), 0u);
}

TEST_F(SoundControllerTest, AVoiceReplacesTheOneShotAndIsMarked797) {
    controller->queueSound(650);
    Frames();
    auto queued = effects->last();
    enSoundEffectLink* voice = controller->playVoice("help_OK.ogg");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(queued->released);
    EXPECT_EQ(effects->last()->templateKind, enSoundController::kVoiceTemplate);
    EXPECT_EQ(effects->last()->name, "help_OK.ogg");
    // The fake starts with the template number as its kind. setKind changes kind only, so
    // templateKind still shows how the effect was made.
    EXPECT_EQ(voice->kind(), 797);
    EXPECT_TRUE(controller->isQueued(797));
}

TEST_F(SoundControllerTest, PlaylistTextIsReadEntryByEntry) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), 1 | 2 | 4 | 8);
    controller->appendEntry("old.ogg", 1);
    // The newline and the extra spaces separate fields just as one space does. The last word
    // begins a third entry that lacks its numbers and is dropped, and old.ogg goes because a load
    // replaces the list.
    controller->loadPlaylist("Ambient_02.ogg 3 0.5 1.25\n  Battle_01.ogg -1 2 3 trailing");
    ASSERT_EQ(controller->playlist().size(), 2u);
    EXPECT_EQ(controller->playlist()[0].name, "Ambient_02.ogg");
    EXPECT_EQ(controller->playlist()[0].repeatCount, 3);
    EXPECT_EQ(controller->playlist()[0].first, 0.5f);
    EXPECT_EQ(controller->playlist()[0].second, 1.25f);
    EXPECT_EQ(controller->playlist()[1].name, "Battle_01.ogg");
    EXPECT_EQ(controller->playlist()[1].repeatCount, -1);
    EXPECT_EQ(controller->cursor(), 0u);
    EXPECT_EQ(log.Count("Ambient_02.ogg 3 0.500000 1.250000"), 1);
    EXPECT_EQ(log.Count("Battle_01.ogg -1 2.000000 3.000000"), 1);

    struct Case {
        const char* what;
        std::string text;
        size_t entries;  // afterwards
    } cases[] = {
        {"first entry lacks a number", "x.ogg 1 0.5", 2},
        {"count is no number", "x.ogg one 0 0", 2},
        {"empty", "", 2},
        {"second entry incomplete", "x.ogg 1 0 0 y.ogg 2", 1},
        {"name of 255 characters", std::string(255, 'n') + " 1 0 0", 1},
        // Cut at 255: the rest of the name is where the count should be, so the entry fails.
        {"name of 300 characters", std::string(300, 'n') + " 1 0 0", 1},
    };
    // The cases depend on their order, because a text whose first entry fails leaves the old
    // playlist in place. The 2 entries from above survive the first three cases, x.ogg then
    // replaces them, the 255-character name replaces x.ogg, and the 300-character one fails and
    // leaves that standing.
    for (const Case& c : cases) {
        controller->loadPlaylist(c.text.c_str());
        EXPECT_EQ(controller->playlist().size(), c.entries) << c.what;
    }
    EXPECT_EQ(controller->playlist()[0].name, std::string(255, 'n'));
    controller->loadPlaylist(nullptr);
}

TEST_F(SoundControllerTest, SetPlaylistTakesNamesUpToAnEmptyOneAndShufflesOnlyTwoOrMore) {
    XSrand(77);
    // Takes the first number of seed 77 ahead of time. Had setPlaylist drawn from the generator
    // for its single entry, the draw after it would be a later number.
    const int expectedNext = XRand();
    XSrand(77);
    controller->setPlaylist({"only.ogg", "", "never.ogg"}, true);
    ASSERT_EQ(controller->playlist().size(), 1u);
    EXPECT_EQ(controller->playlist()[0].repeatCount, 1);
    EXPECT_EQ(XRand(), expectedNext) << "one entry is not shuffled";

    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    XSrand(5);
    controller->setPlaylist(names, true);
    std::vector<std::string> once;
    for (const auto& e : controller->playlist()) once.push_back(e.name);
    XSrand(5);
    controller->setPlaylist(names, true);
    std::vector<std::string> again;
    for (const auto& e : controller->playlist()) again.push_back(e.name);
    EXPECT_EQ(once, again) << "the same seed gives the same order";
    // Holds for seed 5; a shuffle can also give back the original order, so a changed seed or
    // generator may break this line. The sort must come after it.
    EXPECT_NE(once, names);
    std::sort(once.begin(), once.end());
    EXPECT_EQ(once, names);
    EXPECT_EQ(controller->cursor(), 0u);

    controller->setPlaylist(names, false);
    EXPECT_EQ(controller->playlist()[4].name, "e");
}

TEST_F(SoundControllerTest, RefreshRunsEveryFrameForOneSecond) {
    Frames();
    EXPECT_EQ(refreshes, 0);
    controller->beginRefresh();
    EXPECT_TRUE(controller->refreshing());
    Frames(3);
    EXPECT_EQ(refreshes, 3);
    // The second counts from beginRefresh at 100. At exactly 101 the refresh is still on; at
    // 101.01 the update refreshes once more and then ends it: 3 + 1 + 1 = 5.
    now += 1.0f;
    Frames();
    EXPECT_TRUE(controller->refreshing());
    now += 0.01f;
    Frames();
    EXPECT_FALSE(controller->refreshing());
    EXPECT_EQ(refreshes, 5);
    Frames();
    EXPECT_EQ(refreshes, 5);
}

TEST_F(SoundControllerTest, MusicThreadRefillsTheCurrentTrackEachPass) {
    // The thread waits before each pass, so one step is one pass. Between steps it is parked, and
    // the test can change tracks and read records undisturbed.
    waiter->step();
    EXPECT_EQ(controller->threadPasses(), 1u) << "a pass without a track refills nothing";
    EXPECT_EQ(waiter->lastMs, 600u);
    controller->playTrack("a.ogg", 1);
    auto a = effects->last();
    waiter->step();
    waiter->step();
    EXPECT_EQ(a->refills, 2);
    controller->playTrack("b.ogg", 1);
    waiter->step();
    EXPECT_EQ(a->refills, 2);
    auto b = effects->last();
    EXPECT_EQ(b->refills, 1);
    // The destructor interrupts the thread's wait: this test would hang otherwise.
    controller.reset();
    EXPECT_TRUE(b->released);
}

TEST(SoundControllerThread, ATimedWaitEndsAtOnceWhenInterrupted) {
    std::unique_ptr<enMusicWaiter> w = MakeTimedMusicWaiter();
    // The interrupt comes before any wait and has to stick: if the first wait cleared it, the
    // second would block for ten minutes.
    w->interrupt();
    EXPECT_FALSE(w->wait(600000));
    EXPECT_FALSE(w->wait(600000));
}

TEST(SoundControllerThread, DestroyingTheControllerEndsItsThreadWithTheRealWaiter) {
    // The constructor sets gSoundController and the destructor clears it, and reset() can return
    // only once the destructor has finished with the thread.
    auto controller = std::make_unique<enSoundController>(std::make_unique<FakeEffects>());
    EXPECT_EQ(gSoundController, controller.get());
    controller.reset();
    EXPECT_EQ(gSoundController, nullptr);
}

}  // namespace
