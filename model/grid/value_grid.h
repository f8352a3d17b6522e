#pragma once
// A value per cell of the hex grid's storage (both parities), element (x, y) at x + y * width.
// The searches use byte grids for block and goal masks, int grids for cost maps and position
// grids for predecessors and origins; the computer player also keeps float grids.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

template <class T>
class XValueGrid {
public:
    XValueGrid() = default;
    XValueGrid(int32_t width, int32_t height, const T& value = T{}) { Resize(width, height, value); }

    // Every element becomes value (a position grid's default is (-1, -1)). Negative sizes give an
    // empty grid. Keeps the buffer when the size does not grow, so repeated use does not allocate.
    void Resize(int32_t width, int32_t height, const T& value = T{}) {
        if (width <= 0 || height <= 0) width = height = 0;
        width_ = width;
        height_ = height;
        buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), value);
    }
    void Fill(const T& value) { std::fill(buffer_.begin(), buffer_.end(), value); }
    // Takes the other grid's size and every element.
    void Assign(const XValueGrid& other) {
        width_ = other.width_;
        height_ = other.height_;
        buffer_.assign(other.buffer_.begin(), other.buffer_.end());
    }

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    bool HasSize(int32_t width, int32_t height) const { return width_ == width && height_ == height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Callers check Contains first.
    T& At(int32_t x, int32_t y) { return buffer_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_]; }
    const T& At(int32_t x, int32_t y) const {
        return buffer_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_];
    }
    T& At(XPOS p) { return At(p.x, p.y); }
    const T& At(XPOS p) const { return At(p.x, p.y); }
    T* Data() { return buffer_.data(); }
    const T* Data() const { return buffer_.data(); }
    size_t Count() const { return buffer_.size(); }

private:
    std::vector<T> buffer_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

using XByteGrid = XValueGrid<uint8_t>;
using XIntGrid = XValueGrid<int32_t>;
using XPosGrid = XValueGrid<XPOS>;
using XDoubleGrid = XValueGrid<double>;
