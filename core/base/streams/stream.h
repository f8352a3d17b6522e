#pragma once
// The abstract byte stream everything stored or sent passes through. Every operation reports
// success as non-zero. Records are written field by field in little-endian order.
#include <cstdint>

class XStream {
public:
    virtual ~XStream() = default;

    // Non-zero when all bytes were written.
    virtual int Write(const void* data, int32_t length) = 0;
    // Non-zero when all bytes were read.
    virtual int Read(void* buffer, int32_t length) = 0;
    // origin 0 start, 1 current, 2 end; the result is the concrete stream's.
    virtual int Seek(int32_t offset, int origin) = 0;
    virtual int Flush() = 0;
    virtual int32_t Size() { return 0; }
    virtual int CopyTo(XStream& target) { return 0; }

    // Bytes that a reader can still get, or -1 when the stream cannot tell (a socket). Readers
    // of outside input use it to refuse lengths that run past the end before allocating.
    virtual int64_t Remaining() { return -1; }
};
