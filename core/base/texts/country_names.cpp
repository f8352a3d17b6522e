/*
 * Keeps country names and codes in two-way lookup, with one alternate per first name.
 */
#include "core/base/texts/country_names.h"

XCountryNames gCountryNames;

void XCountryNames::Register(const std::wstring& name, const std::wstring& code) {
    auto known = nameByCode.find(code);
    if (known == nameByCode.end()) {
        nameByCode[code] = name;
        codeByName[name] = code;
        return;
    }
    // Names A, B, C under one code leave A mapped to C; codeByName gets only A.
    alternateName[known->second] = name;
}

void XCountryNames::Clear() {
    nameByCode.clear();
    codeByName.clear();
    alternateName.clear();
}

void RegisterCountryName(const std::wstring& name, const std::wstring& code) {
    gCountryNames.Register(name, code);
}
