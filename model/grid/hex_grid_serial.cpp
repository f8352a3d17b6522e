// The grid section of map files, saved games and snapshots.
#include <cstdint>

#include "core/base/user_data/log.h"
#include "model/countries/country.h"
#include "model/grid/hex_grid.h"
#include "model/serial_io.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int32_t kCellRecordBytes = 8;

}  // namespace

// Failures before the Resize call leave the grid as it was. After it the grid is already replaced,
// so a false result can still come with a loaded map in which only the refused values are missing.
bool XHexGrid::Read(XStream& stream) {
    int32_t rows = 0;
    int32_t columns = 0;
    if (!serial::ReadI32(stream, rows) || !serial::ReadI32(stream, columns)) {
        LogError("XHexGrid::Read: the grid section ends before its size");
        return false;
    }
    // The size comes from a file: check it before it decides how much to allocate.
    if (rows <= 0 || columns <= 0 || rows > kMaxSide || columns > kMaxSide) {
        LogError("XHexGrid::Read: refused grid size %d x %d (1..%d per side)", columns, rows, kMaxSide);
        return false;
    }
    // A 256 x 256 grid needs 524288 bytes.
    const int64_t needed = static_cast<int64_t>(rows) * columns * kCellRecordBytes;
    const int64_t remaining = stream.Remaining();
    // A negative remaining count skips this test; a stream that ends early is then noticed cell by
    // cell below.
    if (remaining >= 0 && remaining < needed) {
        LogError("XHexGrid::Read: grid %d x %d needs %lld bytes, the stream holds %lld", columns, rows,
                 static_cast<long long>(needed), static_cast<long long>(remaining));
        return false;
    }
    // The limits checked above are the same ones Resize applies, so its result is not tested. It
    // also resets every cell to water and country 0, the values that refused input falls back to.
    Resize(columns, rows);

    bool ok = true;
    bool shortRead = false;
    int32_t badCells = 0;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            XHexCell& cell = cells_[static_cast<size_t>(Index(x, y))];
            int32_t terrain = 0;
            int32_t country = 0;
            // Both values are read before either is judged, so a refused terrain does not shift
            // the country that follows it.
            const bool haveTerrain = serial::ReadI32(stream, terrain);
            const bool haveCountry = serial::ReadI32(stream, country);
            if (!haveTerrain || !haveCountry) shortRead = true;
            if (haveTerrain) {
                if (IsValidTerrain(terrain)) {
                    cell.terrain = terrain;
                } else {
                    // Counts values, not cells: one cell can add two.
                    ++badCells;
                }
            }
            if (haveCountry) {
                if (country >= 0 && country <= kMaxCountryId) {
                    cell.country = country;
                } else {
                    ++badCells;
                }
            }
            // Pontoons and the two open terrains belong to no country.
            if (cell.terrain == kTerrainPontoon || cell.terrain == kTerrainNoCountry11 ||
                cell.terrain == kTerrainNoCountry12) {
                // The test looks at the terrain the cell kept, so a refused terrain counts as
                // water here and the country stays. Clearing it is not counted as a bad value.
                cell.country = 0;
            }
            // The cell was written directly, without SetTerrain, so its search code has to be
            // refreshed here.
            SyncCode(static_cast<size_t>(Index(x, y)));
        }
    }
    // A short section takes precedence over bad values, which keeps the report to one line.
    if (shortRead) {
        LogError("XHexGrid::Read: the grid section %d x %d is cut short", columns, rows);
        ok = false;
    } else if (badCells > 0) {
        LogError("XHexGrid::Read: %d values out of range (terrain 0..12, country 0..%d) were not taken",
                 badCells, kMaxCountryId);
        ok = false;
    }
    return ok;
}

// Rows go before columns, the order Read expects. Units and auras are not written, only terrain
// and country.
bool XHexGrid::Write(XStream& stream) const {
    uint8_t header[8];
    plat::StoreLe32(header, height_);
    plat::StoreLe32(header + 4, width_);
    if (!stream.Write(header, sizeof header)) {
        LogError("XHexGrid::Write: the stream refused the grid size");
        return false;
    }
    // One row per write keeps the calls few without a buffer the size of the map.
    std::vector<uint8_t> row(static_cast<size_t>(width_) * kCellRecordBytes);
    // Cells of both parities are written, so each row has the same length and Read's size check
    // holds.
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const XHexCell& cell = cells_[static_cast<size_t>(Index(x, y))];
            plat::StoreLe32(&row[static_cast<size_t>(x) * kCellRecordBytes], cell.terrain);
            plat::StoreLe32(&row[static_cast<size_t>(x) * kCellRecordBytes + 4], cell.country);
        }
        if (!stream.Write(row.data(), static_cast<int32_t>(row.size()))) {
            LogError("XHexGrid::Write: the stream refused row %d of %d", y, height_);
            return false;
        }
    }
    return true;
}
