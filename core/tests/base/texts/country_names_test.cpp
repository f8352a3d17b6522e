/*
 * Checks the maps that link country codes and names, first on a local object and then through the
 * global table. A code's first name fills nameByCode and codeByName; a later name for that code
 * goes into alternateName, keyed by the first name.
 */
#include "core/base/texts/country_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CountryNames, FirstNameOwnsTheCodeAndLaterNamesBecomeItsAlternate) {
    XCountryNames names;
    names.Register(L"Germany", L"DE");
    names.Register(L"France", L"FR");
    names.Register(L"Deutschland", L"DE");

    EXPECT_EQ(names.nameByCode.at(L"DE"), L"Germany");
    EXPECT_EQ(names.codeByName.at(L"Germany"), L"DE");
    EXPECT_EQ(names.alternateName.at(L"Germany"), L"Deutschland");
    // The alternate name is not entered as a name of the code.
    EXPECT_EQ(names.codeByName.count(L"Deutschland"), 0u);
    EXPECT_EQ(names.nameByCode.size(), 2u);
    EXPECT_EQ(names.alternateName.count(L"France"), 0u);

    names.Clear();
    EXPECT_TRUE(names.nameByCode.empty());
    EXPECT_TRUE(names.codeByName.empty());
    EXPECT_TRUE(names.alternateName.empty());
}

TEST(CountryNames, GlobalRegistrationFillsTheLobbyTable) {
    // The global table outlives the test, so it is cleared before and after to keep entries from
    // leaking between tests.
    gCountryNames.Clear();
    RegisterCountryName(L"Italia", L"IT");
    RegisterCountryName(L"Italy", L"IT");
    EXPECT_EQ(gCountryNames.nameByCode.at(L"IT"), L"Italia");
    EXPECT_EQ(gCountryNames.alternateName.at(L"Italia"), L"Italy");
    gCountryNames.Clear();
}

}  // namespace
