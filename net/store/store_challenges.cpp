// The challenges of the online data store: which the own player may accept, which are new or
// seen, which come from players online in the chat, the lobby's list queries by category, and
// the own mentoring challenge.
#include <algorithm>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "model/player.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"
#include "net/files/profile_files.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"

namespace {

// The mentoring challenge's preset: the demo scenario, a week per move, half an hour in game.
constexpr const char* kMentoringScenario = "v6 demo";
constexpr int32_t kMentoringAlliesDensity = 2;
constexpr int32_t kMentoringRevenueRounds = 10;
constexpr int32_t kMentoringIngameLimit = 1800;
constexpr int32_t kMentoringGamesOffered = 1000000;
constexpr uint32_t kMentoringClearedKinds = 0x78;
constexpr uint32_t kMentoringSetKinds = 0x1002;

// A public challenge carries its withdrawal as a bit in the agreement, any other as its whole
// status, so code that withdraws one has to write the field that fits, or both as CancelMentoring
// does.
bool IsWithdrawn(const XChallengeRecord& r) {
    return r.IsPublic() ? (r.agreement & kAgreedWithdrawn) != 0 : r.status == kChallengeWithdrawn;
}

}  // namespace

// True does not mean a seat is free for the own player: SetChallenges and LoadChallenges test
// IsOpenToOwnSide as well before they list a challenge as new or seen.
bool XNetDataStore::CanAcceptChallenge(const XChallengeRecord& r) {
    std::lock_guard guard(lock_);
    if (r.IsClosed()) return false;
    if (IsAIOpponentName(r.Alias1()) || IsAIOpponentName(r.Alias2())) return false;
    if (r.IsMentoringWithSide1(gOwnAlias) || r.IsMentoringWithSide2(gOwnAlias)) return false;
    if (IsWithdrawn(r)) return false;
    // Only a challenge open to the own side needs a known opponent, so an empty player map makes
    // all of those unacceptable.
    if (r.IsOpenToOwnSide()) {
        std::string opponent;
        if (!r.GetOpponentAlias(opponent) || opponent.empty() || !players_.count(opponent)) return false;
    }
    if (!LoadAccount()) return false;
    // One shared bit with the mask is enough; the flags need not contain all of it.
    return (r.kindFlags & kChallengeAcceptableUnitSets) != 0;
}

// Appends to the list without clearing it, so a caller reusing a vector gets the earlier entries
// too. A record that fits several categories is still added once.
void XNetDataStore::BuildChallengeList(std::vector<XChallengeRecord>& out, int32_t mask, const std::string* alias) {
    std::lock_guard guard(lock_);
    const std::string a = alias ? *alias : gOwnAlias;
    bool mentor = false, student = false;
    // The role checks can write settings and serve only the category for others' public
    // challenges, so the exact active mentoring mode does without them.
    if (mask != kChallengesActiveMentoring) {
        mentor = IsMentor();
        student = IsStudent();
    }
    for (const XChallengeRecord& r : challenges_) {
        const std::string a1 = r.Alias1(), a2 = r.Alias2();
        const int32_t ag = r.agreement;
        // A mentoring challenge belongs to the alias by name alone. Any other does only while that
        // side has agreed and the other has not: with side 1 as the alias, kAgreedSide1 alone
        // counts, both side bits together do not.
        const bool mine = r.IsMentoring() ? (a1 == a || a2 == a)
                                          : (a1 == a && (ag & kAgreedSide1) && !(ag & kAgreedSide2)) ||
                                                (a2 == a && (ag & kAgreedSide2) && !(ag & kAgreedSide1));
        // Ignoring hides a challenge from the open categories only; the closed ones and the two
        // exact modes do not look at it.
        const bool kept = !IdListHas(ignored_, r.id);
        const bool openPublic = r.IsPublic() && kept;
        const bool openPersonal = !r.IsPublic() && kept && !r.IsClosed();
        const bool activeMentoring =
            r.IsMentoring() && ((a2 == a && !(ag & kAgreedNotOpen) && (ag & kAgreedSide2)) ||
                                (a1 == a && !(ag & kAgreedNotOpen) && (ag & kAgreedSide1)));
        // Status 1 is live, 9 is not because 9 & 0x08 is set, and 0 never is.
        const bool live = r.status != 0 && !(r.status & 0x08);
        // Others' mentoring challenges show only to the matching role: student requests to a
        // mentor, mentor offers to a student.
        const bool othersPublicRole =
            !r.IsMentoring() || (mentor && r.IsStudentRequest()) || (student && r.IsMentorOffer());
        // The first two tests compare the whole mask, the rest single bits. A mask of 127
        // therefore opens all six categories but not the active mentoring mode, although 127
        // contains 0x40.
        const bool take = (mask == kChallengesLive && live) || (mask == kChallengesActiveMentoring && activeMentoring) ||
                          ((mask & kChallengesOwnPublic) && mine && openPublic) ||
                          ((mask & kChallengesOwnPersonal) && mine && openPersonal) ||
                          ((mask & kChallengesOthersPublic) && !mine && openPublic && othersPublicRole) ||
                          ((mask & kChallengesOthersPersonal) && !mine && openPersonal) ||
                          ((mask & kChallengesOthersClosed) && !mine && r.IsClosed()) ||
                          ((mask & kChallengesOwnClosed) && mine && r.IsClosed());
        if (take) out.push_back(r);
    }
}

