/*
 * Stores a stream's bytes in equal blocks and finds an offset's block by division and its place
 * inside the block by remainder. Write and Read share one position and leave the copying to
 * WriteAt and ReadAt, which do not move it. Bytes at or past size_ count as unwritten, and the
 * blocks there may hold uninitialized or old contents.
 */
#include "core/base/streams/memory_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

XMemoryStream::XMemoryStream(int32_t blockSize)
    : blockSize_(blockSize > 0 ? blockSize : kDefaultMemoryBlockSize) {
    blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(blockSize_)));
}

XMemoryStream::~XMemoryStream() = default;

bool XMemoryStream::WriteAt(int32_t offset, const void* data, int32_t length) {
    if (length < 0 || offset < 0 || (length > 0 && data == nullptr)) return false;
    // Summed in 64 bits, as a 32-bit sum could overflow; refusing before the loop leaves the
    // stored bytes untouched.
    if (static_cast<int64_t>(offset) + length > INT32_MAX) return false;
    const auto* in = static_cast<const uint8_t*>(data);
    int32_t at = offset;
    int32_t left = length;
    while (left > 0) {
        const size_t block = static_cast<size_t>(at / blockSize_);
        const int32_t inBlock = at % blockSize_;
        while (block >= blocks_.size()) {
            blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(blockSize_)));
        }
        // A copy stops at the block's end: with blocks of 65536, 10 bytes at offset 65530 put 6 in
        // block 0 and 4 at the start of block 1.
        const int32_t n = std::min(left, blockSize_ - inBlock);
        std::memcpy(blocks_[block].get() + inBlock, in, static_cast<size_t>(n));
        in += n;
        at += n;
        left -= n;
    }
    return true;
}

void XMemoryStream::ReadAt(int32_t offset, void* buffer, int32_t length) const {
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t at = offset;
    int32_t left = length;
    while (left > 0) {
        const size_t block = static_cast<size_t>(at / blockSize_);
        const int32_t inBlock = at % blockSize_;
        const int32_t n = std::min(left, blockSize_ - inBlock);
        std::memcpy(out, blocks_[block].get() + inBlock, static_cast<size_t>(n));
        out += n;
        at += n;
        left -= n;
    }
}

int XMemoryStream::Write(const void* data, int32_t length) {
    if (!WriteAt(position_, data, length)) return 0;
    position_ += length;
    size_ = position_;
    return 1;
}

int XMemoryStream::Read(void* buffer, int32_t length) {
    if (length < 0 || (length > 0 && buffer == nullptr)) return 0;
    // ReadAt checks nothing, so this test is what keeps a read inside the written bytes.
    if (static_cast<int64_t>(position_) + length > size_) return 0;
    ReadAt(position_, buffer, length);
    position_ += length;
    return 1;
}

int XMemoryStream::Seek(int32_t offset, int origin) {
    if (origin != 0) return 1;
    if (offset < 0 || offset > size_) return -1;
    position_ = offset;
    return 1;
}

int XMemoryStream::CopyRange(XStream& target) const {
    int32_t done = 0;
    for (size_t block = 0; done < size_ && block < blocks_.size(); ++block) {
        // The last block is cut to the size: 70000 bytes go out as 65536 and 4464.
        const int32_t n = std::min(blockSize_, size_ - done);
        if (!target.Write(blocks_[block].get(), n)) return 0;
        done += n;
    }
    return 1;
}

int XMemoryStream::CopyTo(XStream& target) {
    return CopyRange(target);
}

void XMemoryStream::Reset() {
    position_ = 0;
    size_ = 0;
}
