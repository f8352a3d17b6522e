// Vertex and index buffers: formats, the VB00/IB00 blocks, locking, uploads, resizing and the
// device passes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/gfx/device_resources.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/base/streams/memory_stream.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

using namespace devtest;

// Checks vertex and index buffers on the null device, from creation and data blocks to resizing
// and resets. A buffer has two copies of its bytes: lock gives the system copy, and unlock(true)
// sends it to the device buffer, which DeviceBytes reads back. Block builds the input for the
// loading tests: four magic bytes, a 32-bit count, a 32-bit format and then the data from offset
// 12. Buffers from the Create functions come back as pointers and are let go with Release.
std::vector<uint8_t> Block(const char* magic, int32_t count, int32_t format, size_t dataBytes) {
    std::vector<uint8_t> bytes(12 + dataBytes);
    std::memcpy(bytes.data(), magic, 4);
    std::memcpy(bytes.data() + 4, &count, 4);
    std::memcpy(bytes.data() + 8, &format, 4);
    // The pattern runs 1, 8, 15 and so on, modulo 256. As 7 is odd, no value repeats within 256
    // bytes, so a copy that starts at the wrong offset shows up.
    for (size_t i = 0; i < dataBytes; ++i) bytes[12 + i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

// The bytes the device buffer holds (the null device keeps them).
std::vector<uint8_t> DeviceBytes(const std::shared_ptr<gfx::VertexBuffer>& buffer, uint32_t size) {
    uint8_t* p = nullptr;
    // EXPECT is used because ASSERT needs a function that returns void. The bytes are copied
    // before unlock, as the pointer holds good only while the buffer is locked.
    EXPECT_EQ(buffer->lock(0, 0, &p, gfx::kLockReadOnly), 0);
    std::vector<uint8_t> bytes(p, p + size);
    buffer->unlock();
    return bytes;
}

class VertexBufferTest : public DeviceTest {
protected:
    void SetUp() override { MakeDevice(DefaultConfig(), true); }
};

TEST_F(VertexBufferTest, FormatsOutsideTheTablesAreRefused) {
    enVertexBuffer vb(device->buffersManager());
    EXPECT_EQ(vb.create(13, 10), E_INVALIDARG);
    EXPECT_EQ(vb.create(-1, 10), E_INVALIDARG);
    EXPECT_EQ(vb.create(0, -1), E_INVALIDARG);
    enIndexBuffer ib(device->buffersManager());
    EXPECT_EQ(ib.create(1, 10), E_INVALIDARG);
    // Bytes per vertex, indexed by format number. The sizes used below come from here: ten
    // vertices of format 5 take 10 x 24 = 240 bytes, two of format 6 take 40.
    const uint32_t strides[] = {36, 32, 32, 36, 28, 24, 20, 44, 48, 28, 20, 48, 64};
    for (int32_t f = 0; f < 13; ++f) {
        ASSERT_EQ(vb.create(f, 10), 0);
        EXPECT_EQ(vb.stride(), strides[f]);
        EXPECT_EQ(vb.vertexCount(), 10u);
        EXPECT_EQ(vb.desc.size, 10 * strides[f]);
    }
    ASSERT_EQ(ib.create(0, 9), 0);
    EXPECT_EQ(ib.getIndexCount(), 9u);
}

TEST_F(VertexBufferTest, ABlockOfTenVerticesInFormat5ConsumesItsHeaderAndData) {
    std::vector<uint8_t> bytes = Block("VB00", 10, 5, 240);
    bytes.push_back(0xEE);  // what follows the block
    enVertexBuffer* vb = nullptr;
    const uint8_t* cursor = bytes.data();
    ASSERT_EQ(CreateVertexBufferFromDataResource(*resources, &vb, cursor, bytes.size()), 0);
    // The cursor is taken by reference and moves past the header and data, 252 bytes, to rest on
    // the 0xEE byte.
    EXPECT_EQ(cursor, bytes.data() + 12 + 240);
    EXPECT_EQ(vb->vertexCount(), 10u);
    EXPECT_EQ(vb->typeCode, 22);
    EXPECT_EQ(DeviceBytes(vb->buffer, 240), std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 252));
    vb->Release();

    std::vector<uint8_t> indices = Block("IB00", 6, 0, 12);
    enIndexBuffer* ib = nullptr;
    cursor = indices.data();
    ASSERT_EQ(CreateIndexBufferFromDataResource(*resources, &ib, cursor, indices.size()), 0);
    EXPECT_EQ(cursor, indices.data() + 24);
    EXPECT_EQ(ib->getIndexCount(), 6u);
    ib->Release();
}

TEST_F(VertexBufferTest, BadBlocksAreRefusedWithALogLineAndTheCursorStays) {
    // The count cases in numbers: 3 vertices of 24 bytes need 72 but 48 are there, and 2 indices
    // need 4 bytes but 3 are there. In the huge case 0x7FFFFFFF x 64 does not fit in 32 bits; cut
    // to a signed 32-bit value it is -64, which would pass a plain signed comparison with the data
    // size.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool index;
    } cases[] = {
        {"short header", {'V', 'B', '0', '0', 1, 0, 0}, false},
        {"wrong magic", Block("IB00", 1, 0, 36), false},
        {"negative count", Block("VB00", -1, 0, 36), false},
        {"count beyond the data", Block("VB00", 3, 5, 48), false},
        {"huge count", Block("VB00", 0x7FFFFFFF, 12, 64), false},
        {"unknown vertex format", Block("VB00", 1, 13, 64), false},
        {"unknown index format", Block("IB00", 1, 1, 2), true},
        {"odd index data", Block("IB00", 2, 0, 3), true},
    };
    for (const Case& c : cases) {
        const int before = log.Count("block refused");
        const uint8_t* cursor = c.bytes.data();
        int32_t result;
        if (c.index) {
            enIndexBuffer* ib = nullptr;
            result = CreateIndexBufferFromDataResource(*resources, &ib, cursor, c.bytes.size());
            EXPECT_EQ(ib, nullptr) << c.what;
        } else {
            enVertexBuffer* vb = nullptr;
            result = CreateVertexBufferFromDataResource(*resources, &vb, cursor, c.bytes.size());
            EXPECT_EQ(vb, nullptr) << c.what;
        }
        EXPECT_EQ(result, E_FAIL) << c.what;
        EXPECT_EQ(cursor, c.bytes.data()) << c.what;
        EXPECT_EQ(log.Count("block refused"), before + 1) << c.what;
    }
}

