#pragma once
// A plain RGBA8 picture in memory: the one pixel type that the asset loaders,
// the renderer and the tools share. Rows top to bottom, 4 bytes per pixel in
// the order r, g, b, a; alpha is straight (not premultiplied).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk {

struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;  // w * h * 4 bytes

    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
    bool empty() const { return w <= 0 || h <= 0; }
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

}  // namespace zk
