#pragma once
// The lists of country names that the phase flow's warnings are formatted with.
#include <string>
#include <vector>

// The names joined by ", ".
std::wstring JoinNamesWithCommas(const std::vector<std::wstring>& names);
// The names in order, the last two as "%s %s %s" with the conjunction between them, the others
// each but the first preceded by ", " (only when more than two are listed): "A, B, C and D".
std::wstring JoinNamesWithConjunction(const std::vector<std::wstring>& names, const std::wstring& conjunction);
