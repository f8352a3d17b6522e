#pragma once
// The clan-war store's records: fixed-size blocks of bytes as they stand in the store's files,
// 32-bit little-endian integers and 8-bit NUL-terminated names at fixed offsets. Only the named
// fields are read or written; every other byte is carried through unchanged. A name runs to its
// NUL or to the next named field, so a name without its NUL is never read past its field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/date_time.h"

template <size_t N>
struct XClanWarRecordBytes {
    static constexpr size_t kSize = N;
    std::array<uint8_t, N> bytes{};

    int32_t IntAt(size_t at) const {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        return static_cast<int32_t>(v);
    }
    void SetIntAt(size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
    // The text from at up to its NUL, or up to end when there is none before it.
    std::string TextAt(size_t at, size_t end) const {
        std::string text;
        for (size_t i = at; i < end && bytes[i] != 0; ++i) text.push_back(static_cast<char>(bytes[i]));
        return text;
    }
    // The text cut to leave room for its NUL, the rest of the field zero.
    void SetTextAt(size_t at, size_t end, std::string_view text) {
        const size_t room = end - at - 1;
        for (size_t i = at; i < end; ++i) {
            const size_t k = i - at;
            bytes[i] = k < text.size() && k < room ? static_cast<uint8_t>(text[k]) : 0;
        }
    }
    XDateTime DateAt(size_t at) const {
        XDateTime d;
        d.Set(IntAt(at), IntAt(at + 4), IntAt(at + 8), IntAt(at + 12), IntAt(at + 16), IntAt(at + 20));
        return d;
    }
    void SetDateAt(size_t at, const XDateTime& d) {
        const int32_t fields[] = {d.year, d.month, d.day, d.hour, d.minute, d.second};
        for (size_t i = 0; i < 6; ++i) SetIntAt(at + 4 * i, fields[i]);
    }
};

// One player of the clan war (820 bytes).
struct XClanWarPlayerRecord : XClanWarRecordBytes<820> {
    static constexpr size_t kNameAt = 323, kCategoryAt = 676, kClanIdAt = 684, kLevelAt = 688, kMoneyAt = 696,
                            kStageCountAt = 732, kClanStatusAt = 816;
    int32_t Id() const { return IntAt(0); }
    std::string Name() const { return TextAt(kNameAt, kCategoryAt); }
    int32_t Category() const { return IntAt(kCategoryAt); }
    int32_t ClanId() const { return IntAt(kClanIdAt); }
    int32_t Level() const { return IntAt(kLevelAt); }
    int32_t Money() const { return IntAt(kMoneyAt); }
    int32_t StageCount() const { return IntAt(kStageCountAt); }
    int32_t ClanStatus() const { return IntAt(kClanStatusAt); }
    void SetId(int32_t v) { SetIntAt(0, v); }
    void SetName(std::string_view v) { SetTextAt(kNameAt, kCategoryAt, v); }
    void SetCategory(int32_t v) { SetIntAt(kCategoryAt, v); }
    void SetClanId(int32_t v) { SetIntAt(kClanIdAt, v); }
    void SetLevel(int32_t v) { SetIntAt(kLevelAt, v); }
    void SetMoney(int32_t v) { SetIntAt(kMoneyAt, v); }
    void SetStageCount(int32_t v) { SetIntAt(kStageCountAt, v); }
    void SetClanStatus(int32_t v) { SetIntAt(kClanStatusAt, v); }

