/*
 * Implements the record behind a list item: setting its value, copying, ordering and comparing.
 * The value setters write a field and the matching kind, and ItemLess reads the kind to pick the
 * field to compare. Reset draws from one shared counter, so each reset gives the record a new id.
 */
#include "ui/controls/lists/list_item_data.h"

namespace {

// The number of the last fresh record.
int32_t gListItemCounter = 0;

template <typename Text>
Text BoundedItemText(const Text& text) {
    return text.size() > kMaxItemText ? text.substr(0, kMaxItemText) : text;
}

// Upper-case ASCII letters to lower case, as the C locale's case-insensitive comparisons do.
uint32_t FoldItemChar(uint32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Unit makes characters unsigned before comparing, so a narrow byte above 127 sorts after ASCII
// even where char is signed. After a common prefix the shorter text comes first: "ab" before
// "ABC".
template <typename Text, typename Unit>
int CompareFoldedItemText(const Text& a, const Text& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t ca = FoldItemChar(static_cast<Unit>(a[i]));
        const uint32_t cb = FoldItemChar(static_cast<Unit>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// The copy keeps the original's id and only borrows its user data: ownership stays behind, so the
// borrowed pointer must not be used once that block is gone.
XListItemData XListItemData::CopyContent() const {
    XListItemData copy{NoReset{}};
    copy.id = id;
    copy.kind = kind;
    copy.intValue = intValue;
    copy.time = time;
    copy.timeFrom = timeFrom;
    copy.text = text;
    copy.textA = textA;
    copy.object = object;
    copy.key2 = key2;
    copy.key1 = key1;
    copy.tooltip = tooltip;
    copy.rowStyle = rowStyle;
    copy.rowHighlight = rowHighlight;
    copy.shown_ = UserData();
    return copy;
}

void XListItemData::Reset() {
    id = ++gListItemCounter;
    kind = kItemNone;
    intValue = 0;
    time = 0;
    timeFrom = 0;
    text.clear();
    textA.clear();
    object = nullptr;
    key2 = 0;
    key1 = 0;
    tooltip.clear();
    owned_.reset();
    shown_ = nullptr;
    rowStyle = kDefaultRowStyle;
    rowHighlight = 0;
}

// Fields of an earlier value stay as they were, here and in the other setters, and ItemEqual still
// compares them; Reset clears them.
void XListItemData::SetInt(int32_t value) {
    intValue = value;
    kind = kItemInteger;
}

void XListItemData::SetText(const std::wstring& value, int32_t key1Value, int32_t key2Value) {
    text = BoundedItemText(value);
    kind = kItemWideText;
    key1 = key1Value;
    key2 = key2Value;
}

void XListItemData::SetTextA(const std::string& value, int32_t key1Value, int32_t key2Value) {
    textA = BoundedItemText(value);
    kind = kItemNarrowText;
    key1 = key1Value;
    key2 = key2Value;
}

// For times key2 carries the showExpired flag.
void XListItemData::SetTimes(int64_t seconds, int32_t key1Value, bool showExpired, int64_t secondsFrom) {
    time = seconds;
    timeFrom = secondsFrom;
    key1 = key1Value;
    key2 = showExpired ? 1 : 0;
    kind = kItemTime;
}

// key2 comes before key1 here, unlike in SetText; ItemLess orders objects by key2 when their key1
// values are equal.
void XListItemData::SetObject(XWin* window, int32_t key2Value, int32_t key1Value) {
    object = window;
    kind = kItemObject;
    key2 = key2Value;
    key1 = key1Value;
}

void XListItemData::SetTooltip(const std::wstring& value) {
    tooltip = BoundedItemText(value);
}

void XListItemData::SetUserData(XUserData block) {
    owned_ = std::move(block);
    shown_ = nullptr;
}

// The caller owns the block from here on; shown_ is cleared too, so no borrowed pointer is left.
XUserData XListItemData::TakeUserData() {
    shown_ = nullptr;
    return std::move(owned_);
}

int CompareFolded(const std::wstring& a, const std::wstring& b) {
    return CompareFoldedItemText<std::wstring, uint32_t>(a, b);
}

int CompareFolded(const std::string& a, const std::string& b) {
    return CompareFoldedItemText<std::string, unsigned char>(a, b);
}

// A key1 of 2 sorts before 5 whatever the contents; with equal keys the kind of a picks the field.
bool ItemLess(const XListItemData& a, const XListItemData& b) {
    if (a.key1 >= 0 && a.key1 != b.key1) return a.key1 < b.key1;
    switch (a.kind) {
        case kItemWideText:
            return CompareFolded(a.text, b.text) < 0;
        case kItemNarrowText:
            return CompareFolded(a.textA, b.textA) < 0;
        case kItemInteger:
            return a.intValue < b.intValue;
        case kItemObject:
            return a.key2 < b.key2;
        case kItemTime:
            return a.time < b.time;
        default:
            return false;
    }
}

// The id is left out, so two records with the same content are equal though numbered differently.
bool ItemEqual(const XListItemData& a, const XListItemData& b) {
    return a.kind == b.kind && a.intValue == b.intValue && a.time == b.time && a.key2 == b.key2 &&
           a.key1 == b.key1 && a.text == b.text && a.textA == b.textA && a.object == b.object &&
           a.tooltip == b.tooltip && a.UserData() == b.UserData();
}

int32_t LastListItemNumber() {
    return gListItemCounter;
}