TEST_F(VertexBufferTest, UnlockUploadsOnlyWhenChanged) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(6, 2), 0);
    uint8_t* p = nullptr;
    ASSERT_EQ(vb.lock(&p), 0);
    std::memset(p, 0xAB, 40);
    vb.unlock(true);
    EXPECT_EQ(DeviceBytes(vb.buffer, 40), std::vector<uint8_t>(40, 0xAB));
    ASSERT_EQ(vb.lock(&p), 0);
    std::memset(p, 0x11, 40);
    // With false the 0x11 bytes stay in the system copy and the device buffer keeps 0xAB.
    vb.unlock(false);
    EXPECT_EQ(DeviceBytes(vb.buffer, 40), std::vector<uint8_t>(40, 0xAB));
    // The upload uses the format's lock flags: format 6 discards.
    null().clearCalls();
    vb.unlock(true);
    ASSERT_EQ(null().count(gfx::NullCall::kBufferUpload), 1u);
    EXPECT_EQ(null().calls.back().a, static_cast<uint32_t>(gfx::kLockDiscard));
}

TEST_F(VertexBufferTest, AFailedLockSkipsTheUploadWithItsMessage) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(6, 2), 0);
    null().failBufferLocks = true;
    // The buffer was created before locks began to fail, so the failure hits the device lock that
    // the upload needs.
    vb.unlock(true);
    null().failBufferLocks = false;
    EXPECT_EQ(log.Count("!!! VB Lock failed."), 1);
}

TEST_F(VertexBufferTest, ResizeKeepsTheLeadingVertices) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(5, 100), 0);
    uint8_t* p = nullptr;
    vb.lock(&p);
    // 100 vertices of 24 bytes. The period 251 is prime, so the pattern does not line up with the
    // vertex size and a shifted copy is noticed.
    for (uint32_t i = 0; i < 2400; ++i) p[i] = static_cast<uint8_t>(i % 251);
    vb.unlock(true);
    ASSERT_EQ(vb.resize(50, true), 0);
    EXPECT_EQ(vb.vertexCount(), 50u);
    vb.lock(&p);
    for (uint32_t i = 0; i < 1200; ++i) ASSERT_EQ(p[i], i % 251) << i;
    // No unlock(true) has run since the resize, so resize itself must have sent the kept bytes to
    // the device buffer. Byte 1199 is 1199 - 4 x 251 = 195.
    EXPECT_EQ(DeviceBytes(vb.buffer, 1200)[1199], 1199 % 251);
    ASSERT_EQ(vb.resize(100, true), 0);
    vb.lock(&p);
    for (uint32_t i = 0; i < 1200; ++i) ASSERT_EQ(p[i], i % 251) << i;
    EXPECT_EQ(vb.vertexCount(), 100u);
}

