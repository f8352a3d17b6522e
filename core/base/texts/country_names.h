#pragma once
// The lobby's table of country names, filled at start-up from ".\local\countries.txt".
#include <map>
#include <string>

struct XCountryNames {
    std::map<std::wstring, std::wstring> nameByCode;
    std::map<std::wstring, std::wstring> codeByName;
    // First name registered for a code -> the name registered later for the same code.
    std::map<std::wstring, std::wstring> alternateName;

    // A new code enters code -> name and name -> code; a known code makes this name the
    // alternate of the name first registered for it.
    void Register(const std::wstring& name, const std::wstring& code);
    void Clear();
};

extern XCountryNames gCountryNames;

// Register on gCountryNames.
void RegisterCountryName(const std::wstring& name, const std::wstring& code);
