/*
 * Turns a text map description into an XMapDescription, and writes that structure as a map stream,
 * a plain map file or a map archive. The parser walks the text once, and its current section
 * decides whether a line declares something, draws a row or is kept for the 3D view. The size line
 * must come before the layers because it allocates the cells they fill, and countries are checked
 * against the map only after the last line. Both file writers render the grid and country table
 * into memory first; the plain file adds a terrain section, which is cached between calls under a
 * lock.
 */
#include "model/maps/map_description.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

#include "core/base/streams/memory_stream.h"
#include "core/files/xdat_archive.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_file.h"
#include "model/maps/map_terrain_section.h"
#include "model/serial_io.h"
#include "platform/sys/files.h"

namespace {

// "QMAP": the first header word of the plain map files this writer makes; version 1 follows.
constexpr int32_t kMapMagic = 0x50414D51;
constexpr int32_t kMapVersion = 1;

// Gives an empty string for a line of blanks only, so callers can test for blank lines with
// empty(). Line feeds are not in the set because SplitLines has already cut them off.
std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Removes a single carriage return and nothing else: in a layer row, leading spaces are columns,
// so the line must not be trimmed.
std::string StripCr(std::string_view s) {
    std::string line(s);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Returns false so that a parsing step can report and leave in one statement.
bool Fail(std::string& error, size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// An unknown word leaves size as it was and gives false; the match is case-sensitive.
bool ParseSize(const std::string& word, int32_t& size) {
    if (word == "small")
        size = 0;
    else if (word == "medium")
        size = 1;
    else if (word == "large")
        size = 2;
    else
        return false;
    return true;
}

// A line feed ends a line; text after the last one is a line only when there is some.
std::vector<std::string> SplitLines(std::string_view text) {
    // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a". Empty lines are kept so that an
    // index plus one is the line number used in messages.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(StripCr(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Reads a description line by line: the head declares the size, the terrain legend and the
// countries; the layers that follow hold one row of the map per line.
class XMapDescriptionParser {
public:
    // Both references are kept, not copied, so the caller's objects must outlive the parser.
    XMapDescriptionParser(XMapDescription& out, std::string& error) : out(out), error(error) {}
    bool Parse(std::string_view text);

private:
    // Parsing starts in kHead and no marker leads back to it, so every declaration has to stand
    // before the first layer.
    enum class Section { kHead, kTerrain, kCountries, kScenery };

    // A "[terrain]", "[countries]" or "[scenery]" line; the layer it ends must be complete.
    bool StartSection(const std::string& trimmed, size_t lineNo);
    bool ReadLayerRow(const std::string& raw, const std::string& trimmed, size_t lineNo);
    bool ReadHeadLine(const std::string& trimmed, size_t lineNo);
    bool ReadCountry(std::istringstream& words, const std::string& trimmed, size_t lineNo);
    // Capitals stand on a land hex of their own country; every country has land.
    bool CheckCountries();

    XMapDescription& out;
    std::string& error;
    // Terrain character to terrain value. Several characters may stand for the same terrain, but a
    // character has one meaning.
    std::map<char, int32_t> legend;
    // Holds positions in out.countryList rather than pointers, which would dangle when that vector
    // grows.
    std::map<char, size_t> countryByKey;
    Section section = Section::kHead;
    // Rows read so far in the current layer, and so also the map row that the next layer line
    // fills.
    int32_t row = 0;
    bool haveTerrain = false;
    bool haveCountries = false;
};

bool XMapDescriptionParser::Parse(std::string_view text) {
    // Starts from an empty description, so nothing of an earlier parse survives. After a failure,
    // out holds whatever was read up to the bad line.
    out = XMapDescription{};
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t lineNo = i + 1;
        const std::string& raw = lines[i];
        const std::string trimmed = Trim(raw);
        // Markers are looked for before the section is considered, so they end a scenery block as
        // well as a layer.
        if (trimmed == "[terrain]" || trimmed == "[countries]" || trimmed == "[scenery]") {
            if (!StartSection(trimmed, lineNo)) return false;
        } else if (section == Section::kScenery) {
            // Blank and comment lines are kept too, because the scenery parser numbers its
            // messages by position in this list.
            out.scenery.push_back(raw);
        } else if (section == Section::kTerrain || section == Section::kCountries) {
            if (!ReadLayerRow(raw, trimmed, lineNo)) return false;
        } else if (!trimmed.empty() && trimmed[0] != ';') {
            if (!ReadHeadLine(trimmed, lineNo)) return false;
        }
    }
    if (!haveTerrain || !haveCountries)
        return Fail(error, lines.size(), "the terrain and countries layers are required");
    // StartSection checks a layer when the next marker ends it; a layer that runs to the end of
    // the text has no such marker and is checked here.
    if (section != Section::kScenery && row != out.height)
        return Fail(error, lines.size(), "layer has " + std::to_string(row) + " rows");
    // Left until the end because the two layers may come in either order, and a capital needs both
    // of them.
    return CheckCountries();
}

// Closes the section before and opens the next one. The row count is tested while section still
// names the old layer: with a height of 4 and three rows read, the marker line fails with "layer
// has 3 rows".
bool XMapDescriptionParser::StartSection(const std::string& trimmed, size_t lineNo) {
    if (section == Section::kTerrain || section == Section::kCountries) {
        if (row != out.height) return Fail(error, lineNo, "layer has " + std::to_string(row) + " rows");
    }
    // The width stays 0 until a size line is accepted, and without that line the cell vectors are
    // empty and could not be indexed.
    if (out.width <= 0) return Fail(error, lineNo, "size must come before the layers");
    section = trimmed == "[terrain]"     ? Section::kTerrain
              : trimmed == "[countries]" ? Section::kCountries
                                         : Section::kScenery;
    if (section == Section::kTerrain) haveTerrain = true;
    if (section == Section::kCountries) haveCountries = true;
    row = 0;
    return true;
}

// Fills one map row from one line. While rows are still due, a blank line or one starting with ';'
// counts as a row like any other; once the layer is full, such lines are skipped, so a gap or a
// comment may stand before the next marker.
bool XMapDescriptionParser::ReadLayerRow(const std::string& raw, const std::string& trimmed, size_t lineNo) {
    if (row >= out.height) {
        if (trimmed.empty() || trimmed[0] == ';') return true;
        return Fail(error, lineNo, "more rows than the map's height");
    }
    if (static_cast<int32_t>(raw.size()) > out.width) return Fail(error, lineNo, "row longer than the width");
    for (int32_t x = 0; x < out.width; ++x) {
        // A short line is padded with spaces. That suits columns between hexes, but a hex left out
        // this way fails below, since a space is neither a legend character nor a country key.
        const char c = x < static_cast<int32_t>(raw.size()) ? raw[static_cast<size_t>(x)] : ' ';
        // Column and row must have the same parity: in row 1, column 3 gives 3 ^ 1 = 2, an even
        // number and so a hex, while column 2 gives 3 and must be a space.
        const bool hex = ((x ^ row) & 1) == 0;
        if (!hex) {
            if (c != ' ') return Fail(error, lineNo, "column " + std::to_string(x) + " is between hexes");
            continue;
        }
        // Cells run row by row: column 3 of row 1 on a map 10 wide is cell 13.
        const size_t cell =
            static_cast<size_t>(x) + static_cast<size_t>(row) * static_cast<size_t>(out.width);
        if (section == Section::kTerrain) {
            auto it = legend.find(c);
            if (it == legend.end())
                return Fail(error, lineNo, std::string("terrain '") + c + "' is not in the legend");
            out.terrain[cell] = it->second;
        } else if (c != '.') {
            auto it = countryByKey.find(c);
            if (it == countryByKey.end())
                return Fail(error, lineNo, std::string("country '") + c + "' is not declared");
            // The layer keeps the country's id, not its character or list position. A '.' never
            // gets here, so its cell keeps the 0 given by the size line.
            out.countries[cell] = out.countryList[it->second].id;
        }
    }
    ++row;
    return true;
}

// Handles one declaration, chosen by its first word. The line arrives trimmed, and Parse has
// already dropped blank lines and comments.
bool XMapDescriptionParser::ReadHeadLine(const std::string& trimmed, size_t lineNo) {
    std::istringstream words(trimmed);
    std::string keyword;
    words >> keyword;
    if (keyword == "size") {
        int32_t w = 0, h = 0;
        if (!(words >> w >> h) || w <= 0 || h <= 0 || w > XHexGrid::kMaxSide || h > XHexGrid::kMaxSide)
            return Fail(error, lineNo,
                        "size needs a width and a height of 1.." + std::to_string(XHexGrid::kMaxSide));
        out.width = w;
        out.height = h;
        // Every cell starts as water without a country. The layers write hex cells alone, so the
        // cells between hexes keep these values.
        out.terrain.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kTerrainWater);
        out.countries.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        return true;
    }
    if (keyword == "terrain") {
        std::string key;
        int32_t value = -1;
        if (!(words >> key >> value) || key.size() != 1 || !IsValidTerrain(value))
            return Fail(error, lineNo, "terrain needs a character and a terrain 0..12");
        // emplace refuses a character that is already there, which is how a second use is noticed.
        if (key[0] == ' ' || !legend.emplace(key[0], value).second)
            return Fail(error, lineNo, "terrain character used twice");
        return true;
    }
    if (keyword == "country") return ReadCountry(words, trimmed, lineNo);
    return Fail(error, lineNo, "unknown keyword '" + keyword + "'");
}

// Takes the plain fields from the word stream but cuts the name out of the whole line, since a
// quoted name may hold spaces. From country F 3 large 10 4 "New Land" airport_closed come key F,
// id 3, size class 2, capital (10, 4), the name New Land and a closed airport.
bool XMapDescriptionParser::ReadCountry(std::istringstream& words, const std::string& trimmed,
                                        size_t lineNo) {
    XMapCountryDesc c;
    std::string key, size;
    if (!(words >> key >> c.id >> size >> c.capital.x >> c.capital.y) || key.size() != 1 ||
        !ParseSize(size, c.sizeClass)) {
        return Fail(error, lineNo, "country needs a character, an id, a size class and a capital");
    }
    c.key = key[0];
    if (!IsValidCountryId(c.id)) return Fail(error, lineNo, "country id outside 1..254");
    const size_t open = trimmed.find('"');
    // With no opening quote, close becomes npos as well, so the single test below covers a missing
    // quote at either end.
    const size_t close = open == std::string::npos ? open : trimmed.find('"', open + 1);
    if (close == std::string::npos) return Fail(error, lineNo, "country name must be quoted");
    c.name = trimmed.substr(open + 1, close - open - 1);
    // The length is counted in bytes, so a letter stored as several bytes uses up several of them.
    if (c.name.empty() || c.name.size() >= XCountry::kNameBytes)
        return Fail(error, lineNo, "country name must have 1..19 characters");
    // What follows the closing quote must be nothing or the one known option.
    const std::string rest = Trim(std::string_view(trimmed).substr(close + 1));
    if (rest == "airport_closed")
        c.airportClosed = true;
    else if (!rest.empty())
        return Fail(error, lineNo, "unknown country option '" + rest + "'");
    // The '.' already means "no country" in the layer, and a space marks the columns between
    // hexes.
    if (c.key == '.' || c.key == ' ' || countryByKey.count(c.key))
        return Fail(error, lineNo, "country character used twice or reserved");
    // Ids must be unique because the layer cells and the written country table tell countries
    // apart by id alone.
    for (const XMapCountryDesc& other : out.countryList) {
        if (other.id == c.id) return Fail(error, lineNo, "country id used twice");
    }
    // The size before push_back is the index the new entry is about to get.
    countryByKey.emplace(c.key, out.countryList.size());
    out.countryList.push_back(c);
    return true;
}

// Runs on the finished map, so its messages name a country or a terrain instead of a line.
// Demanding that each capital stands on its country's own non-water hex also proves that each
// declared country has land.
bool XMapDescriptionParser::CheckCountries() {
    for (const XMapCountryDesc& c : out.countryList) {
        const XPOS p = c.capital;
        // The range is tested before the cell is computed, so a bad capital never indexes the
        // vectors. The parity test refuses a spot between hexes, such as (3, 2).
        if (p.x < 0 || p.y < 0 || p.x >= out.width || p.y >= out.height || ((p.x ^ p.y) & 1)) {
            error = "country " + c.name + ": capital is not a hex of the map";
            return false;
        }
        const size_t cell =
            static_cast<size_t>(p.x) + static_cast<size_t>(p.y) * static_cast<size_t>(out.width);
        if (out.countries[cell] != c.id || out.terrain[cell] == kTerrainWater) {
            error = "country " + c.name + ": capital is not on its own land";
            return false;
        }
    }
    // Water may belong to a country; these three terrains may not. Cells between hexes have
    // country 0 and pass.
    for (size_t cell = 0; cell < out.terrain.size(); ++cell) {
        const int32_t t = out.terrain[cell];
        if (out.countries[cell] != 0 &&
            (t == kTerrainPontoon || t == kTerrainNoCountry11 || t == kTerrainNoCountry12)) {
            error = "a hex of terrain " + std::to_string(t) + " cannot belong to a country";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseMapDescription(std::string_view text, XMapDescription& out, std::string& error) {
    return XMapDescriptionParser(out, error).Parse(text);
}

// Builds a real grid and country list from the description and lets them write themselves, grid
// first, as readers of the stream expect. A false result can leave part of the stream in out.
bool WriteMapStream(const XMapDescription& map, XStream& out) {
    XHexGrid grid{XHexGrid::SizedLater{}};
    if (!grid.Resize(map.width, map.height)) return false;
    for (int32_t y = 0; y < map.height; ++y) {
        // Visits hexes alone: columns 0, 2, 4 in even rows and 1, 3, 5 in odd ones.
        for (int32_t x = y & 1; x < map.width; x += 2) {
            const size_t cell =
                static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(map.width);
            grid.SetTerrain(x, y, map.terrain[cell]);
            grid.SetCountryId(x, y, map.countries[cell]);
        }
    }
    XCountryList countries;
    for (const XMapCountryDesc& desc : map.countryList) {
        XCountry* c = countries.Create(desc.id);
        if (!c) return false;
        c->SetName(desc.name);
        c->sizeClass = desc.sizeClass;
        // The description holds no money values; they follow from the size class.
        c->SetMoneyParameters(DefaultMoneyParameters(desc.sizeClass));
        c->capital = desc.capital;
        c->capitalModel = kCapitalModelBySize;
        c->airportClosed = desc.airportClosed ? 1 : 0;
    }
    return grid.Write(out) && countries.Write(out);
}

namespace {

// Renders the stream in memory because the writers need its length before they can lay out a file.
bool StreamBytes(const XMapDescription& map, std::vector<uint8_t>& bytes) {
    XMemoryStream stream;
    if (!WriteMapStream(map, stream)) return false;
    bytes.resize(static_cast<size_t>(stream.Size()));
    // Writing leaves the position at the end, so it goes back to the start before the bytes are
    // read.
    stream.Seek(0, 0);
    return bytes.empty() || stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The terrain section of the description last written: painting its ground takes a while, and
// the same map is often written again (a map in several folders, a test fixture per test). The
// section depends only on the size, the terrains and the scenery lines.
struct LastTerrainSection {
    // Guards all the fields below, which describe one map together and must change together.
    std::mutex lock;
    // No parsed map has a negative size, so the first call finds no match and builds the section.
    int32_t width = -1, height = -1;
    std::vector<int32_t> terrain;
    std::vector<std::string> scenery;
    std::vector<uint8_t> bytes;
};

// Holds the lock while building, so a second caller with the same map waits and then gets the
// finished bytes instead of painting them again.
bool TerrainSectionBytes(const XMapDescription& map, std::vector<uint8_t>& out) {
    static LastTerrainSection last;
    std::lock_guard<std::mutex> hold(last.lock);
    // Compares every input of the section in full. A change to the countries alone does not cause
    // a rebuild.
    if (last.width != map.width || last.height != map.height || last.terrain != map.terrain ||
        last.scenery != map.scenery) {
        XTerrainSectionData terrain;
        std::string error;
        // A failed build returns before last is touched, so the section kept from an earlier map
        // still matches its inputs.
        if (!BuildTerrainSection(map, terrain, error)) {
            std::fprintf(stderr, "terrain section: %s\n", error.c_str());
            return false;
        }
        last.bytes = SerializeTerrainSection(terrain);
        last.width = map.width;
        last.height = map.height;
        last.terrain = map.terrain;
        last.scenery = map.scenery;
    }
    // Copied while the lock is held, since another caller may replace the bytes as soon as it is
    // released.
    out = last.bytes;
    return true;
}

}  // namespace

// Lays out the header, the map stream and the terrain section back to back. With a stream of 5000
// bytes the grid offset is 16 and the terrain offset 5016. Nothing is written to disk until both
// parts have been built.
bool WritePlainMapFile(const XMapDescription& map, const std::string& path) {
    std::vector<uint8_t> body;
    if (!StreamBytes(map, body)) return false;
    std::vector<uint8_t> section;
    if (!TerrainSectionBytes(map, section)) return false;
    std::vector<uint8_t> file(XMapFile::kHeaderBytes + body.size());
    // Taken before the section is appended, when the size is still the header plus the stream.
    const int32_t terrainOffset = static_cast<int32_t>(file.size());
    file.insert(file.end(), section.begin(), section.end());
    serial::PutI32(file.data(), kMapMagic);
    serial::PutI32(file.data() + 4, kMapVersion);
    serial::PutI32(file.data() + 8, XMapFile::kHeaderBytes);
    serial::PutI32(file.data() + 12, terrainOffset);
    std::copy(body.begin(), body.end(), file.begin() + XMapFile::kHeaderBytes);
    return plat::WriteFileAtomically(path, file.data(), file.size());
}

// Stores the map stream alone: the scenery lines are not used here, so wrong ones do not make it
// fail.
bool WriteMapArchive(const XMapDescription& map, const std::string& path) {
    std::vector<uint8_t> body;
    if (!StreamBytes(map, body)) return false;
    // Built beside the target and renamed over it, so no half archive is ever found there.
    const std::string temporary = path + ".tmp";
    XDatArchiveWriter writer;
    if (!writer.create(temporary) || !writer.addFile(XMapFile::kMapStreamEntry, body.data(), body.size()) ||
        !writer.close()) {
        std::remove(temporary.c_str());
        return false;
    }
    // With an error code, a failed rename comes back as false instead of an exception.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    plat::NoteFilesChanged();  // an index of the folder must see the new name
    return !ec;
}
