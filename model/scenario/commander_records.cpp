/*
 * Turns script arguments into fixed-size commander records and appends them to a global list.
 * Texts are cut to fit with a terminator, and the accessors read each field back up to that
 * terminator.
 */
#include "model/scenario/commander_records.h"

#include <algorithm>
#include <cstring>

#include "core/base/texts/text_table.h"

std::vector<std::unique_ptr<XCommanderRecord>> gCommanders;

namespace {

template <size_t N>
void CopyCut(std::array<char, N>& field, const char* text) {
    // Zeroing the whole field first supplies the terminator, since at most N - 1 characters are
    // copied; a null text leaves it empty.
    field.fill(0);
    if (!text) return;
    const size_t n = std::min(std::strlen(text), N - 1);
    std::memcpy(field.data(), text, n);
}

template <size_t N>
std::string FieldText(const std::array<char, N>& field) {
    return std::string(field.data(), std::find(field.begin(), field.end(), '\0'));
}

}  // namespace

std::u16string XCommanderRecord::Name() const {
    return std::u16string(name.data(), std::find(name.begin(), name.end(), u'\0'));
}

std::string XCommanderRecord::FirstCode() const {
    return FieldText(firstCode);
}

std::string XCommanderRecord::SecondCode() const {
    return FieldText(secondCode);
}

void AddCommander(int32_t firstId, int32_t secondId, const char* name, const char* firstCode,
                  const char* secondCode, int32_t value6, int32_t value7, int32_t value8) {
    auto record = std::make_unique<XCommanderRecord>();
    record->firstId = firstId;
    record->secondId = secondId;
    std::wstring wide;
    if (name) {
        const char* translated = GetTextNarrow(name);
        // A missing or empty translation falls back to the key's own text.
        if (translated && *translated) {
            wide = GetText(name);
        } else {
            // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9
            // becomes 0x00E9.
            for (const char* c = name; *c; ++c)
                wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
        }
    }
    // Each wide character of the table is one UTF-16 unit; the field keeps its terminator.
    const size_t n = std::min(wide.size(), XCommanderRecord::kNameChars - 1);
    for (size_t i = 0; i < n; ++i) record->name[i] = static_cast<char16_t>(wide[i]);
    CopyCut(record->firstCode, firstCode);
    CopyCut(record->secondCode, secondCode);
    record->value8 = value8;  // sign-extended
    record->value6 = value6;
    record->value7 = value7;
    // The list owns the records through pointers, so a record keeps its address when the vector
    // grows.
    gCommanders.push_back(std::move(record));
}
