/*
 * Expands a printf-style format over a list of typed arguments, checking each conversion before
 * anything is printed. FormatTextArgs makes one Formatter per call; Run copies the plain stretches
 * and hands each '%' to HandleConversion, which parses the fields into a Conversion, takes
 * arguments in order and then either calls Emit or copies the conversion literally and notes a
 * fault. Faults collect in one string and are logged once, after the whole format is done. The
 * 8-bit entry point widens its format, uses the same path and narrows the result.
 */
#include "core/base/texts/text_format.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"

namespace {

// No table text is longer than 8191 characters, so no field needs to be wider; the cap keeps a
// damaged text from asking for gigabytes of padding.
constexpr int kMaxField = 8192;

// These stand in for null pointers when an argument is built, so length() and unit() need no null
// check later.
const wchar_t kNullWide[] = L"(null)";
const char kNullNarrow[] = "(null)";

enum class Length { None, Char, Short, Long, LongLong };

// One parsed conversion. A width or precision of -1 means not given, which differs from 0: "%.0s"
// prints no characters, "%s" prints them all.
struct Conversion {
    bool minus = false, plus = false, space = false, zero = false, hash = false;
    int width = -1;
    int precision = -1;
    bool widthStar = false, precisionStar = false;
    bool widthTooLarge = false, precisionTooLarge = false;
    Length length = Length::None;
    wchar_t type = 0;
};

std::string Narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    return out;
}

// The format as it goes into the one warning line: control characters escaped so it stays one
// line, long formats shortened.
std::string ForLog(std::wstring_view format) {
    constexpr size_t kMaxShown = 200;
    std::string out;
    for (size_t i = 0; i < format.size() && i < kMaxShown; ++i) {
        // The mask comes before the tests, so a unit such as 0x010A, whose low byte is a line
        // feed, is escaped too.
        const uint32_t c = static_cast<uint32_t>(format[i]) & 0xFF;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 32) {
            out += '?';
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (format.size() > kMaxShown) out += "...";
    return out;
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Reads decimal digits at i; flags a value above the cap instead of overflowing.
int ReadNumber(std::wstring_view format, size_t& i, bool& tooLarge) {
    int value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        // Once the value passes the cap it stops growing but the digits are still consumed, so the
        // conversion letter is found where it should be. "99999999999" stops at 9999 and is
        // flagged. With no digits the result is 0, which makes "%.f" mean precision 0.
        if (value <= kMaxField) value = value * 10 + (format[i] - L'0');
        ++i;
    }
    if (value > kMaxField) tooLarge = true;
    return value;
}

// Counts of zero or less add nothing; AppendChar relies on this, as a missing width reaches it as
// -2.
void Pad(std::wstring& out, int count) {
    if (count > 0) out.append(static_cast<size_t>(count), L' ');
}

// Appends text justified in the width; the precision limits the characters taken.
void AppendText(std::wstring& out, const XFormatArg& arg, const Conversion& c) {
    size_t n = arg.length();
    // The precision is applied before the padding is worked out: "%-6.3s" with "abcde" takes 3
    // characters and adds 3 spaces after them.
    if (c.precision >= 0 && static_cast<size_t>(c.precision) < n) n = static_cast<size_t>(c.precision);
    const int padding = c.width > static_cast<int>(n) ? c.width - static_cast<int>(n) : 0;
    if (!c.minus) Pad(out, padding);
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<wchar_t>(arg.unit(i)));
    if (c.minus) Pad(out, padding);
}

void AppendChar(std::wstring& out, wchar_t ch, const Conversion& c) {
    if (!c.minus) Pad(out, c.width - 1);
    out.push_back(ch);
    if (c.minus) Pad(out, c.width - 1);
}

// Numbers go through snprintf with a conversion we build ourselves from checked pieces, never
// from the format text itself.
template <typename T>
void AppendNumber(std::wstring& out, const Conversion& c, char type, const char* length, T value) {
    // The length string must match T, because snprintf reads the value by what the specification
    // says: "ll" goes with the 64-bit integers and an empty string with double. As an example,
    // "%-5.3d" with 7 becomes "%-5.3lld" and prints "007" and two spaces.
    std::string spec = "%";
    if (c.minus) spec += '-';
    if (c.plus) spec += '+';
    if (c.space) spec += ' ';
    if (c.zero) spec += '0';
    // In C the '#' flag is undefined for d and u, so it is passed on only for the types that
    // define it.
    if (c.hash && std::strchr("oxXfFeEgG", type)) spec += '#';
    if (c.width >= 0) spec += std::to_string(c.width);
    if (c.precision >= 0) spec += "." + std::to_string(c.precision);
    spec += length;
    spec += type;
    // The first call only measures; the second writes into a buffer with room for the terminator,
    // which is not copied to the output. A size of 0 is a valid result, as for "%.0d" with 0, and
    // adds nothing.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size <= 0) return;
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    for (int i = 0; i < size; ++i) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(buffer[i])));
}

