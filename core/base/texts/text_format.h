#pragma once
// The formatter for texts that come from files (the text table's texts are formats). Such a
// format is never handed to the C library's printf family: a wrong placeholder in a text file
// would read arguments that are not there.
//
// The printf subset the game uses: flags "-+ 0#", width and precision (digits or '*'), length
// modifiers h, hh, l, ll, I64 and I32 (accepted; they set the width of integer conversions, where
// l is 32 bits as it was on the game's first platform), and the conversions d i u x X o c s S f
// F e E g G and %%. As in the wide printf of that platform, %s in a wide format takes wide text
// and %S narrow text; either kind of text is accepted for both and converted (8-bit text is
// widened byte by byte, no code page).
//
// Every argument is checked against its conversion. A conversion without an argument, with an
// argument of the wrong kind (text for %d, a number for %s, an integer for %f or a double for
// %d), with a width or precision above 8192, or that is unknown or %n (never supported), is
// written literally as it stands in the format; arguments left over are also a fault. Each
// conversion uses up its arguments in order whether it is refused or not, so later conversions
// keep their places. One warning line naming the format is logged per call with faults, and the
// rest is formatted as usual.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class XFormatArg {
public:
    enum class Kind : uint8_t { Integer, Double, WideText, NarrowText };

    template <std::integral T>
    XFormatArg(T value) : kind_(Kind::Integer), bits_(static_cast<uint64_t>(value)) {}
    template <typename E>
    requires std::is_enum_v<E> XFormatArg(E value)
        : XFormatArg(static_cast<std::underlying_type_t<E>>(value)) {}
    XFormatArg(double value) : kind_(Kind::Double), real_(value) {}

    // A null text pointer is printed as "(null)", as the C runtime does.
    XFormatArg(const wchar_t* text);
    XFormatArg(const std::wstring& text) : kind_(Kind::WideText), text_(text.data()), length_(text.size()) {}
    XFormatArg(std::wstring_view text) : kind_(Kind::WideText), text_(text.data()), length_(text.size()) {}
    XFormatArg(const char* text);
    XFormatArg(const std::string& text) : kind_(Kind::NarrowText), text_(text.data()), length_(text.size()) {}
    XFormatArg(std::string_view text) : kind_(Kind::NarrowText), text_(text.data()), length_(text.size()) {}

    Kind kind() const { return kind_; }
    // The integer's bits, sign-extended from its own type.
    uint64_t bits() const { return bits_; }
    double real() const { return real_; }
    // Text of the argument's kind; units are widened from bytes for narrow text.
    size_t length() const { return length_; }
    uint32_t unit(size_t i) const;

private:
    Kind kind_;
    uint64_t bits_ = 0;
    double real_ = 0;
    const void* text_ = nullptr;
    size_t length_ = 0;
};

// The checked formatter over a list of arguments.
std::wstring FormatTextArgs(std::wstring_view format, std::span<const XFormatArg> args);

template <typename... Args>
std::wstring FormatText(std::wstring_view format, const Args&... args) {
    const std::array<XFormatArg, sizeof...(Args)> list{XFormatArg(args)...};
    return FormatTextArgs(format, list);
}

// The same over an 8-bit format, giving 8-bit text (low byte of each character).
std::string FormatTextNarrowArgs(std::string_view format, std::span<const XFormatArg> args);

template <typename... Args>
std::string FormatTextNarrow(std::string_view format, const Args&... args) {
    const std::array<XFormatArg, sizeof...(Args)> list{XFormatArg(args)...};
    return FormatTextNarrowArgs(format, list);
}
