#include "core/base/streams/file_stream.h"

#include <sys/stat.h>

#include <climits>
#include <vector>

#include "core/base/user_data/log.h"
#include "platform/sys/files.h"

XFileStream::~XFileStream() {
    Close();
}

bool XFileStream::Open(const std::string& path, int flags) {
    if (file_ != nullptr) {
        // A handle whose close failed is kept, as the caller may still want it.
        if (std::fclose(file_) == 0)
            file_ = nullptr;
        else
            return false;
    }
    unflushed_ = false;
    const char* mode;
    bool readFallback = false;
    if (flags & kFileOpenText) {
        mode = "r";
    } else if (flags & kFileOpenWrite) {
        mode = "wb";
    } else if (flags & kFileOpenAppend) {
        mode = "ab";
    } else {
        mode = "r+b";
        readFallback = true;
    }
    // What is opened to be read must be a regular file: opening a FIFO could wait for ever, and a
    // device could be read without end.
    const bool reading = (flags & kFileOpenText) || readFallback;
    if (reading && !plat::IsReadableRegularFile(path)) return false;
    file_ = plat::OpenFile(path, mode);
    // A file the user may not change is still readable; a write that cannot happen must fail.
    if (file_ == nullptr && readFallback) file_ = plat::OpenFile(path, "rb");
    return file_ != nullptr;
}

bool XFileStream::Close() {
    if (file_ == nullptr) return false;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    unflushed_ = false;
    return ok;
}

int XFileStream::Write(const void* data, int32_t length) {
    if (file_ == nullptr || length < 0 || (length > 0 && data == nullptr)) return 0;
    // Nothing to write is a successful write, not a failed one.
    if (length == 0) return 1;
    unflushed_ = true;
    return std::fwrite(data, static_cast<size_t>(length), 1, file_) == 1 ? 1 : 0;
}

int XFileStream::Read(void* buffer, int32_t length) {
    if (file_ == nullptr || length < 0 || (length > 0 && buffer == nullptr)) return 0;
    if (length == 0) return 1;
    return std::fread(buffer, static_cast<size_t>(length), 1, file_) == 1 ? 1 : 0;
}

int XFileStream::Seek(int32_t offset, int origin) {
    if (file_ == nullptr) return -1;
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(file_, offset, whence);
}

int XFileStream::Flush() {
    if (file_ == nullptr) return -1;
    unflushed_ = false;
    return std::fflush(file_);
}

int64_t XFileStream::FileSize() {
    if (file_ == nullptr) return 0;
    if (unflushed_) {
        std::fflush(file_);
        unflushed_ = false;
    }
    struct stat st;
    if (fstat(fileno(file_), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}

int32_t XFileStream::Size() {
    const int64_t size = FileSize();
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

int64_t XFileStream::Remaining() {
    if (file_ == nullptr) return 0;
    const int64_t size = FileSize();
    const long pos = std::ftell(file_);
    if (pos < 0) return -1;
    return size > pos ? size - pos : 0;
}

int XFileStream::CopyTo(XStream& target) {
    if (file_ == nullptr) return 0;
    const int64_t size = FileSize();
    if (size > INT32_MAX) {
        LogError("XFileStream::CopyTo: file of %lld bytes too large", static_cast<long long>(size));
        return 0;
    }
    if (Seek(0, 0) != 0) return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!Read(bytes.data(), static_cast<int32_t>(size))) return 0;
    return target.Write(bytes.data(), static_cast<int32_t>(size));
}
