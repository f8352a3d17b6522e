#pragma once
// The names of countries joined for a sentence: "A, B and C", the last joint being the text of
// "warning_007a" between blanks.
#include <string>

#include "model/countries/country_list.h"

void JoinCountryNames(const XCountryPtrList& countries, std::wstring& out);
