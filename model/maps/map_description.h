#pragma once
// A map written as text: its size, a legend of terrain characters, its countries with their
// capitals, and two layers drawn hex by hex (terrain and countries). The map writer tool turns one
// into the game's map files; tests build maps from it the same way.
//
//   ; comment
//   size <width> <height>
//   terrain <char> <terrain 0..12>
//   country <char> <id 1..254> small|medium|large <column> <row> "<name>" [airport_closed]
//   [terrain]       then <height> lines
//   [countries]     then <height> lines ('.' for no country)
//   [scenery]       lines of the 3D view's terrain section (model/maps/map_terrain_section.h)
//
// A layer line holds one character per column: a hex where column and row have the same
// parity, a space elsewhere (trailing spaces may be left out).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/grid/xpos.h"

struct XMapCountryDesc {
    char key = 0;
    int32_t id = 0;
    int32_t sizeClass = 0;
    XPOS capital;
    std::string name;
    bool airportClosed = false;
};

struct XMapDescription {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> terrain;    // per cell, x + y * width (non-hex cells 1)
    std::vector<int32_t> countries;  // per cell, 0 for none
    std::vector<XMapCountryDesc> countryList;
    std::vector<std::string> scenery;
};

// False with a message naming the line when the text is not a valid description.
bool ParseMapDescription(std::string_view text, XMapDescription& out, std::string& error);
// The map stream: the grid section followed by the country table.
bool WriteMapStream(const XMapDescription& map, XStream& out);
// A plain map file: 16-byte header, the map stream, then the terrain section built from the
// description's scenery lines (false when they are not understood).
bool WritePlainMapFile(const XMapDescription& map, const std::string& path);
// A map archive holding the map stream as "map.lm".
bool WriteMapArchive(const XMapDescription& map, const std::string& path);
