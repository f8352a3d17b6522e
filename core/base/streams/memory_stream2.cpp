/*
 * Gives the base stream a second position, so that appending does not move the reader: Write uses
 * writePosition_, while Read and Seek take the lock and then use the base's position_. After a
 * successful Write or a Reset, size_ equals writePosition_, so the reader can go as far as the
 * writer has got.
 */
#include "core/base/streams/memory_stream2.h"

#include <mutex>

XMemoryStream2::XMemoryStream2() : XMemoryStream(kDefaultMemoryBlockSize) {}

XMemoryStream2::~XMemoryStream2() = default;

int XMemoryStream2::Write(const void* data, int32_t length) {
    std::lock_guard<XCriticalSection> hold(lock_);
    if (!WriteAt(writePosition_, data, length)) return 0;
    writePosition_ += length;
    size_ = writePosition_;
    return 1;
}

int XMemoryStream2::Read(void* buffer, int32_t length) {
    std::lock_guard<XCriticalSection> hold(lock_);
    return XMemoryStream::Read(buffer, length);
}

int XMemoryStream2::Seek(int32_t offset, int origin) {
    std::lock_guard<XCriticalSection> hold(lock_);
    return XMemoryStream::Seek(offset, origin);
}

int32_t XMemoryStream2::Size() {
    return SizeLocked();
}

int32_t XMemoryStream2::SizeLocked() {
    std::lock_guard<XCriticalSection> hold(lock_);
    return size_;
}

int32_t XMemoryStream2::WritePosition() {
    std::lock_guard<XCriticalSection> hold(lock_);
    return writePosition_;
}

int XMemoryStream2::CopyTo(XStream& target) {
    // Held through the target's writes, so the copy shows one moment of the stream and the writer
    // waits until it ends.
    std::lock_guard<XCriticalSection> hold(lock_);
    return CopyRange(target);
}

int64_t XMemoryStream2::Remaining() {
    std::lock_guard<XCriticalSection> hold(lock_);
    return static_cast<int64_t>(size_) - position_;
}

void XMemoryStream2::Reset() {
    std::lock_guard<XCriticalSection> hold(lock_);
    position_ = 0;
    writePosition_ = 0;
    size_ = 0;
}