TEST_F(VertexBufferTest, ContentsSurviveADeviceReset) {
    enVertexBuffer* vb = nullptr;
    ASSERT_EQ(CreateVertexBufferResource(*resources, &vb, 5, 4), 0);
    enIndexBuffer* ib = nullptr;
    ASSERT_EQ(CreateIndexBufferResource(*resources, &ib, 0, 6), 0);
    uint8_t* p = nullptr;
    vb->lock(&p);
    for (int i = 0; i < 96; ++i) p[i] = static_cast<uint8_t>(i);
    vb->unlock(true);
    const std::vector<uint8_t> before = DeviceBytes(vb->buffer, 96);
    ASSERT_EQ(resources->invalidateDeviceObjects(), 0);
    EXPECT_EQ(vb->buffer, nullptr);
    EXPECT_EQ(ib->buffer, nullptr);
    // Nothing may stay in the manager's free lists either: default pool buffers have to be gone
    // before a device reset.
    EXPECT_EQ(device->buffersManager().countVertexBuffers(), 0);
    ASSERT_EQ(resources->restoreDeviceObjects(), 0);
    ASSERT_NE(vb->buffer, nullptr);
    ASSERT_NE(ib->buffer, nullptr);
    vb->lock(&p);
    for (int i = 0; i < 96; ++i) ASSERT_EQ(p[i], i);
    EXPECT_EQ(DeviceBytes(vb->buffer, 96), before);
    vb->Release();
    ib->Release();
}

TEST_F(VertexBufferTest, BoundsWriteAndClone) {
    enVertexBuffer empty(device->buffersManager());
    ASSERT_EQ(empty.create(5, 0), 0);
    gfx::Vec3 lo, hi;
    empty.getBounds(&lo, &hi);
    // With no vertices the start values remain: a low corner above the high one, so that a first
    // point replaces both.
    EXPECT_EQ(lo, (gfx::Vec3{1e10f, 1e10f, 1e10f}));
    EXPECT_EQ(hi, (gfx::Vec3{-1e10f, -1e10f, -1e10f}));

    enVertexBuffer* vb = nullptr;
    ASSERT_EQ(CreateVertexBufferResource(*resources, &vb, 5, 2), 0);
    float* v = nullptr;
    vb->lock(reinterpret_cast<uint8_t**>(&v));
    // Two vertices of six floats, with the position in the first three: (1, -2, 3) and (-4, 5,
    // 0.5). The corners of the bounds mix the two: the low one takes x and z from the second
    // vertex and y from the first.
    const float points[12] = {1, -2, 3, 0, 0, 0, -4, 5, 0.5f, 0, 0, 0};
    std::memcpy(v, points, sizeof(points));
    vb->unlock(true);
    vb->getBounds(&lo, &hi);
    EXPECT_EQ(lo, (gfx::Vec3{-4, -2, 0.5f}));
    EXPECT_EQ(hi, (gfx::Vec3{1, 5, 3}));

    XMemoryStream stream;
    ASSERT_EQ(vb->write(stream), 0);
    ASSERT_EQ(stream.Size(), 12 + 48);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    stream.Read(bytes.data(), stream.Size());
    EXPECT_EQ(std::memcmp(bytes.data(), "VB00", 4), 0);
    const uint8_t* cursor = bytes.data();
    enVertexBuffer back(device->buffersManager());
    ASSERT_EQ(back.createFromData(cursor, bytes.size()), 0);
    back.getBounds(&lo, &hi);
    EXPECT_EQ(hi, (gfx::Vec3{1, 5, 3}));

    enResource* copy = vb->clone();
    ASSERT_NE(copy, nullptr);
    auto* cloned = static_cast<enVertexBuffer*>(copy);
    EXPECT_NE(cloned->buffer, vb->buffer);
    EXPECT_EQ(DeviceBytes(cloned->buffer, 48), DeviceBytes(vb->buffer, 48));
    EXPECT_TRUE(cloned->cached);
    copy->Release();
    vb->Release();
}

}  // namespace