bool XNetDataStore::HasChallengesFor(const std::string& alias) {
    std::vector<XChallengeRecord> list;
    BuildChallengeList(list, kChallengesOwnPersonal, &alias);
    if (!list.empty()) return true;
    BuildChallengeList(list, kChallengesOwnPublic, &alias);
    return !list.empty();
}

bool XNetDataStore::GetChallenge(int32_t id, XChallengeRecord& out) {
    std::lock_guard guard(lock_);
    auto it = challengeMap_.find(id);
    if (id == 0 || it == challengeMap_.end()) return false;
    out = it->second;
    return true;
}

bool XNetDataStore::IsNewPublicChallenge(int32_t id) {
    std::lock_guard guard(lock_);
    return IdListHas(newPublic_, id);
}

bool XNetDataStore::IsNewPersonalChallenge(int32_t id) {
    std::lock_guard guard(lock_);
    return IdListHas(newPersonal_, id);
}

bool XNetDataStore::IsIgnored(int32_t id) {
    std::lock_guard guard(lock_);
    return IdListHas(ignored_, id);
}

bool XNetDataStore::AddToIgnoreList(int32_t id) {
    std::lock_guard guard(lock_);
    if (IdListHas(ignored_, id)) return false;
    // Changes memory only; SetChallenges and the destructor write this list to its file.
    ignored_.push_back(id);
    return true;
}

bool XNetDataStore::MarkChallengeSeen(int32_t id) {
    std::lock_guard guard(lock_);
    auto it = challengeMap_.find(id);
    if (id == 0 || it == challengeMap_.end()) return false;
    bool changed = false;
    if (it->second.IsPublic()) {
        // The |= does not short-circuit, so every removal runs even when an earlier one already
        // reported a change. A public id must leave the online and offline lists too, as both are
        // drawn from newPublic_.
        changed |= RemoveFromIdList(newPublic_, id);
        if (!IdListHas(seenPublic_, id)) {
            seenPublic_.push_back(id);
            changed = true;
        }
        changed |= RemoveFromIdList(onlinePublic_, id);
        changed |= RemoveFromIdList(offlinePublic_, id);
    } else {
        changed |= RemoveFromIdList(newPersonal_, id);
        if (!IdListHas(seenPersonal_, id)) {
            seenPersonal_.push_back(id);
            changed = true;
        }
    }
    WriteIdListFile(seenPersonal_, kIdListSeenPersonal);
    WriteIdListFile(seenPublic_, kIdListSeenPublic);
    return changed;
}

bool XNetDataStore::AddNewChallengeId(int32_t id, bool isPublic) {
    std::lock_guard guard(lock_);
    XIdList& fresh = isPublic ? newPublic_ : newPersonal_;
    const XIdList& seen = isPublic ? seenPublic_ : seenPersonal_;
    // Only public challenges can be ignored here; a personal one is listed as new even if its id
    // is on the ignore list.
    if (isPublic && IdListHas(ignored_, id)) return false;
    if (IdListHas(fresh, id) || IdListHas(seen, id)) {
        RebuildChallengeLists();
        return false;
    }
    // The online and offline lists do not learn of the id here, so the caller has to run
    // RebuildChallengeLists afterwards, as SetChallenges does.
    fresh.push_back(id);
    return true;
}

void XNetDataStore::RebuildChallengeLists() {
    std::lock_guard guard(lock_);
    onlinePublic_.clear();
    offlinePublic_.clear();
    // The hooks are asked with the store's lock held, so an implementation must not wait for
    // another thread that needs the store.
    XNetStoreHooks& hooks = GetNetStoreHooks();
    for (int32_t id : newPublic_) {
        auto it = challengeMap_.find(id);
        // An id that is no longer acceptable drops out of both lists but stays in newPublic_.
        if (id == 0 || it == challengeMap_.end() || !CanAcceptChallenge(it->second)) continue;
        std::string opponent;
        it->second.GetOpponentAlias(opponent);
        // Without a chat every opponent counts as offline, and the presence is not asked.
        const bool online = hooks.HasChat() && hooks.GetPlayerPresence(opponent, 0) != kPresenceUnknown;
        (online ? onlinePublic_ : offlinePublic_).push_back(id);
    }
}

