/*
 * Packs one flag per pixel into 1-bit rows and has libpng write them as a palette image, where
 * index 0 is the background and index 1 is black. The public function checks the sizes, owns the
 * pixel memory and the file handle, and removes the file when writing or closing fails. The inner
 * function owns only the libpng structures and reports success or failure.
 */
#include "host/TwoColourPng.h"

#include <png.h>

#include <cstdio>

namespace host {

namespace {

// libpng reports errors by longjmp: the function that calls it holds no
// object with a destructor, only what `written` cleans up.
bool writeRows(std::FILE* file, int width, int height, png_bytep* rows, uint32_t background)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call returns here with a non-zero value, so this one branch
    // cleans up for the whole function.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Rows of one bit per pixel hardly compress further: speed over size.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{png_byte(background >> 16), png_byte(background >> 8), png_byte(background)},
                            {0, 0, 0}};
    png_set_PLTE(png, info, palette, 2);
    // Only entry 0 gets an alpha value; entries beyond the tRNS list are opaque, so black stays
    // solid.
    const png_byte alpha = png_byte(background >> 24);
    if (alpha != 255) {
        png_byte transparency[1] = {alpha};
        png_set_tRNS(png, info, transparency, 1, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeTwoColourPng(const std::string& path, int width, int height, const std::vector<bool>& dark,
                       uint32_t background)
{
    if (width <= 0 || height <= 0 || dark.size() != size_t(width) * size_t(height))
        return false;
    // Rounds up to whole bytes: a width of 21 takes 3 bytes, the last 3 bits staying 0.
    const size_t stride = (size_t(width) + 7) / 8;
    std::vector<png_byte> pixels(stride * size_t(height), 0);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = &pixels[size_t(y) * stride];
        rows[size_t(y)] = row;
        for (int x = 0; x < width; ++x)
            if (dark[size_t(y) * size_t(width) + size_t(x)])
                row[size_t(x) / 8] |= png_byte(0x80u >> (x % 8));  // palette entry 1, first pixel highest
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = writeRows(file, width, height, rows.data(), background);
    // Closing flushes buffered data, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(path.c_str());
    return false;
}

}  // namespace host
