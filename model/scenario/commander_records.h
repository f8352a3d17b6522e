#pragma once
// Commanders a scenario script declares: records the computer player may read later; nothing in
// the game consumes them yet. The list lives for the whole program, so the commanders of every
// scenario loaded during a run accumulate.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct XCommanderRecord {
    static constexpr size_t kNameChars = 1032;
    static constexpr size_t kFirstCodeChars = 32;
    static constexpr size_t kSecondCodeChars = 44;

    int32_t firstId = 0;
    std::array<char16_t, kNameChars> name{};  // zero-terminated
    std::array<char, kFirstCodeChars> firstCode{};
    int32_t secondId = 0;
    std::array<char, kSecondCodeChars> secondCode{};
    int64_t value8 = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;

    std::u16string Name() const;
    std::string FirstCode() const;
    std::string SecondCode() const;
};

extern std::vector<std::unique_ptr<XCommanderRecord>> gCommanders;

// Appends one record. The name is the text table's translation when it holds the key, else the
// text widened character by character. Texts longer than their fields are cut to 1031, 31 and 43
// characters (with the terminator each fills its field).
void AddCommander(int32_t firstId, int32_t secondId, const char* name, const char* firstCode,
                  const char* secondCode, int32_t value6, int32_t value7, int32_t value8);
