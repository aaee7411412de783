// A decoded picture in memory: PNG and JPEG in and out, raw RGBA in, pixel
// access. Pixels are held premultiplied in the platform's native 32-bit
// layout, ready to be painted without another conversion.
//
// Decoding never trusts the file: a missing, truncated or corrupt picture
// makes init fail with a log line and leaves the image empty.
#pragma once

#include "stage/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg };

    // Larger pictures are refused rather than allocated.
    static constexpr int kMaxDimension = 16384;

    Image();
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A full path (no search paths). The format is taken from the content.
    bool initWithImageFile(const std::string& path);
    // The size of the picture in the file at `path`, from its header, without
    // decoding it. False for a file init would refuse outright: no PNG or
    // JPEG, a size out of bounds, or a file cut short (a PNG that does not
    // end with its end chunk, a JPEG without its end marker). Its pixels may
    // still be damaged; only decoding tells.
    static bool probeFile(const std::string& path, int& width, int& height);
    bool initWithImageData(const void* data, size_t size);
    // Straight-alpha RGBA, 4 bytes a pixel, rows top to bottom, no padding.
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    // A picture of one colour; opaque when the colour is.
    bool initWithColor(int width, int height, Color4B color);

    bool isEmpty() const { return m_surface == nullptr; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // True when every pixel is fully opaque (always for JPEG).
    bool isOpaque() const { return m_opaque; }
    Format getSourceFormat() const { return m_format; }

    // Straight-alpha colour at (x, y), y from the top. Outside: transparent.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    // Straight-alpha RGBA copy of the whole picture.
    std::vector<uint8_t> getRgbaData() const;

    // Native premultiplied pixels (B, G, R, A in memory on little-endian
    // machines) for a display upload; `getStride` bytes per row.
    const uint8_t* getNativeData() const;
    int getStride() const;

    // Encoders. saveToFile picks the format from the extension (.png,
    // .jpg/.jpeg); JPEG has no alpha, so transparent parts come out black.
    bool saveToFile(const std::string& path) const;
    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality = 90) const;
    std::string encodePng() const;
    std::string encodeJpeg(int quality = 90) const;

    // Stage-internal: the backing surface (ARGB32, or RGB24 when opaque).
    cairo_surface_t* nativeSurface() const { return m_surface; }
    // Stage-internal: takes over a surface reference; recomputes opacity.
    void adoptSurface(cairo_surface_t* surface);

private:
    void reset();
    bool decodePng(const uint8_t* data, size_t size);
    bool decodeJpeg(const uint8_t* data, size_t size);

    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = false;
    Format m_format = Format::Unknown;
};

}  // namespace stage
