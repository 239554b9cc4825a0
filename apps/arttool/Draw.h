#pragma once
// The art tool's raster: an RGBA picture and anti-aliased shapes drawn into it in integer
// arithmetic only, so the same shapes give the same pixels everywhere. Each pixel is covered
// by a 4 x 4 grid of samples; a shape's geometry is given in eighths of a pixel (sample i of
// pixel x sits at 8x + 2i + 1) and a pixel takes the shape's colour with the alpha of the
// share of samples inside, composed over what is there ("source over", straight alpha).
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The shapes of the sources: "disc", "ring", "square", "roundrect", "diamond", "triangle",
// "cross", "bolt", "frame" (a rounded panel for nine-slicing) and "fill" (the whole picture, edge
// to edge: the plain picture that tinted fills draw with).
bool IsShapeName(const std::string& name);

struct Point {
    std::int64_t x = 0, y = 0;  // eighths of a pixel
};

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    void Fill(Color c);
    // A named shape centred at (cx, cy) with half-extent r (eighths of a pixel).
    void Shape(const std::string& shape, std::int64_t cx, std::int64_t cy, std::int64_t r, Color c);
    // A shape with a dark outline of width w (eighths of a pixel) around it.
    void OutlinedShape(const std::string& shape, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t w,
                       Color fill, Color outline);
    // A closed polygon (even-odd rule), a disc.
    void Polygon(const std::vector<Point>& points, Color c);
    void Disc(std::int64_t cx, std::int64_t cy, std::int64_t r, Color c);
    // An axis-aligned rectangle [x0, x1] x [y0, y1] (eighths of a pixel, edges inside): the
    // same coverage as sampling it, counted per row and column of samples.
    void Rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Color c);
    // Composes a coverage mask (one alpha byte a pixel, w x h) with its top-left corner at
    // pixel (x, y), in colour c.
    void Mask(const std::vector<std::uint8_t>& alpha, int w, int h, int x, int y, Color c);
    // Composes colour c over pixel (x, y) with the alpha scaled by coverage16 / 16.
    void Blend(int x, int y, std::uint8_t coverage16, Color c);

private:
    template <typename Inside>
    void Cover(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY, Color c, Inside inside);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace art
