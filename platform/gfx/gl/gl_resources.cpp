// Buffers, textures and surfaces of the OpenGL backend. Every buffer keeps its bytes in memory
// and uploads the locked range on unlock; lockable textures keep their levels in memory the same
// way; render targets live only in GL and are read back when a copy needs them.
#include <algorithm>
#include <cstring>

#include "platform/gfx/gl/gl_internal.h"
#include "platform/gfx/images/pixel_format.h"

namespace plat::gfx {

// Buffers.

template <class I>
GlBuffer<I>::GlBuffer(std::shared_ptr<GlLife> life, BufferDesc desc)
    : life_(std::move(life)), desc_(desc), bytes_(desc.size, 0) {
    // The store gets its size here but no contents. The zeros in bytes_ are not sent, and GL first
    // sees data when a writing lock is released.
    glCreateBuffers(1, &name_);
    glNamedBufferData(name_, static_cast<GLsizeiptr>(desc_.size), nullptr, GL_DYNAMIC_DRAW);
}

template <class I>
GlBuffer<I>::~GlBuffer() {
    // The name is deleted only while the shared GlLife still says alive. A buffer can be released
    // after that flag has gone false, and then no GL call may be made.
    if (life_->alive && name_) glDeleteBuffers(1, &name_);
}

// Hands out a pointer into bytes_, so no GL call happens until unlock. A size of 0 means from
// offset to the end. One lock may be open at a time, and a refused call changes nothing.
template <class I>
int32_t GlBuffer<I>::lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) {
    // The offset is checked first so that desc_.size - offset cannot wrap below zero. Comparing
    // size with that remainder also avoids the overflow of offset + size: in a buffer of 100
    // bytes, offset 60 and size 50 fail because 50 > 40.
    if (!out || locked_ || offset > desc_.size || (size != 0 && size > desc_.size - offset))
        return kErrInvalidCall;
    lockOffset_ = offset;
    // With offset equal to the buffer size and size 0 this becomes 0. The lock still succeeds, and
    // unlock then has nothing to upload.
    lockSize_ = size ? size : desc_.size - offset;
    lockFlags_ = flags;
    locked_ = true;
    *out = bytes_.data() + offset;
    return kOk;
}

// Ends the lock and sends the range remembered by lock to GL. Read-only locks, empty ranges and a
// GlLife that is no longer alive skip the upload but still return success.
template <class I>
int32_t GlBuffer<I>::unlock() {
    if (!locked_) return kErrInvalidCall;
    locked_ = false;
    if (!(lockFlags_ & kLockReadOnly) && lockSize_ && life_->alive) {
        // Both the place of the write and its bytes are passed to uploads before GL receives them,
        // as uploadLevel does for textures.
        life_->uploads.mixValues(this, lockOffset_);
        life_->uploads.mixSampled(bytes_.data() + lockOffset_, lockSize_);
        // glNamedBufferData replaces the complete store, so it is used only when the lock covered
        // the whole buffer. A discard lock on part of it takes the other branch, which leaves the
        // bytes outside the range as they were.
        if ((lockFlags_ & kLockDiscard) && lockOffset_ == 0 && lockSize_ == desc_.size) {
            // A whole new content: a fresh store lets the driver keep drawing from the old one.
            glNamedBufferData(name_, static_cast<GLsizeiptr>(desc_.size), bytes_.data(), GL_DYNAMIC_DRAW);
        } else {
            glNamedBufferSubData(name_, lockOffset_, lockSize_, bytes_.data() + lockOffset_);
        }
    }
    return kOk;
}

// The member templates are defined in this source file, so these instantiations are what lets
// other source files link against the two kinds of buffer.
template class GlBuffer<VertexBuffer>;
template class GlBuffer<IndexBuffer>;

// Textures.