// Cuts the stored 64 bits to the width the format names and extends the sign from there. No
// modifier and l both fall to the default of 32 bits, so 200 prints as -56 with %hhd and as 200
// with %d.
int64_t SignedOfLength(uint64_t bits, Length length) {
    switch (length) {
        case Length::Char:
            return static_cast<int8_t>(bits);
        case Length::Short:
            return static_cast<int16_t>(bits);
        case Length::LongLong:
            return static_cast<int64_t>(bits);
        default:
            return static_cast<int32_t>(bits);
    }
}

// The unsigned counterpart: -1 is stored as 64 set bits, so %u gives 4294967295, %hx gives ffff
// and only ll or I64 shows all 64 bits.
uint64_t UnsignedOfLength(uint64_t bits, Length length) {
    switch (length) {
        case Length::Char:
            return static_cast<uint8_t>(bits);
        case Length::Short:
            return static_cast<uint16_t>(bits);
        case Length::LongLong:
            return bits;
        default:
            return static_cast<uint32_t>(bits);
    }
}

enum class Wants { Integer, Double, Text, Nothing };

// Decides both which letters are known and which kind of argument they need. A letter added here
// also needs a case in Emit, whose default branch prints a double.
Wants WantsOf(wchar_t type) {
    switch (type) {
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'o':
        case L'c':
            return Wants::Integer;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            return Wants::Double;
        case L's':
        case L'S':
            return Wants::Text;
        default:
            return Wants::Nothing;
    }
}

bool Fits(const XFormatArg& arg, Wants wants) {
    switch (wants) {
        case Wants::Integer:
            return arg.kind() == XFormatArg::Kind::Integer;
        case Wants::Double:
            return arg.kind() == XFormatArg::Kind::Double;
        case Wants::Text:
            return arg.kind() == XFormatArg::Kind::WideText || arg.kind() == XFormatArg::Kind::NarrowText;
        default:
            return false;
    }
}

const char* KindName(XFormatArg::Kind kind) {
    switch (kind) {
        case XFormatArg::Kind::Integer:
            return "an integer";
        case XFormatArg::Kind::Double:
            return "a double";
        default:
            return "text";
    }
}

// Holds one formatting run and is used once, since Run moves the output away. It keeps views of
// the format and the arguments, so both must outlive the call.
class Formatter {
public:
    Formatter(std::wstring_view format, std::span<const XFormatArg> args) : format_(format), args_(args) {}

    std::wstring Run() {
        size_t i = 0;
        while (i < format_.size()) {
            const size_t percent = format_.find(L'%', i);
            if (percent == std::wstring_view::npos) {
                out_.append(format_.substr(i));
                break;
            }
            out_.append(format_.substr(i, percent - i));
            // The returned index lies beyond the '%', so the loop always advances.
            i = HandleConversion(percent);
        }
        // This can only be judged after the last conversion: three arguments with one taken are
        // reported as 2 left over.
        if (next_ < args_.size()) {
            Fault(std::to_string(args_.size() - next_) + " argument(s) left over");
        }
        if (!faults_.empty()) {
            LogWarning("FormatText: format '%s' does not match its arguments: %s", ForLog(format_).c_str(),
                       faults_.c_str());
        }
        // The move is written out because returning a member would otherwise copy it.
        return std::move(out_);
    }

private:
    void Fault(const std::string& what) {
        if (!faults_.empty()) faults_ += "; ";
        faults_ += what;
    }

