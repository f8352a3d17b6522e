/*
 * Builds textures, surfaces, buffers and shaders for the resource manager in two ways. The create
 * functions allocate an object, run its build method and pass the object and the result code to
 * EnterCreatedResource, which settles ownership and the caller's pointer. RegisterDeviceResources
 * instead gives the manager loaders that it calls by resource kind. Buffers and shaders need the
 * global device for their construction and are refused without it; textures and surfaces are made
 * here without that test.
 */
#include "core/gfx/device_resources.h"

#include "core/gfx/device.h"
#include "core/gfx/textures/frame_animated_texture.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/gfx/textures/surface.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/vertex_shader.h"

int32_t CreateTextureResource(enResourceManager& manager, enTexture** out, int32_t usageType, uint32_t width,
                              uint32_t height) {
    auto* texture = new enTexture();  // owned by its reference count from here
    // createEmpty runs as an argument, so the build is over, well or badly, before
    // EnterCreatedResource starts and sees its code. The other create functions work in the same
    // way.
    return EnterCreatedResource(manager, texture, texture->createEmpty(usageType, width, height), out);
}

int32_t CreateTextureFromDataResource(enResourceManager& manager, enTexture** out, int32_t defaultUsageType,
                                      const uint8_t* data, size_t size) {
    auto* texture = new enTexture();
    return EnterCreatedResource(manager, texture, texture->createFromFileData(data, size, defaultUsageType),
                                out);
}

int32_t CreateSurfaceResource(enResourceManager& manager, enSurface** out, int32_t kind, uint32_t width,
                              uint32_t height) {
    auto* surface = new enSurface();
    return EnterCreatedResource(manager, surface, surface->create(kind, width, height), out);
}

int32_t CreateVertexBufferResource(enResourceManager& manager, enVertexBuffer** out, int32_t format,
                                   int32_t count) {
    // The next line dereferences gDevice, so the test has to come first. On this path nothing is
    // allocated and the out pointer is not written.
    if (!gDevice) return CO_E_NOTINITIALIZED;
    auto* buffer = new enVertexBuffer(gDevice->buffersManager(), &manager);
    return EnterCreatedResource(manager, buffer, buffer->create(format, count), out);
}

// The cursor is a reference into the caller's data, so the caller can go on reading behind the
// block. It stays where it was when there is no device.
int32_t CreateVertexBufferFromDataResource(enResourceManager& manager, enVertexBuffer** out,
                                           const uint8_t*& cursor, size_t available) {
    if (!gDevice) return CO_E_NOTINITIALIZED;
    auto* buffer = new enVertexBuffer(gDevice->buffersManager(), &manager);
    return EnterCreatedResource(manager, buffer, buffer->createFromData(cursor, available), out);
}

int32_t CreateIndexBufferResource(enResourceManager& manager, enIndexBuffer** out, int32_t format,
                                  int32_t count) {
    if (!gDevice) return CO_E_NOTINITIALIZED;
    // An index buffer is given only the buffers manager, whereas a vertex buffer also takes the
    // resource manager.
    auto* buffer = new enIndexBuffer(gDevice->buffersManager());
    return EnterCreatedResource(manager, buffer, buffer->create(format, count), out);
}

int32_t CreateIndexBufferFromDataResource(enResourceManager& manager, enIndexBuffer** out,
                                          const uint8_t*& cursor, size_t available) {
    if (!gDevice) return CO_E_NOTINITIALIZED;
    auto* buffer = new enIndexBuffer(gDevice->buffersManager());
    return EnterCreatedResource(manager, buffer, buffer->createFromData(cursor, available), out);
}

int32_t CreateVertexShaderResource(enResourceManager& manager, enVertexShader** out, int32_t kind) {
    if (!gDevice) return CO_E_NOTINITIALIZED;
    // The shader gets the device by reference, so the device has to exist for as long as the
    // shader uses it.
    auto* shader = new enVertexShader(*gDevice);
    return EnterCreatedResource(manager, shader, shader->create(kind), out);
}

// Called once the device object exists, since the hook at the end stores a pointer to its buffers
// manager.
void RegisterDeviceResources(enResourceManager& manager, enDevice& device) {
    manager.registerKind(
        kResourceTexture,
        [](enResourceManager& m, const std::string& name, const uint8_t* data, size_t size, int32_t flags,
           enResource*& out) -> int32_t {
            auto* texture = new enTexture();  // released by the manager when building fails
            // Set before any step that can fail, so the manager has the object in hand to release.
            out = texture;
            SetResourceName(*texture, name);
            // The parameters are loaded before the picture, so they are already in place while the
            // texture is built. Each description fetched is given back to the manager.
            enIniFileParser* description = m.getParameters(name);
            texture->loadParameters(description);
            m.releaseParameters(description);
            return texture->createFromFileData(data, size, flags);
        },
        [](enResource& resource, const uint8_t* data, size_t size) -> int32_t {
            // The reload function. Anything that is not a texture is left alone with result 0, and
            // so is a frame-animated texture, whose file data is a list of frames and not a
            // picture.
            auto* texture = dynamic_cast<enTexture*>(&resource);
            if (!texture || dynamic_cast<enFrameAnimatedTexture*>(&resource)) return 0;
            // A reload passes 0 as the default usage type, because the load flags of the first
            // load are not handed to this function.
            return texture->createFromFileData(data, size, 0);
        });
    // This kind is registered without a reload function.
    manager.registerKind(kResourceFrameAnimatedTexture,
                         [](enResourceManager& m, const std::string&, const uint8_t* data, size_t size,
                            int32_t flags, enResource*& out) -> int32_t {
                             auto* animated = new enFrameAnimatedTexture();
                             out = animated;
                             // A list that stops early keeps the frames it got.
                             animated->loadList(m, reinterpret_cast<const char*>(data), size, flags);
                             return 0;
                         });
    enVertexBuffersManager* buffers = &device.buffersManager();
    // The hook holds a plain pointer into the device, so it must not run once the device is gone.
    manager.setAfterInvalidateHook([buffers] { buffers->releaseAll(); });
}
