#pragma once
// A memory stream for one writer thread and one reader thread: the writer appends at its own
// write position while the reader keeps its read position, both under the stream's lock.
#include <cstdint>

#include "core/base/critical_section.h"
#include "core/base/streams/memory_stream.h"

class XMemoryStream2 : public XMemoryStream {
public:
    XMemoryStream2();
    ~XMemoryStream2() override;

    // At the write position, which then becomes the end of the stream.
    int Write(const void* data, int32_t length) override;
    // At the read position.
    int Read(void* buffer, int32_t length) override;
    // Moves the read position (same rules as XMemoryStream::Seek).
    int Seek(int32_t offset, int origin) override;
    int Flush() override { return 1; }
    // Taken under the lock as well: the writer changes the size from its own thread.
    int32_t Size() override;
    int CopyTo(XStream& target) override;
    int64_t Remaining() override;
    // Read position, write position and size to 0.
    void Reset() override;

    // The size to compare against before reading.
    int32_t SizeLocked();
    int32_t WritePosition();

private:
    XCriticalSection lock_;
    int32_t writePosition_ = 0;
};
