#pragma once
// Orders of 8-bit names as the content expects them: without regard to letter case (only A-Z
// fold, as the C library's stricmp does), and for file names also with '\' and '/' as one
// separator, so a name written either way finds the same archive entry.
#include <cstddef>
#include <string_view>

inline unsigned char FoldNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

inline unsigned char FoldFileNameChar(unsigned char c) {
    return c == '\\' ? '/' : FoldNameChar(c);
}

// Negative, zero or positive as stricmp.
inline int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldNameChar(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldNameChar(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Ordering of the resource caches.
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// Ordering of the archive entries and the loose-file index.
struct FileNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            const unsigned char x = FoldFileNameChar(static_cast<unsigned char>(a[i]));
            const unsigned char y = FoldFileNameChar(static_cast<unsigned char>(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};
