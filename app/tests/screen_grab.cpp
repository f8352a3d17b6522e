// The screen of the display the walks run under, as raw pixels (three bytes a pixel, red, green,
// blue, row by row), or the brightness of its brightest pixel: what the walks poll many times a
// second while they wait for a picture to stand still. ImageMagick's import takes a quarter of a
// second of processor per look, which a two-core machine running four walks cannot spare; one
// XGetImage takes a few milliseconds.
//
//   screen_grab OUT [X Y WIDTH HEIGHT]        raw RGB of the box (default: the whole screen)
//   screen_grab --brightest [X Y WIDTH HEIGHT]  prints 0..255, the brightest pixel's grey
//
// OUT "-" is the standard output. 2 on wrong arguments or a box outside the screen, 1 when the
// display cannot be opened or read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The position of a mask's lowest set bit, and the width of its run of bits.
void MaskShape(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    if (mask == 0) return;
    while (!(mask & 1UL)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1UL) {
        mask >>= 1;
        ++*bits;
    }
}

unsigned char Channel(unsigned long pixel, int shift, int bits) {
    if (bits == 0) return 0;
    const unsigned long value = (pixel >> shift) & ((1UL << bits) - 1);
    return static_cast<unsigned char>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1UL << bits) - 1));
}

bool ParseInt(const char* text, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen_grab OUT|--brightest [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    const std::string out = argv[1];
    const bool brightest = out == "--brightest";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_grab: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    int x = 0, y = 0, width = attributes.width, height = attributes.height;
    if (argc == 6 && (!ParseInt(argv[2], &x) || !ParseInt(argv[3], &y) || !ParseInt(argv[4], &width) ||
                      !ParseInt(argv[5], &height))) {
        std::fprintf(stderr, "screen_grab: the box is four numbers\n");
        XCloseDisplay(display);
        return 2;
    }
    if (width == 0 || height == 0 || x + width > attributes.width || y + height > attributes.height) {
        std::fprintf(stderr, "screen_grab: the box %dx%d+%d+%d is not inside the screen of %dx%d\n", width,
                     height, x, y, attributes.width, attributes.height);
        XCloseDisplay(display);
        return 2;
    }
    XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "screen_grab: the screen cannot be read\n");
        XCloseDisplay(display);
        return 1;
    }
    int rs, rb, gs, gb, bs, bb;
    MaskShape(image->red_mask, &rs, &rb);
    MaskShape(image->green_mask, &gs, &gb);
    MaskShape(image->blue_mask, &bs, &bb);
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    int brightestGrey = 0;
    size_t at = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned char r = Channel(pixel, rs, rb), g = Channel(pixel, gs, gb), b = Channel(pixel, bs, bb);
            rgb[at++] = r;
            rgb[at++] = g;
            rgb[at++] = b;
            // Rec. 709 luma, as ImageMagick's grey.
            brightestGrey = std::max(brightestGrey, (2126 * r + 7152 * g + 722 * b + 5000) / 10000);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (brightest) {
        std::printf("%d\n", brightestGrey);
        return 0;
    }
    // Written whole to a neighbour and renamed, so that a reader never sees half a look.
    const bool toStdout = out == "-";
    const std::string temporary = toStdout ? std::string() : out + ".part";
    FILE* file = toStdout ? stdout : std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", out.c_str());
        return 1;
    }
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    const bool closed = toStdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
    if (!written || !closed || (!toStdout && std::rename(temporary.c_str(), out.c_str()) != 0)) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