    // Gives null when the list is used up and leaves next_ alone then, so further calls stay null
    // and the left-over count in Run stays right.
    const XFormatArg* Take() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    // A '*' field: an integer argument, or a fault described into `why`.
    bool TakeStar(int& value, bool& tooLarge, bool isWidth, std::string& why) {
        const XFormatArg* arg = Take();
        if (!arg) {
            why = "has no argument for '*'";
            return false;
        }
        if (arg->kind() != XFormatArg::Kind::Integer) {
            why = std::string("got ") + KindName(arg->kind()) + " for '*'";
            return false;
        }
        // The argument is read as a 32-bit int, as printf does for '*', but held in 64 bits so
        // that negating the lowest int cannot overflow.
        const int64_t v = static_cast<int32_t>(arg->bits());
        if (isWidth) {
            // A negative width means left justification, as in printf.
            const int64_t magnitude = v < 0 ? -v : v;
            if (magnitude > kMaxField) tooLarge = true;
            value = static_cast<int>(magnitude > kMaxField ? kMaxField : magnitude);
            if (v < 0) minusFromStar_ = true;
        } else {
            if (v > kMaxField) tooLarge = true;
            // A negative precision counts as none.
            value = v < 0 ? -1 : static_cast<int>(v > kMaxField ? kMaxField : v);
        }
        return true;
    }

    // Handles the conversion starting at the '%' at `start`; returns the index after it.
    size_t HandleConversion(size_t start) {
        const std::wstring_view f = format_;
        size_t i = start + 1;
        Conversion c;
        // Flags may come in any order and repeat. Zeros are consumed here, so in "%05d" the 0 is a
        // flag and the width is 5.
        for (; i < f.size(); ++i) {
            const wchar_t ch = f[i];
            if (ch == L'-') {
                c.minus = true;
            } else if (ch == L'+') {
                c.plus = true;
            } else if (ch == L' ') {
                c.space = true;
            } else if (ch == L'0') {
                c.zero = true;
            } else if (ch == L'#') {
                c.hash = true;
            } else {
                break;
            }
        }
        if (i < f.size() && f[i] == L'*') {
            c.widthStar = true;
            ++i;
        } else if (i < f.size() && IsDigit(f[i])) {
            c.width = ReadNumber(f, i, c.widthTooLarge);
        }
        if (i < f.size() && f[i] == L'.') {
            ++i;
            if (i < f.size() && f[i] == L'*') {
                c.precisionStar = true;
                ++i;
            } else {
                c.precision = ReadNumber(f, i, c.precisionTooLarge);
            }
        }
        // The two-letter modifiers are tried before the single ones; otherwise the second h of
        // "%hhd" would be taken as the conversion letter. Here i is at most f.size(), where
        // compare is still valid and simply finds no match.
        if (f.compare(i, 2, L"hh") == 0) {
            c.length = Length::Char;
            i += 2;
        } else if (f.compare(i, 2, L"ll") == 0 || f.compare(i, 3, L"I64") == 0) {
            c.length = Length::LongLong;
            i += f[i] == L'I' ? 3 : 2;
        } else if (f.compare(i, 3, L"I32") == 0) {
            c.length = Length::Long;
            i += 3;
        } else if (i < f.size() && (f[i] == L'h' || f[i] == L'l')) {
            c.length = f[i] == L'h' ? Length::Short : Length::Long;
            ++i;
        }
        // The format ended before a conversion letter. No argument has been taken yet, so "%5"
        // with one argument reports both the cut-off and the argument left over.
        if (i >= f.size()) {
            out_.append(f.substr(start));
            Fault("'" + Narrow(f.substr(start)) + "' is cut off");
            return f.size();
        }
        c.type = f[i++];
        const std::wstring_view literal = f.substr(start, i - start);
        // Flags, width and precision before the second '%' are dropped, and no argument is taken
        // even if they held a '*'.
        if (c.type == L'%') {
            out_.push_back(L'%');
            return i;
        }
        const Wants wants = WantsOf(c.type);
        // These return before any argument is taken, so "%y %d" with 5 gives "%y 5".
        if (wants == Wants::Nothing) {
            out_.append(literal);
            Fault("'" + Narrow(literal) + (c.type == L'n' ? "' is not supported" : "' is not a conversion"));
            return i;
        }

        // Every argument of the conversion is taken, accepted or not, so later ones keep their places.
        std::string why;
        bool ok = true;
        // The flag is a member that TakeStar sets, so it is cleared for each conversion; otherwise
        // one negative width would left-justify the later ones too.
        minusFromStar_ = false;
        if (c.widthStar) ok = TakeStar(c.width, c.widthTooLarge, true, why);
        if (c.precisionStar) {
            std::string precisionWhy;
            // The precision's argument is taken even when the width already failed, but the first
            // reason is the one kept for the log.
            if (!TakeStar(c.precision, c.precisionTooLarge, false, precisionWhy) && ok) {
                ok = false;
                why = precisionWhy;
            }
        }
        if (minusFromStar_) c.minus = true;
        // Taken before ok is looked at, so a refused conversion still uses its value. "%*d %d"
        // with "x", 5 and 7 refuses the first conversion, discards 5 and prints "%*d 7".
        const XFormatArg* arg = Take();
        if (ok && !arg) {
            ok = false;
            why = "has no argument";
        } else if (ok && !Fits(*arg, wants)) {
            ok = false;
            why = std::string("got ") + KindName(arg->kind());
        }
        // Checked after the kinds, so a missing or wrong argument is named in preference to an
        // oversized field.
        if (ok && (c.widthTooLarge || c.precisionTooLarge)) {
            ok = false;
            why = "has a width or precision above 8192";
        }
        if (!ok) {
            out_.append(literal);
            Fault("'" + Narrow(literal) + "' " + why);
            return i;
        }
        Emit(c, *arg);
        return i;
    }