GlTexture::GlTexture(std::shared_ptr<GlLife> life, ResourceType type, uint32_t width, uint32_t height,
                     uint32_t levels, uint32_t usage, Format format, Pool pool, const GlFormat& gl)
    : life_(std::move(life)),
      type_(type),
      width_(width),
      height_(height),
      levels_(levels),
      usage_(usage),
      format_(format),
      pool_(pool),
      gl_(gl) {
    // memory_, surfaces_ and locked_ share one index, face * levels + level. A cube of 3 levels
    // has 18 slots, and level 1 of face 2 is slot 2 * 3 + 1 = 7.
    const uint32_t faces = type == kRtypeCubeTexture ? 6 : 1;
    memory_.resize(static_cast<size_t>(faces) * levels);
    surfaces_.resize(memory_.size());
    locked_.assign(memory_.size(), false);
    // Errors left by earlier calls are drained first, so that the check below speaks only for this
    // creation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glCreateTextures(target(), 1, &name_);
    // A name_ of 0 marks a texture that could not be made. The upload, read and delete paths test
    // it before they call GL.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name_);
        name_ = 0;
        return;
    }
    // A render target's pixels are made by drawing: its storage waits for its first use, so that
    // targets a frame never draws into (the smaller shadow levels, the screen copy of a scene
    // without distortion) cost nothing; a software driver fills every new storage with zeros.
    storagePending_ = true;
    // Other textures get their storage at once, so a failed allocation already shows as a zero
    // name_ when the constructor ends.
    if (!(usage_ & (kUsageRenderTarget | kUsageDepthStencil))) {
        makeStorage();
        if (!name_) return;
    }
}

// Gives the texture its GL storage on first need. uploadLevel and readLevel call it before
// touching pixels, and repeated calls cost one test.
void GlTexture::makeStorage() const {
    if (!storagePending_) return;
    // Cleared before the attempt, so it is made once even if it fails. glTextureStorage2D makes
    // immutable storage, and a second call on the same name would be an error.
    storagePending_ = false;
    if (!life_->alive || !name_) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    // For a cube texture this one call allocates the six faces with their levels.
    glTextureStorage2D(name_, static_cast<GLsizei>(levels_), gl_.internalFormat, static_cast<GLsizei>(width_),
                       static_cast<GLsizei>(height_));
    if (gl_.hasSwizzle) glTextureParameteriv(name_, GL_TEXTURE_SWIZZLE_RGBA, gl_.swizzle);
    glTextureParameteri(name_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_ - 1));
    // Failure turns the texture into one without a name, and later uploads and reads then do
    // nothing instead of addressing missing storage.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name_);
        name_ = 0;
    }
}

GlTexture::~GlTexture() {
    if (life_->alive && name_) glDeleteTextures(1, &name_);
}

SurfaceDesc GlTexture::desc(uint32_t level) const {
    SurfaceDesc d;
    d.format = format_;
    d.type = kRtypeSurface;
    d.usage = usage_;
    d.pool = pool_;
    d.width = MipSize(width_, level);
    d.height = MipSize(height_, level);
    d.size = static_cast<uint32_t>(LevelBytes(format_, d.width, d.height));
    return d;
}

int32_t GlTexture::levelDesc(uint32_t level, SurfaceDesc* out) const {
    if (!out || level >= levels_) return kErrInvalidCall;
    *out = desc(level);
    return kOk;
}

// The memory of a level is allocated, filled with zeros, the first time it is asked for. It keeps
// its size afterwards, so a pointer handed out by lockRect stays good until unlock.
std::vector<uint8_t>& GlTexture::levelMemory(uint32_t face, uint32_t level) {
    std::vector<uint8_t>& m = memory_[face * levels_ + level];
    if (m.empty())
        m.assign(static_cast<size_t>(LevelBytes(format_, MipSize(width_, level), MipSize(height_, level))),
                 0);
    return m;
}

