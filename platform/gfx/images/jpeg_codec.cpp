// JPEG through libjpeg. Its default error handler prints and ends the process; ours keeps the
// message and jumps back to the call, which then reports failure.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/gfx/images/image.h"

namespace plat::gfx {
namespace {

// base must stay the first member: libjpeg hands back only a jpeg_error_mgr pointer, and ErrorExit
// casts it to the whole struct to reach jump and message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return, since libjpeg cannot go on after a fatal error. The text is formatted before
// the jump because the code after setjmp reads it.
void ErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace lines are not printed: a damaged file must not flood the console.
void OutputMessage(j_common_ptr) {}
void EmitMessage(j_common_ptr, int) {}

// jpeg_std_error fills the whole table, format_message included, so it has to run before the three
// overrides or it would undo them.
void InstallErrorManager(ErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = ErrorExit;
    manager.base.output_message = OutputMessage;
    manager.base.emit_message = EmitMessage;
    manager.message[0] = '\0';
}

}  // namespace

// Reads one row at a time into row and widens it to four bytes per pixel in image. That is moved
// to *out only at the end, so a failure leaves *out as it was.
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* error) {
    if (!data || size < 4 || size > 0xFFFFFFFFu) {
        if (error) *error = "JPEG file too short";
        return false;
    }
    // Everything with a destructor lives outside the jump's reach: the jump lands in this frame,
    // whose objects stay valid.
    Image image;
    std::vector<uint8_t> row;
    jpeg_decompress_struct info;
    ErrorManager manager;
    InstallErrorManager(manager);
    info.err = &manager.base;
    // Returns 0 at first; a later libjpeg error lands here again with 1. It has to precede the
    // first library call that can fail, or ErrorExit would jump through an unset buffer.
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        if (error) *error = std::string("JPEG: ") + manager.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        if (error) *error = "JPEG header missing";
        return false;
    }
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated: 8192 x 2048 is exactly 16777216 texels and passes, 8192 x 2049 does not.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageDimension ||
        info.image_height > kMaxImageDimension ||
        static_cast<uint64_t>(info.image_width) * info.image_height > kMaxImageTexels) {
        jpeg_destroy_decompress(&info);
        if (error) *error = "JPEG size out of range";
        return false;
    }
    // Grey files stay at one byte per pixel and are spread over three channels below; a source
    // libjpeg cannot turn into RGB ends in ErrorExit.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const uint32_t width = info.output_width, height = info.output_height;
    const int components = info.output_components;
    if (components != 1 && components != 3) {
        jpeg_destroy_decompress(&info);
        if (error) *error = "JPEG colour components not supported";
        return false;
    }
    image.width = width;
    image.height = height;
    image.format = kFmtX8R8G8B8;
    image.fileFormat = ImageFileFormat::kJpg;
    image.data.resize(static_cast<size_t>(width) * height * 4);
    row.resize(static_cast<size_t>(width) * components);
    while (info.output_scanline < height) {
        const uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* d = image.data.data() + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x, d += 4) {
            if (components == 1) {
                d[0] = d[1] = d[2] = row[x];
            } else {
                d[0] = row[x * 3 + 2], d[1] = row[x * 3 + 1], d[2] = row[x * 3];
            }
            d[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *out = std::move(image);
    return true;
}

bool EncodeJpeg(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch, int quality,
                std::vector<uint8_t>* out, std::string* error) {
    if (!bgra || width == 0 || height == 0 || pitch < width * 4) {
        if (error) *error = "JPEG: nothing to write";
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_compress_struct info;
    ErrorManager manager;
    InstallErrorManager(manager);
    info.err = &manager.base;
    if (setjmp(manager.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        if (error) *error = std::string("JPEG: ") + manager.message;
        return false;
    }
    jpeg_create_compress(&info);
    // buffer is null here, so libjpeg allocates the output itself with malloc, and it is released
    // with free.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; jpeg_set_quality then replaces
    // the default tables, and TRUE keeps them within baseline limits.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        const uint8_t* s = bgra + static_cast<size_t>(info.next_scanline) * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3] = s[x * 4 + 2];
            row[x * 3 + 1] = s[x * 4 + 1];
            row[x * 3 + 2] = s[x * 4];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and settles buffer and length, so the copy to out has to
    // come after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out->assign(buffer, buffer + length);
    std::free(buffer);
    return true;
}

}  // namespace plat::gfx
