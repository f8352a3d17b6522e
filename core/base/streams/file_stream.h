#pragma once
// A byte stream over one file of the standard I/O library.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/base/streams/stream.h"

// Open flags; the first that matches picks the mode.
constexpr int kFileOpenRead = 1;     // "r+b": read and update an existing file, else read-only
constexpr int kFileOpenWrite = 4;    // "wb": create or empty
constexpr int kFileOpenAppend = 8;   // "ab": create or append
constexpr int kFileOpenText = 0x10;  // "rt": read as text

class XFileStream : public XStream {
public:
    XFileStream() = default;
    ~XFileStream() override;
    XFileStream(const XFileStream&) = delete;
    XFileStream& operator=(const XFileStream&) = delete;

    // Closes the open file first, then opens the path (names resolve case-insensitively). Only
    // the read-and-update mode falls back to a read-only open; a failed write or append open
    // fails. True when a file is open afterwards.
    bool Open(const std::string& path, int flags);
    // True when a file was open and closed without error.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }

    int Write(const void* data, int32_t length) override;
    int Read(void* buffer, int32_t length) override;
    // Standard I/O seek: 0 on success.
    int Seek(int32_t offset, int origin) override;
    int Flush() override;
    int32_t Size() override;
    // The whole file to the target with one Write; the position is left at the end.
    int CopyTo(XStream& target) override;
    int64_t Remaining() override;

private:
    int64_t FileSize();

    FILE* file_ = nullptr;
    // Written bytes may still sit in the library's buffer; the file system's size lags until
    // they are flushed.
    bool unflushed_ = false;
};
