#pragma once
// What vertex and index buffers share: a system-memory copy (enResource::data) next to a drawing
// device buffer borrowed from the video memory buffer manager. Writers change the copy and upload
// it on unlock, so the device buffer can be dropped at any time (reset, resize) and refilled from
// the copy. Buffers in a pool other than the default one are locked on the device directly.
#include <cstdint>
#include <memory>

#include "core/base/ref_counted.h"
#include "platform/gfx/gfx_device.h"

class XStream;
class enVertexBuffersManager;
struct enBufferBlock;

template <class DeviceBuffer>
class enSystemBackedBuffer : public enResource {
public:
    ~enSystemBackedBuffer() override;

    int32_t deleteDeviceObjects() override;
    int32_t createDeviceObjects() override { return createDeviceObjects(true); }
    // fill false only borrows the device buffer; the copy is uploaded later.
    int32_t createDeviceObjects(bool fill);
    int32_t invalidateDeviceObjects() override;
    int32_t restoreDeviceObjects() override;

    const std::shared_ptr<DeviceBuffer>& d3dBuffer() const { return buffer; }

    std::shared_ptr<DeviceBuffer> buffer;
    // The device buffer's description with the size set to the bytes in use.
    plat::gfx::BufferDesc desc;
    // Changes whenever the contents may have changed (a lock, a new block, a resize), and is never
    // the same for two buffers: a buffer made at the address of a freed one does not take its
    // stamp. Whoever keeps a picture of what was drawn compares stamps instead of contents.
    uint64_t contentsStamp() const { return contentsStamp_; }
    // A hash of the contents, taken again only after the stamp changed: a writer that rewrites
    // the same bytes every frame (a sprite facing a still camera) keeps its hash. A buffer that is
    // written on the device directly (not the default pool) answers its stamp.
    uint64_t contentsHash() const;

protected:
    // lockFailureLine: logged when an upload cannot lock the device buffer (null: silent).
    enSystemBackedBuffer(enVertexBuffersManager& manager, const char* lockFailureLine);

    // Borrows a device buffer of bytes and makes a new copy of that size.
    int32_t allocate(uint64_t bytes);
    // Takes a checked buffer block's data as the new contents and uploads it.
    int32_t takeBlock(const enBufferBlock& block, uint32_t lockFlags);
    // The block header (magic, count, format) followed by the contents.
    int32_t writeBlock(XStream& stream, const char* magic, uint32_t count, int32_t format);
    int32_t lockWith(uint8_t** out, uint32_t lockFlags);
    int32_t unlockWith(bool changed, uint32_t lockFlags);
    // New size in bytes; keep copies what fits of the old contents.
    int32_t resizeBytes(uint64_t bytes, bool keep);
    // Copies bytes of the system copy into the device buffer; false when the lock fails.
    bool copyToDevice(uint32_t bytes, uint32_t lockFlags);

    enVertexBuffersManager& manager_;

    void stampContents();

private:
    uint64_t contentsStamp_ = 0;
    mutable uint64_t hashedStamp_ = 0;
    mutable uint64_t contentsHash_ = 0;
    bool attach(uint32_t bytes);
    void releaseDevice();

    const char* lockFailureLine_;
};
