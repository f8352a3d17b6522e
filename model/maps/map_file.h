#pragma once
// A map under the maps folder: a plain map file (a 16-byte header, then the map stream and the
// terrain section at the offsets the header gives) or a ".dat" map archive (an XDAT archive whose
// entry "map.lm" is the map stream). The map stream holds the grid section followed by the map's
// country table; the terrain section belongs to the 3D view.
//
// Map names come from scenarios, replays and the network: only a plain file name is accepted,
// so a name can never reach outside the maps folder.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/streams/file_stream.h"
#include "core/base/streams/stream.h"

class enFileSystemManager;

class XMapFile {
public:
    static constexpr int32_t kHeaderBytes = 16;
    static constexpr int32_t kChecksumBytes = 1000;
    static constexpr const char* kMapStreamEntry = "map.lm";
    static constexpr size_t kMaxNameLength = 255;

    // True when the map could be opened. An archive is mounted in the map file system, replacing
    // the archive mounted before, unless it is the one already mounted.
    bool Open(const std::string& name);
    // A new stream over the map stream (the whole "map.lm" entry in memory for an archive, the
    // file positioned at the grid section for a plain file); null when it cannot be opened.
    std::unique_ptr<XStream> OpenMapStream() const;
    // A plain map file positioned at its terrain section; null for an archive or on failure.
    std::unique_ptr<XFileStream> OpenTerrainStream() const;
    // The sum of the map stream's first 1000 bytes as signed bytes (missing bytes count 0).
    int32_t Checksum() const;
    void Close() {}

    bool IsArchive() const { return archive_; }

    int32_t headerWord0 = 0;
    int32_t headerWord1 = 0;
    int32_t gridOffset = 0;
    int32_t terrainOffset = 0;

private:
    bool archive_ = false;
};

// The file system map archives are mounted in and read through (the engine's); none by default.
void SetMapFileSystem(enFileSystemManager* fileSystem);
// The folder map names are taken from, "./maps/" by default (ends with a separator).
void SetMapsFolder(const std::string& folder);
// True when the name is a plain map file name and that file of the maps folder opens for reading;
// nothing is mounted and nothing is logged.
bool MapFileExists(const std::string& name);
// The folder plus the name last opened.
std::string GetCurrentMapPath();
// Unmounts the mounted map archive, if any.
void CloseMapArchive();