    // Reached only when the argument's kind fits the type, so bits(), real() and the text
    // accessors are read without further checks.
    void Emit(const Conversion& c, const XFormatArg& arg) {
        switch (c.type) {
            case L'd':
            case L'i':
                AppendNumber(out_, c, 'd', "ll",
                             static_cast<long long>(SignedOfLength(arg.bits(), c.length)));
                break;
            case L'u':
            case L'x':
            case L'X':
            case L'o':
                AppendNumber(out_, c, static_cast<char>(c.type), "ll",
                             static_cast<unsigned long long>(UnsignedOfLength(arg.bits(), c.length)));
                break;
            case L'c': {
                // Wide characters are 16-bit units; with 'h' the argument is an 8-bit character.
                const uint32_t mask = c.length == Length::Short || c.length == Length::Char ? 0xFF : 0xFFFF;
                AppendChar(out_, static_cast<wchar_t>(static_cast<uint32_t>(arg.bits()) & mask), c);
                break;
            }
            case L's':
            case L'S':
                AppendText(out_, arg, c);
                break;
            default:
                // Only the floating-point letters arrive here. A length modifier on them is
                // accepted and dropped, as the value is a double in each case.
                AppendNumber(out_, c, static_cast<char>(c.type), "", arg.real());
                break;
        }
    }

    std::wstring_view format_;
    std::span<const XFormatArg> args_;
    // Index of the next unused argument; it only moves forward, through Take.
    size_t next_ = 0;
    bool minusFromStar_ = false;
    std::wstring out_;
    std::string faults_;
};

}  // namespace

// The text is not copied: the pointer is kept and measured once, so the text must be terminated
// and stay unchanged until formatting is done.
XFormatArg::XFormatArg(const wchar_t* text) : kind_(Kind::WideText), text_(text ? text : kNullWide) {
    length_ = std::char_traits<wchar_t>::length(static_cast<const wchar_t*>(text_));
}

XFormatArg::XFormatArg(const char* text) : kind_(Kind::NarrowText), text_(text ? text : kNullNarrow) {
    length_ = std::strlen(static_cast<const char*>(text_));
}

// The index is not checked and must be below length(). Narrow bytes pass through unsigned char, so
// 0xE9 gives 0xE9 and not a sign-extended value.
uint32_t XFormatArg::unit(size_t i) const {
    if (kind_ == Kind::WideText) return static_cast<uint32_t>(static_cast<const wchar_t*>(text_)[i]);
    if (kind_ == Kind::NarrowText) return static_cast<unsigned char>(static_cast<const char*>(text_)[i]);
    return 0;
}

std::wstring FormatTextArgs(std::wstring_view format, std::span<const XFormatArg> args) {
    return Formatter(format, args).Run();
}

// A byte of the format comes back unchanged, since widening and narrowing cancel out; a wide
// argument's characters above 0xFF keep only their low byte.
std::string FormatTextNarrowArgs(std::string_view format, std::span<const XFormatArg> args) {
    std::wstring wide;
    wide.reserve(format.size());
    for (char ch : format) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
    return WStringToString(FormatTextArgs(wide, args));
}
