#pragma once
// The country table of a running game as the grid's border queries need it; the game's country
// table implements it.
#include <cstdint>

class XCountryLookup {
public:
    // True when the table holds a country of that id (1..254).
    virtual bool HasCountry(int32_t id) const = 0;

protected:
    ~XCountryLookup() = default;
};