// Sends one complete level, whatever part of it was locked, so bytes must cover the whole level.
void GlTexture::uploadLevel(uint32_t face, uint32_t level, const uint8_t* bytes) {
    makeStorage();
    if (!life_->alive || !name_) return;
    const GLsizei w = static_cast<GLsizei>(MipSize(width_, level));
    const GLsizei h = static_cast<GLsizei>(MipSize(height_, level));
    life_->uploads.mixValues(this, face, level);
    life_->uploads.mixSampled(bytes, LevelBytes(format_, static_cast<uint32_t>(w), static_cast<uint32_t>(h)));
    // Unpack settings are context state that other code may have changed, so they are set before
    // each upload. With GL's default alignment of 4, a tightly packed row of 6 bytes would be read
    // as 8 and the following rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (gl_.unpacked) {
        std::vector<uint8_t> bgra(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // The height of 4 gives the bytes in one row of 4x4 blocks, which is the step from one
        // block row to the next. A level 8 pixels wide has two blocks in that row.
        const uint32_t pitch = static_cast<uint32_t>(LevelBytes(format_, static_cast<uint32_t>(w), 4));
        ConvertToBgra(format_, bytes, pitch, static_cast<uint32_t>(w), static_cast<uint32_t>(h), bgra.data());
        // The direct-access calls address a cube face as a layer: the face is the z offset and the
        // depth is 1.
        if (type_ == kRtypeCubeTexture) {
            glTextureSubImage3D(name_, static_cast<GLint>(level), 0, 0, static_cast<GLint>(face), w, h, 1,
                                gl_.format, gl_.type, bgra.data());
        } else {
            glTextureSubImage2D(name_, static_cast<GLint>(level), 0, 0, w, h, gl_.format, gl_.type, bgra.data());
        }
    } else if (gl_.compressed) {
        const GLsizei size =
            static_cast<GLsizei>(LevelBytes(format_, static_cast<uint32_t>(w), static_cast<uint32_t>(h)));
        if (type_ == kRtypeCubeTexture) {
            glCompressedTextureSubImage3D(name_, static_cast<GLint>(level), 0, 0, static_cast<GLint>(face), w,
                                          h, 1, gl_.internalFormat, size, bytes);
        } else {
            glCompressedTextureSubImage2D(name_, static_cast<GLint>(level), 0, 0, w, h, gl_.internalFormat,
                                          size, bytes);
        }
    } else if (type_ == kRtypeCubeTexture) {
        glTextureSubImage3D(name_, static_cast<GLint>(level), 0, 0, static_cast<GLint>(face), w, h, 1,
                            gl_.format, gl_.type, bytes);
    } else {
        glTextureSubImage2D(name_, static_cast<GLint>(level), 0, 0, w, h, gl_.format, gl_.type, bytes);
    }
}

// Reads a level back in the texture's own format. It returns false for compressed, unpacked and
// depth formats, and for a texture without a live GL object; out is then left untouched.
bool GlTexture::readLevel(uint32_t face, uint32_t level, std::vector<uint8_t>* out) {
    makeStorage();
    if (!life_->alive || !name_ || gl_.compressed || gl_.unpacked || gl_.depth) return false;
    const SurfaceDesc d = desc(level);
    out->assign(d.size, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // glGetTextureImage on a cube would return the six faces together, so a single face is taken
    // as a sub-image one layer deep.
    if (type_ == kRtypeCubeTexture) {
        glGetTextureSubImage(name_, static_cast<GLint>(level), 0, 0, static_cast<GLint>(face),
                             static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height), 1, gl_.format,
                             gl_.type, static_cast<GLsizei>(out->size()), out->data());
    } else {
        glGetTextureImage(name_, static_cast<GLint>(level), gl_.format, gl_.type,
                          static_cast<GLsizei>(out->size()), out->data());
    }
    return true;
}

// Hands out a pointer into the memory copy of the level. The flags are not looked at, so
// unlockRect uploads the level whatever they were.
int32_t GlTexture::lockRect(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t) {
    const uint32_t faces = type_ == kRtypeCubeTexture ? 6 : 1;
    if (!out || face >= faces || level >= levels_ || !lockable()) return kErrInvalidCall;
    const size_t slot = face * levels_ + level;
    if (locked_[slot]) return kErrInvalidCall;
    const SurfaceDesc d = desc(level);
    const uint32_t pitch = RowPitch(format_, d.width);
    size_t offset = 0;
    // The rectangle excludes its right and bottom edges and must be non-empty and inside the
    // level. These checks come before any state changes, so a refused lock leaves the slot free.
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(d.width) ||
            rect->bottom > static_cast<int32_t>(d.height) || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return kErrInvalidCall;
        // Block formats are addressed by whole blocks: left 4, top 8 lies two block rows down and
        // one block across. Edges that are not multiples of 4 round down to the block that
        // contains them.
        offset = IsCompressedFormat(format_)
                     ? static_cast<size_t>(rect->top / 4) * pitch +
                           static_cast<size_t>(rect->left / 4) * BlockBytes(format_)
                     : static_cast<size_t>(rect->top) * pitch +
                           static_cast<size_t>(rect->left) * (FormatBits(format_) / 8);
    }
    // The pitch is that of the full level even for a smaller rectangle, because the pointer leads
    // into the level's own memory.
    out->pitch = static_cast<int32_t>(pitch);
    out->bits = levelMemory(face, level).data() + offset;
    locked_[slot] = true;
    return kOk;
}

