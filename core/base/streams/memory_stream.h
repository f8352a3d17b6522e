#pragma once
// A byte stream over a chain of equally sized memory blocks. Growth appends a block, so written
// bytes never move and a stream of any length costs one allocation per block.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streams/stream.h"

constexpr int32_t kDefaultMemoryBlockSize = 65536;

class XMemoryStream : public XStream {
public:
    explicit XMemoryStream(int32_t blockSize = kDefaultMemoryBlockSize);
    ~XMemoryStream() override;
    XMemoryStream(const XMemoryStream&) = delete;
    XMemoryStream& operator=(const XMemoryStream&) = delete;

    // Copies at the position, which then becomes the end of the stream: a write in the middle
    // cuts off what followed. 0 only for a negative length or a stream that would pass 2 GiB.
    int Write(const void* data, int32_t length) override;
    // 0 and nothing read when fewer than length bytes remain.
    int Read(void* buffer, int32_t length) override;
    // Absolute positioning only: origin 0 with 0..size gives 1, outside that -1; any other
    // origin gives 1 and leaves the position alone.
    int Seek(int32_t offset, int origin) override;
    int Flush() override { return 1; }
    int32_t Size() override { return size_; }
    // Bytes 0..size-1 to the target, one Write per block; 0 as soon as a Write fails.
    int CopyTo(XStream& target) override;
    int64_t Remaining() override { return static_cast<int64_t>(size_) - position_; }
    // Position and size to 0; the blocks stay for reuse.
    virtual void Reset();

    int32_t Position() const { return position_; }
    int32_t BlockSize() const { return blockSize_; }
    int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }

protected:
    // Copies at an offset, appending blocks as needed; false when it would pass 2 GiB. Does not
    // change position or size.
    bool WriteAt(int32_t offset, const void* data, int32_t length);
    // Copies out of the blocks; the caller checked offset + length against the size.
    void ReadAt(int32_t offset, void* buffer, int32_t length) const;
    int CopyRange(XStream& target) const;

    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    int32_t position_ = 0;
    int32_t size_ = 0;
    int32_t blockSize_;
};

// Streams that several owners share, deleted with their last holder.
using XMemoryStreamPtr = std::shared_ptr<XMemoryStream>;