// Only ever raises the flags, so a pass over a fresh set of challenges has to clear both first.
void XNetDataStore::NoteMentoringFlags(const XChallengeRecord& r) {
    if (r.IsOpenMentorOffer(gOwnAlias)) ownMentorOffer_ = true;
    if (r.IsOpenStudentRequest(gOwnAlias)) ownStudentRequest_ = true;
}

void XNetDataStore::AddChallengeLocked(const XChallengeRecord& r) {
    NoteMentoringFlags(r);
    // A record with id 0 cannot be looked up and lives only in the vector. If an id comes twice,
    // the map keeps the later record and the vector both. The caller holds the lock.
    if (r.id != 0) challengeMap_[r.id] = r;
    challenges_.push_back(r);
}

bool XNetDataStore::SetChallenges(const std::vector<XChallengeRecord>& list) {
    std::lock_guard guard(lock_);
    WriteIdListFile(ignored_, kIdListIgnore);
    // Memory is emptied before the file is written, so false leaves the store without challenges,
    // while the seen lists are still those from before. The list passed in must not be challenges_
    // itself, which is cleared here.
    challengeMap_.clear();
    challenges_.clear();
    newPublic_.clear();
    newPersonal_.clear();
    onlinePublic_.clear();
    offlinePublic_.clear();
    ownMentorOffer_ = ownStudentRequest_ = false;
    EnsureNetProfileFolder();
    const std::string path = NetProfileFile("chl2.bin");
    if (path.empty() || !ReplaceFileBytes(path, SerializeChallengeCache(list))) return false;
    for (const XChallengeRecord& r : list) {
        AddChallengeLocked(r);
        // Runs after the record is in the map, because AddNewChallengeId may rebuild the lists and
        // looks the ids up there. The old seen lists must still be whole at this point, since they
        // decide what is new.
        if (CanAcceptChallenge(r) && r.IsOpenToOwnSide()) AddNewChallengeId(r.id, r.IsPublic());
    }
    RebuildChallengeLists();
    // The seen lists are made anew from what is acceptable but not new, which drops ids of
    // vanished challenges. With 5 and 7 seen and acceptable challenges 7 and 9 arriving, 9 becomes
    // new and the seen list shrinks to 7.
    seenPublic_.clear();
    seenPersonal_.clear();
    for (const XChallengeRecord& r : challenges_) {
        if (!CanAcceptChallenge(r) || r.IsClosed() || !r.IsOpenToOwnSide()) continue;
        if (r.IsPublic()) {
            if (!IdListHas(newPublic_, r.id) && !IdListHas(ignored_, r.id)) seenPublic_.push_back(r.id);
        } else if (!IdListHas(newPersonal_, r.id)) {
            seenPersonal_.push_back(r.id);
        }
    }
    SortIdList(seenPublic_);
    SortIdList(seenPersonal_);
    WriteIdListFile(seenPersonal_, kIdListSeenPersonal);
    WriteIdListFile(seenPublic_, kIdListSeenPublic);
    return true;
}

bool XNetDataStore::LoadChallenges() {
    std::lock_guard guard(lock_);
    challengeMap_.clear();
    challenges_.clear();
    ignored_.clear();
    seenPublic_.clear();
    seenPersonal_.clear();
    newPublic_.clear();
    newPersonal_.clear();
    onlinePublic_.clear();
    offlinePublic_.clear();
    // The id lists come before the records because they decide which are new, and they stay loaded
    // even if the challenge cache cannot be read.
    ReadIdListFile(ignored_, kIdListIgnore);
    ReadIdListFile(seenPublic_, kIdListSeenPublic);
    ReadIdListFile(seenPersonal_, kIdListSeenPersonal);
    const std::string path = NetProfileFile("chl2.bin");
    std::vector<uint8_t> bytes;
    std::vector<XChallengeRecord> records;
    if (path.empty() || !ReadFileBytes(path, bytes) || !ParseChallengeCache(bytes, records)) return false;
    ownMentorOffer_ = ownStudentRequest_ = false;
    for (const XChallengeRecord& r : records) {
        AddChallengeLocked(r);
        if (!CanAcceptChallenge(r) || r.IsClosed() || !r.IsOpenToOwnSide()) continue;
        // The reverse of SetChallenges: here the seen list is given and new is what remains. With
        // 7 in the seen file and acceptable challenges 7 and 9 in the cache, only 9 becomes new.
        if (r.IsPublic()) {
            if (!IdListHas(ignored_, r.id) && !IdListHas(seenPublic_, r.id)) newPublic_.push_back(r.id);
        } else if (!IdListHas(seenPersonal_, r.id)) {
            newPersonal_.push_back(r.id);
        }
    }
    SortIdList(newPublic_);
    SortIdList(newPersonal_);
    RebuildChallengeLists();
    return true;
}