int32_t GlTexture::unlockRect(uint32_t face, uint32_t level) {
    const uint32_t faces = type_ == kRtypeCubeTexture ? 6 : 1;
    if (face >= faces || level >= levels_) return kErrInvalidCall;
    const size_t slot = face * levels_ + level;
    if (!locked_[slot]) return kErrInvalidCall;
    locked_[slot] = false;
    uploadLevel(face, level, levelMemory(face, level).data());
    return kOk;
}

// Returns the same surface for a level as long as somebody holds it, and makes a new one after
// that.
std::shared_ptr<Surface> GlTexture::surfaceLevel(uint32_t face, uint32_t level) {
    const uint32_t faces = type_ == kRtypeCubeTexture ? 6 : 1;
    if (face >= faces || level >= levels_) return nullptr;
    std::weak_ptr<GlSurface>& slot = surfaces_[face * levels_ + level];
    std::shared_ptr<GlSurface> s = slot.lock();
    if (!s) {
        s = std::make_shared<GlSurface>(desc(level), this, face, level);
        // The surface reaches the texture through a raw pointer, so it also holds an owning
        // reference. The slot here is weak, which prevents a cycle that would keep both alive. The
        // texture must itself be owned by a shared_ptr for shared_from_this to work.
        s->owner = shared_from_this();
        slot = s;
    }
    return s;
}

// Surfaces.

GlSurface::GlSurface(SurfaceDesc desc, bool withMemory) : kind_(kImage), desc_(desc) {
    if (withMemory) memory_.assign(static_cast<size_t>(LevelBytes(desc.format, desc.width, desc.height)), 0);
}

GlSurface::GlSurface(SurfaceDesc desc, GlTexture* texture, uint32_t face, uint32_t level)
    : kind_(kTextureLevel), desc_(desc), texture_(texture), face_(face), level_(level) {}

// Takes over the renderbuffer name, which the destructor deletes.
GlSurface::GlSurface(SurfaceDesc desc, std::shared_ptr<GlLife> life, GLuint renderbuffer)
    : kind_(kRenderbuffer), desc_(desc), life_(std::move(life)), renderbuffer_(renderbuffer) {}

GlSurface::~GlSurface() {
    if (kind_ == kRenderbuffer && life_ && life_->alive && renderbuffer_)
        glDeleteRenderbuffers(1, &renderbuffer_);
}

// The bytes come from one of three places: an image's own memory, the memory of a lockable
// texture's level, or a fresh read of a render target. Renderbuffer surfaces cannot be locked.
int32_t GlSurface::lockRect(LockedRect* out, const Rect* rect, uint32_t flags) {
    if (!out || locked_ || kind_ == kRenderbuffer) return kErrInvalidCall;
    uint8_t* base = nullptr;
    if (kind_ == kImage) {
        base = memory_.data();
    } else if (texture_->lockable()) {
        base = texture_->levelMemory(face_, level_).data();
    } else {
        // A render target: read back now, written back on unlock.
        if (!texture_->readLevel(face_, level_, &memory_)) return kErrInvalidCall;
        // Tells unlockRect that the pixels to upload are in this surface's memory_ and not in the
        // texture's level memory.
        readBack_ = true;
        base = memory_.data();
    }
    if (!base) return kErrInvalidCall;
    const uint32_t pitch = RowPitch(desc_.format, desc_.width);
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(desc_.width) ||
            rect->bottom > static_cast<int32_t>(desc_.height) || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return kErrInvalidCall;
        if (IsCompressedFormat(desc_.format)) {
            offset = static_cast<size_t>(rect->top / 4) * pitch +
                     static_cast<size_t>(rect->left / 4) * BlockBytes(desc_.format);
        } else {
            offset = static_cast<size_t>(rect->top) * pitch +
                     static_cast<size_t>(rect->left) * (FormatBits(desc_.format) / 8);
        }
    }
    out->pitch = static_cast<int32_t>(pitch);
    out->bits = base + offset;
    locked_ = true;
    (void)flags;
    return kOk;
}

int32_t GlSurface::unlockRect() {
    if (!locked_) return kErrInvalidCall;
    locked_ = false;
    // An image surface has no GL object behind it, so ending its lock needs no upload.
    if (kind_ == kTextureLevel) {
        if (readBack_) {
            readBack_ = false;
            texture_->uploadLevel(face_, level_, memory_.data());
            // The copy is dropped once uploaded, since later drawing can change the target. The
            // next lock reads it again.
            memory_.clear();
        } else {
            texture_->uploadLevel(face_, level_, texture_->levelMemory(face_, level_).data());
        }
    }
    return kOk;
}

}  // namespace plat::gfx
