#pragma once
// XListItemData: the record that describes one cell of a row in the lists, select controls and
// tables. A screen fills records with the setters and hands them to a control, which keeps them
// as its rows, orders rows by them (list_order.h) and shows them in cell windows.
//
// The first record of a row also carries the row's attributes: its skin style, its highlight and
// the caller's payload (user data). The payload is a heap block with exactly one owner at any
// time: a record owns it after SetUserData, a list owns it after the record was moved into the
// list, and moving is the only way it changes hands. Copies of a record (CopyContent) show the
// same content and the same payload pointer but never own it, so nothing a caller does with its
// own record can free a block that a list holds.
#include <cstdint>
#include <memory>
#include <string>

class XWin;

// Base of every payload handed to a list row; the list deletes it through this base.
struct XUserDataBlock {
    virtual ~XUserDataBlock() = default;
};

// A payload holding a value of any type (the lobby's copies of its game, challenge and player
// records).
template <typename T>
struct XUserDataOf : XUserDataBlock {
    explicit XUserDataOf(T v) : value(std::move(v)) {}
    T value;
};

using XUserData = std::unique_ptr<XUserDataBlock>;

// What a cell shows.
enum XListItemKind : int32_t {
    kItemNone = 0,
    kItemWideText = 1,
    kItemNarrowText = 2,
    kItemInteger = 3,
    kItemObject = 4,
    kItemTime = 5,
};

// key1 at or below this pins a row above all others, whatever the direction of a sort.
constexpr int32_t kPinnedKey = -999999;
// key1 of a row that belongs to no group.
constexpr int32_t kNoGroup = -1;
// The longest text a record keeps; longer texts are cut to it.
constexpr size_t kMaxItemText = 255;
// The fresh row skin style: list rows.
constexpr int32_t kDefaultRowStyle = 8;

class XListItemData {
public:
    // A fresh record (Reset).
    XListItemData() { Reset(); }
    XListItemData(XListItemData&&) noexcept = default;
    XListItemData& operator=(XListItemData&&) noexcept = default;
    XListItemData(const XListItemData&) = delete;
    XListItemData& operator=(const XListItemData&) = delete;

    // The same id, content and row attributes; the payload pointer is shown but not owned.
    XListItemData CopyContent() const;

    // Every field to its fresh value, and the next item number as id (the first record gets 1).
    // A payload held is freed.
    void Reset();

    // Each setter changes its content and the kind and leaves every other field as it was.
    void SetInt(int32_t value);
    void SetText(const std::wstring& text, int32_t key1, int32_t key2);
    void SetTextA(const std::string& text, int32_t key1, int32_t key2);
    // Seconds (kind 5); key2 becomes 1 when expired texts are shown for negative times.
    void SetTimes(int64_t seconds, int32_t key1, bool showExpired, int64_t secondsFrom);
    // The window is not owned. The key arguments come in the order key2, key1.
    void SetObject(XWin* window, int32_t key2Value, int32_t key1Value);
    void SetTooltip(const std::wstring& text);
    // Frees the payload held, then takes the new one (null allowed).
    void SetUserData(XUserData block);
    void SetHighlight(int32_t value) { rowHighlight = value; }

    // The payload, owned or only shown; null when none.
    XUserDataBlock* UserData() const { return owned_ ? owned_.get() : shown_; }
    bool OwnsUserData() const { return owned_ != nullptr; }
    // Hands the owned payload over (null when this record only shows one or has none).
    XUserData TakeUserData();

    int32_t id = 0;
    int32_t kind = kItemNone;
    int32_t intValue = 0;
    int64_t time = 0;
    int64_t timeFrom = 0;
    std::wstring text;
    std::string textA;
    XWin* object = nullptr;
    int32_t key2 = 0;
    int32_t key1 = 0;
    std::wstring tooltip;
    int32_t rowStyle = kDefaultRowStyle;
    int32_t rowHighlight = 0;

private:
    struct NoReset {};
    explicit XListItemData(NoReset) {}

    XUserData owned_;
    XUserDataBlock* shown_ = nullptr;
};

// The order of two records when rows are sorted by a column:
// 1. when a's key1 is 0 or more and differs from b's, the lower key1 goes first (this rule only
//    looks at a's key1, so it is not symmetric);
// 2. otherwise by a's kind: texts case-insensitively (A..Z folded, other characters by code),
//    integers, the key2 of object cells, times as signed 64-bit numbers; other kinds never less.
// Because of rule 1 (and the kind being a's only) this is not a strict weak ordering: sort with
// SortTolerant (list_order.h), never with std::sort.
bool ItemLess(const XListItemData& a, const XListItemData& b);

// Equal content: kind, intValue, time, key2, key1, text, textA, object, tooltip and the payload
// pointer (timeFrom, rowStyle and rowHighlight do not count).
bool ItemEqual(const XListItemData& a, const XListItemData& b);

// Case-insensitive comparison with only A..Z folded; negative, 0 or positive.
int CompareFolded(const std::wstring& a, const std::wstring& b);
int CompareFolded(const std::string& a, const std::string& b);

// The number the next fresh record takes minus one (tests read it).
int32_t LastListItemNumber();
