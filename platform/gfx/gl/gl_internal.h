#pragma once
// Internals of the OpenGL backend shared by its source files.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/frame_signature.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_shader_gen.h"

struct SDL_Window;

namespace plat::gfx {

// Tells resources whether their context still exists, so that they never delete GL objects of a
// context that is gone.
struct GlLife {
    bool alive = true;
    bool s3tc = false;
    // Compressed textures are kept unpacked: a software rasteriser decodes a block for every
    // texel it filters, several times a pixel, where a plain texel is one read.
    bool unpackDxt = false;
    // The driver counts its pipeline's work (GL_ARB_pipeline_statistics_query): the fragments
    // shaded can be counted beside those that passed.
    bool pipelineStatistics = false;
    // What was uploaded into buffers and textures since the last present: part of what the
    // next frame shows.
    FrameSignature uploads;
};

class GlDevice;

// A vertex or index buffer: a GL buffer object with its bytes kept in memory, the locked range
// uploaded on unlock.
template <class Interface>
class GlBuffer : public Interface {
public:
    GlBuffer(std::shared_ptr<GlLife> life, BufferDesc desc);
    ~GlBuffer() override;
    BufferDesc desc() const override { return desc_; }
    int32_t lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) override;
    int32_t unlock() override;
    GLuint name() const { return name_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::shared_ptr<GlLife> life_;
    BufferDesc desc_;
    std::vector<uint8_t> bytes_;
    GLuint name_ = 0;
    bool locked_ = false;
    uint32_t lockOffset_ = 0, lockSize_ = 0, lockFlags_ = 0;
};

using GlVertexBuffer = GlBuffer<VertexBuffer>;
using GlIndexBuffer = GlBuffer<IndexBuffer>;

class GlTexture;

class GlSurface : public Surface, public std::enable_shared_from_this<GlSurface> {
public:
    enum Kind { kImage, kTextureLevel, kRenderbuffer };

    // An image surface in system memory, zero-filled; without memory for the back buffer, whose
    // pixels live in its framebuffer and are read from there.
    explicit GlSurface(SurfaceDesc desc, bool withMemory = true);
    // A level of a texture.
    GlSurface(SurfaceDesc desc, GlTexture* texture, uint32_t face, uint32_t level);
    // A renderbuffer (depth-stencil surfaces).
    GlSurface(SurfaceDesc desc, std::shared_ptr<GlLife> life, GLuint renderbuffer);
    ~GlSurface() override;

    SurfaceDesc desc() const override { return desc_; }
    int32_t lockRect(LockedRect* out, const Rect* rect, uint32_t flags) override;
    int32_t unlockRect() override;

    Kind kind() const { return kind_; }
    GlTexture* texture() const { return texture_; }
    uint32_t face() const { return face_; }
    uint32_t level() const { return level_; }
    GLuint renderbuffer() const { return renderbuffer_; }
    std::vector<uint8_t>& memory() { return memory_; }
    // Keeps the owning texture alive while the surface is used on its own.
    std::shared_ptr<Texture> owner;

private:
    Kind kind_;
    SurfaceDesc desc_;
    std::vector<uint8_t> memory_;
    GlTexture* texture_ = nullptr;
    uint32_t face_ = 0, level_ = 0;
    std::shared_ptr<GlLife> life_;
    GLuint renderbuffer_ = 0;
    bool locked_ = false;
    // A render-target level read for a lock, written back on unlock.
    bool readBack_ = false;
};

class GlTexture : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    GlTexture(std::shared_ptr<GlLife> life, ResourceType type, uint32_t width, uint32_t height,
              uint32_t levels, uint32_t usage, Format format, Pool pool, const GlFormat& gl);
    ~GlTexture() override;
    bool valid() const { return name_ != 0; }

    ResourceType type() const override { return type_; }
    uint32_t levelCount() const override { return levels_; }
    int32_t levelDesc(uint32_t level, SurfaceDesc* out) const override;
    int32_t lockRect(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect,
                     uint32_t flags) override;
    int32_t unlockRect(uint32_t face, uint32_t level) override;
    std::shared_ptr<Surface> surfaceLevel(uint32_t face, uint32_t level) override;

    // The GL name, for binding and attaching: a render target gets its storage here on first use.
    GLuint name() const {
        makeStorage();
        return name_;
    }
    // Whether the storage is still to be made (a render target not used yet).
    bool storagePending() const { return storagePending_; }
    GLenum target() const { return type_ == kRtypeCubeTexture ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }
    Format format() const { return format_; }
    const GlFormat& glFormat() const { return gl_; }
    bool lockable() const { return pool_ != kPoolDefault || (usage_ & kUsageDynamic); }
    SurfaceDesc desc(uint32_t level) const;
    // The CPU copy of a level (made on first use) and its upload.
    std::vector<uint8_t>& levelMemory(uint32_t face, uint32_t level);
    void uploadLevel(uint32_t face, uint32_t level, const uint8_t* bytes);
    // Reads a level of a render target into bytes (rows of RowPitch).
    bool readLevel(uint32_t face, uint32_t level, std::vector<uint8_t>* out);

private:
    std::shared_ptr<GlLife> life_;
    ResourceType type_;
    uint32_t width_, height_, levels_, usage_;
    Format format_;
    Pool pool_;
    void makeStorage() const;

    GlFormat gl_;
    // Made lazily for render targets; a failure to make the storage leaves no name.
    mutable GLuint name_ = 0;
    mutable bool storagePending_ = false;
    std::vector<std::vector<uint8_t>> memory_;
    std::vector<std::weak_ptr<GlSurface>> surfaces_;
    std::vector<bool> locked_;
};

}  // namespace plat::gfx