    // Neither in a clan nor with a standing in one.
    bool IsFree() const { return ClanId() == 0 && ClanStatus() == 0; }
    bool IsStatus1Member() const { return ClanId() > 0 && ClanStatus() == 1; }
    bool IsStatus3Member() const { return ClanId() > 0 && ClanStatus() == 3; }
    bool IsStatus3Or4Member() const { return ClanId() > 0 && (ClanStatus() == 3 || ClanStatus() == 4); }
};

// One clan (312 bytes).
struct XClanRecord : XClanWarRecordBytes<312> {
    static constexpr size_t kNameAt = 8, kLevelAt = 296, kMoneyAt = 300, kTallyAt = 304, kModeAt = 308;
    int32_t Id() const { return IntAt(0); }
    std::string Name() const { return TextAt(kNameAt, kLevelAt); }
    int32_t Level() const { return IntAt(kLevelAt); }
    int32_t Money() const { return IntAt(kMoneyAt); }
    int32_t Tally() const { return IntAt(kTallyAt); }
    int32_t Mode() const { return IntAt(kModeAt); }
    void SetId(int32_t v) { SetIntAt(0, v); }
    void SetName(std::string_view v) { SetTextAt(kNameAt, kLevelAt, v); }
    void SetLevel(int32_t v) { SetIntAt(kLevelAt, v); }
    void SetMoney(int32_t v) { SetIntAt(kMoneyAt, v); }
    void SetTally(int32_t v) { SetIntAt(kTallyAt, v); }
    void SetMode(int32_t v) { SetIntAt(kModeAt, v); }
};

// One planet fought over (596 bytes).
struct XClanWarPlanetRecord : XClanWarRecordBytes<596> {
    static constexpr size_t kClusterIdAt = 4, kHolderIdAt = 8, kOtherPlayerIdAt = 12, kNameAt = 28,
                            kQueueCapacityAt = 552;
    int32_t Id() const { return IntAt(0); }
    int32_t ClusterId() const { return IntAt(kClusterIdAt); }
    int32_t HolderId() const { return IntAt(kHolderIdAt); }
    int32_t OtherPlayerId() const { return IntAt(kOtherPlayerIdAt); }
    std::string Name() const { return TextAt(kNameAt, kQueueCapacityAt); }
    int32_t QueueCapacity() const { return IntAt(kQueueCapacityAt); }
    void SetId(int32_t v) { SetIntAt(0, v); }
    void SetClusterId(int32_t v) { SetIntAt(kClusterIdAt, v); }
    void SetHolderId(int32_t v) { SetIntAt(kHolderIdAt, v); }
    void SetOtherPlayerId(int32_t v) { SetIntAt(kOtherPlayerIdAt, v); }
    void SetName(std::string_view v) { SetTextAt(kNameAt, kQueueCapacityAt, v); }
    void SetQueueCapacity(int32_t v) { SetIntAt(kQueueCapacityAt, v); }
};

// One cluster of planets (88 bytes).
struct XClanWarClusterRecord : XClanWarRecordBytes<88> {
    static constexpr size_t kNameAt = 4, kHolderRefAt = 36, kRequiredLevelAt = 40, kStampAt = 48;
    // A cluster up to this level is open to everybody.
    static constexpr int32_t kLowLevel = 10;
    int32_t Id() const { return IntAt(0); }
    std::string Name() const { return TextAt(kNameAt, kHolderRefAt); }
    int32_t HolderRef() const { return IntAt(kHolderRefAt); }
    int32_t RequiredLevel() const { return IntAt(kRequiredLevelAt); }
    XDateTime Stamp() const { return DateAt(kStampAt); }
    void SetId(int32_t v) { SetIntAt(0, v); }
    void SetName(std::string_view v) { SetTextAt(kNameAt, kHolderRefAt, v); }
    void SetHolderRef(int32_t v) { SetIntAt(kHolderRefAt, v); }
    void SetRequiredLevel(int32_t v) { SetIntAt(kRequiredLevelAt, v); }
    void SetStamp(const XDateTime& v) { SetDateAt(kStampAt, v); }

    bool IsLowLevel() const { return RequiredLevel() <= kLowLevel; }
    // Open to the clan: low-level clusters always; clusters without a holder never; while the
    // stamp is less than a day old only to the holding clan.
    bool IsOpenFor(int32_t clanId) const;
};

// One player waiting for one planet (12 bytes).
struct XClanWarQueueRecord : XClanWarRecordBytes<12> {
    int32_t PlanetId() const { return IntAt(0); }
    int32_t PlayerId() const { return IntAt(4); }
    int32_t Position() const { return IntAt(8); }
    void SetPlanetId(int32_t v) { SetIntAt(0, v); }
    void SetPlayerId(int32_t v) { SetIntAt(4, v); }
    void SetPosition(int32_t v) { SetIntAt(8, v); }
};

// One clan message (564 bytes).
struct XClanWarMessageRecord : XClanWarRecordBytes<564> {
    static constexpr size_t kPlayerIdAt = 4, kClanIdAt = 16, kKindAt = 20, kClosedFlagAt = 24;
    int32_t Id() const { return IntAt(0); }
    int32_t PlayerId() const { return IntAt(kPlayerIdAt); }
    int32_t ClanId() const { return IntAt(kClanIdAt); }
    int32_t Kind() const { return IntAt(kKindAt); }
    int32_t ClosedFlag() const { return IntAt(kClosedFlagAt); }
    void SetId(int32_t v) { SetIntAt(0, v); }
    void SetPlayerId(int32_t v) { SetIntAt(kPlayerIdAt, v); }
    void SetClanId(int32_t v) { SetIntAt(kClanIdAt, v); }
    void SetKind(int32_t v) { SetIntAt(kKindAt, v); }
    void SetClosedFlag(int32_t v) { SetIntAt(kClosedFlagAt, v); }
};

// One logged event (52 bytes).
struct XClanWarEventRecord : XClanWarRecordBytes<52> {
    static constexpr size_t kPlanetIdAt = 4, kPlayerIdAt = 8, kTimeAt = 28;
    // The kind of event the queue rule looks for.
    static constexpr int32_t kPlanetEventKind = 3;
    int32_t Kind() const { return IntAt(0); }
    int32_t PlanetId() const { return IntAt(kPlanetIdAt); }
    int32_t PlayerId() const { return IntAt(kPlayerIdAt); }
    XDateTime Time() const { return DateAt(kTimeAt); }
    void SetKind(int32_t v) { SetIntAt(0, v); }
    void SetPlanetId(int32_t v) { SetIntAt(kPlanetIdAt, v); }
    void SetPlayerId(int32_t v) { SetIntAt(kPlayerIdAt, v); }
    void SetTime(const XDateTime& v) { SetDateAt(kTimeAt, v); }
    // A new event: the first 28 bytes zero and the time now (local calendar).
    static XClanWarEventRecord New();
};
