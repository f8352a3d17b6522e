#pragma once
// The HUD's layout texts: positions, sizes and colours of the in-game panels are text-table
// entries (keys beginning "tolv_"), each a list of tokens separated by blanks or commas. Numbers
// are decimal, colours hexadecimal ARGB (with or without "0x"); a token the text lacks reads as 0,
// so a shortened or missing entry degrades to zeros instead of failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XTolvLayout {
public:
    XTolvLayout() = default;
    // Splits a layout text into its tokens.
    explicit XTolvLayout(std::wstring_view text);
    // The text-table entry of the key (an absent key has no tokens).
    static XTolvLayout Read(std::string_view key);

    size_t Count() const { return tokens_.size(); }
    // The token as a decimal integer (its leading number, as atoi reads it); 0 when absent.
    int32_t Int(size_t index) const;
    // The token as a hexadecimal colour; 0 when absent.
    uint32_t Color(size_t index) const;
    // The token as it stands (file names); empty when absent.
    std::wstring Text(size_t index) const;

private:
    std::vector<std::wstring> tokens_;
};