std::vector<XChallengeRecord> XNetDataStore::ChallengeList() {
    std::lock_guard guard(lock_);
    return challenges_;
}

// --- Mentoring ---

bool XNetDataStore::IsMentoringRole(int32_t rankCheck, const char* wishKey, bool offerFlag) {
    if (!LoadAccount() || !HasAccountDate()) return false;
    // Only the sign of rankCheck matters: IsMentor passes 1 and needs a rank above its bound,
    // IsStudent passes -1 and needs one below. Both bounds are exclusive, and a rank that fails
    // leaves the setting untouched.
    const bool rankAllows = rankCheck > 0 ? account_.rank > kMentorRankAbove : account_.rank < kStudentRankBelow;
    if (!rankAllows) return false;
    const bool wish = GetSettingInt("misc", wishKey, 0) != 0;
    // The answer is the flag, not the setting; the setting is made to follow it. An open offer
    // with the wish at 0 turns it to 1, no offer with the wish at 1 turns it to 0, and nothing is
    // written when they agree.
    if (offerFlag) {
        if (!wish) SetSettingInt("misc", wishKey, 1);
        return true;
    }
    if (wish) SetSettingInt("misc", wishKey, 0);
    return false;
}

bool XNetDataStore::IsMentor() {
    std::lock_guard guard(lock_);
    return IsMentoringRole(1, "WantToBeMentor", ownMentorOffer_);
}

bool XNetDataStore::IsStudent() {
    std::lock_guard guard(lock_);
    return IsMentoringRole(-1, "WantToBeStudent", ownStudentRequest_);
}

bool XNetDataStore::AddMentoringChallenge(bool asMentor) {
    std::lock_guard guard(lock_);
    std::vector<XChallengeRecord> list;
    BuildChallengeList(list, kChallengesAll, &gOwnAlias);
    for (const XChallengeRecord& r : list) {
        // One open challenge of each kind at most: a second mentor offer is refused, but a student
        // request does not stand in its way.
        if (asMentor ? r.IsOpenMentorOffer(gOwnAlias) : r.IsOpenStudentRequest(gOwnAlias)) return false;
    }
    XChallengeRecord r;
    r.clientVersion = ClientVersionCode();
    SetFieldText(r.scenario, kMentoringScenario);
    r.alliesDensity = kMentoringAlliesDensity;
    r.revenueRounds = kMentoringRevenueRounds;
    r.ingameLimit = kMentoringIngameLimit;
    r.turnLimit.Set(2000, 0, 7, 0, 0, 0);
    // Clears bits 3 to 6, then sets bits 1 and 12, keeping the rest: 0x7F becomes 0x07 and then
    // 0x1007.
    r.kindFlags = (r.kindFlags & ~kMentoringClearedKinds) | kMentoringSetKinds;
    r.gamesOffered = kMentoringGamesOffered;
    r.status = kChallengeOpen;
    // A mentor takes side 2 and leaves side 1 open, a student the other way round. The alias, the
    // open seat flag and the agreement bit must name matching sides, since the active mentoring
    // test pairs the alias with its side's bit.
    if (asMentor) {
        SetFieldText(r.alias1, kOpenSeatAlias);
        r.openSeat1 = 1;
        SetFieldText(r.alias2, gOwnAlias);
        r.agreement = kAgreedSide2;
        r.lowestRank = 1;
        r.highestRank = 3;
    } else {
        SetFieldText(r.alias1, gOwnAlias);
        r.agreement = kAgreedSide1;
        SetFieldText(r.alias2, kOpenSeatAlias);
        r.openSeat2 = 1;
        r.lowestRank = 5;
        r.highestRank = 11;
    }
    list.push_back(r);
    // SetChallenges replaces the whole set, so the new record goes in together with the list built
    // above and not alone.
    SetChallenges(list);
    return true;
}

bool XNetDataStore::CancelMentoring() {
    std::lock_guard guard(lock_);
    SetSettingInt("misc", "WantToBeMentor", 0);
    SetSettingInt("misc", "WantToBeStudent", 0);
    std::vector<XChallengeRecord> list;
    BuildChallengeList(list, kChallengesAll, &gOwnAlias);
    bool changed = false;
    for (XChallengeRecord& r : list) {
        if (r.IsOpenMentorOffer(gOwnAlias) || r.IsOpenStudentRequest(gOwnAlias)) {
            // Both fields are written because IsWithdrawn reads the agreement of a public
            // challenge and the status of any other. The record stays in the list, marked as
            // withdrawn, instead of being erased.
            r.status = kChallengeWithdrawn;
            r.agreement = kAgreedWithdrawn;
            changed = true;
        }
    }
    // The cache file and the derived lists are redone only if something was withdrawn.
    if (changed) SetChallenges(list);
    return changed;
}
