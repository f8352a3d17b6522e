#pragma once
// The resource manager's create operations for the device's resources (textures, surfaces,
// vertex and index buffers) and the loaders of picture files and frame lists. Each create
// operation builds the resource, enters it into the private cache and hands it out with one
// reference; on failure the new object is released and the error returned.
#include <cstddef>
#include <cstdint>

class enDevice;
class enResourceManager;
class enTexture;
class enSurface;
class enVertexBuffer;
class enIndexBuffer;
class enVertexShader;

int32_t CreateTextureResource(enResourceManager& manager, enTexture** out, int32_t usageType, uint32_t width,
                              uint32_t height);
int32_t CreateTextureFromDataResource(enResourceManager& manager, enTexture** out, int32_t defaultUsageType,
                                      const uint8_t* data, size_t size);
int32_t CreateSurfaceResource(enResourceManager& manager, enSurface** out, int32_t kind, uint32_t width,
                              uint32_t height);
int32_t CreateVertexBufferResource(enResourceManager& manager, enVertexBuffer** out, int32_t format,
                                   int32_t count);
// Reads a "VB00" block of at most available bytes and advances the cursor past it.
int32_t CreateVertexBufferFromDataResource(enResourceManager& manager, enVertexBuffer** out,
                                           const uint8_t*& cursor, size_t available);
int32_t CreateIndexBufferResource(enResourceManager& manager, enIndexBuffer** out, int32_t format,
                                  int32_t count);
int32_t CreateIndexBufferFromDataResource(enResourceManager& manager, enIndexBuffer** out,
                                          const uint8_t*& cursor, size_t available);
int32_t CreateVertexShaderResource(enResourceManager& manager, enVertexShader** out, int32_t kind);

// Picture files (".tga", ".jpg", ".bmp", ".dds") become textures with the load flags as their
// default usage type, frame lists (".fat") frame-animated textures; after the invalidate pass the
// device's buffer manager lets go of its free buffers.
void RegisterDeviceResources(enResourceManager& manager, enDevice& device);
