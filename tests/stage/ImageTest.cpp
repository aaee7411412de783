// Pictures in and out: decoding against hand-built PNG files, encoder round
// trips, and damaged or hostile files that must fail cleanly.
#include "PictureTest.h"

#include "stage/Image.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace stage;
using picturetest::PictureTest;

namespace {

// A PNG writer independent of the one under test: stored (uncompressed)
// deflate blocks, CRC-32 and Adler-32 computed here.
uint32_t crc32Of(const std::string& bytes)
{
    // The usual bitwise CRC-32 in its reflected form: it starts with all ones and is inverted at
    // the end. The term 0u - (crc & 1u) is either zero or all ones, so the polynomial is applied
    // only when a one bit is shifted out.
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the high byte first. 30000, which is 0x7530, becomes 00 00 75 30.
void putBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

void putChunk(std::string& png, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below covers the type and the data. An
    // IEND chunk therefore has length 0 but still a checksum over its four letters.
    putBigEndian(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putBigEndian(png, crc32Of(body));
}

// Wraps the bytes in a zlib stream without compressing them, so the expected content can be read
// off the input.
std::string zlibStored(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t offset = 0;
    // The loop body runs at least once, so even empty input gets the closing block that a deflate
    // stream must have.
    do {
        // The block length is a 16-bit field, hence at most 65535 bytes in each block.
        size_t n = std::min<size_t>(65535, raw.size() - offset);
        bool last = offset + n == raw.size();
        // The lowest bit marks the last block and the next two bits, both zero, mean stored. The
        // length follows with the low byte first, then its complement. A 2 by 2 RGBA picture has 2
        // * (1 + 8) = 18 bytes, which gives 01 12 00 ED FF.
        out.push_back(char(last ? 1 : 0));
        out.push_back(char(n & 0xff));
        out.push_back(char(n >> 8));
        out.push_back(char(~n & 0xff));
        out.push_back(char((~n >> 8) & 0xff));
        out.append(raw, offset, n);
        offset += n;
    } while (offset < raw.size());
    // Adler-32: a is one plus the sum of the bytes and b the sum of all values of a, both modulo
    // 65521. The checksum is written high byte first, unlike the block lengths above.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

// colourType 6 = RGBA, 2 = RGB, 0 = grey, 3 = palette. `rows` holds the
// samples of each row without the filter byte.
std::string handMadePng(int width, int height, int colourType, const std::vector<std::string>& rows,
                        const std::string& palette = "")
{
    // Chunks are laid down in the order the format demands: IHDR first, the palette before the
    // pixel data, IEND last.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header += char(8);  // bit depth
    header += char(colourType);
    header += std::string(3, '\0');  // compression, filter, interlace
    putChunk(png, "IHDR", header);
    if (colourType == 3)
        putChunk(png, "PLTE", palette);
    // Every row needs a leading byte for its filter. Zero means the samples are stored as they
    // are, so no prediction has to be worked out here.
    std::string raw;
    for (const std::string& row : rows)
        raw += '\0' + row;  // filter type 0
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", "");
    return png;
}

// Takes ints so that sample values above 127 can be listed without a cast at every use.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red grows with x and green with y, so a swapped axis or a shifted row changes the colours. With
// alpha, values start at 128 and never come near zero, where premultiplied storage would lose most
// of the colour.
Image gradient(int width, int height, bool withAlpha)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The max keeps a picture one pixel wide from dividing by zero.
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = uint8_t(128);
            p[3] = withAlpha ? uint8_t(128 + (x + y) % 128) : 255;
        }
    Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image;
}

}  // namespace

// The encoded picture, its four pixels with straight alpha, and whether the decoder should call it
// opaque.
struct HandMadeCase {
    const char* name;
    std::string png;
    std::vector<Color4B> expected;  // row by row
    bool opaque;
};

class ImageDecoding : public PictureTest, public ::testing::WithParamInterface<HandMadeCase> {};

TEST_P(ImageDecoding, ReadsEveryPixelOfAHandMadePng)
{
    const HandMadeCase& c = GetParam();
    Image image;
    ASSERT_TRUE(image.initWithImageData(c.png.data(), c.png.size()));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getSourceFormat(), Image::Format::Png);
    EXPECT_EQ(image.isOpaque(), c.opaque);
    // The expected list runs row by row: i = 3 is column 3 % 2 = 1 of row 3 / 2 = 1.
    for (int i = 0; i < 4; ++i) {
        Color4B actual = image.getPixel(i % 2, i / 2);
        // Premultiplied storage rounds colours of half-transparent pixels.
        EXPECT_LE(picturetest::channelDistance(actual, c.expected[size_t(i)]), 1)
            << "pixel " << i << " is " << picturetest::describe(actual);
    }
}

// The last RGBA pixel goes in as 10, 20, 30 with alpha 0 and is expected back as all zeros,
// because premultiplying by zero wipes out the colour. A grey sample of 77 fills all three
// channels. In the palette picture, index 0 stands for the first three palette bytes and index 1
// for the next three.
INSTANTIATE_TEST_SUITE_P(
    Image, ImageDecoding,
    ::testing::Values(
        HandMadeCase{"Rgba",
                     handMadePng(2, 2, 6,
                                 {bytes({255, 0, 0, 255, 0, 255, 0, 128}), bytes({0, 0, 255, 255, 10, 20, 30, 0})}),
                     {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 128), Color4B(0, 0, 255, 255), Color4B(0, 0, 0, 0)},
                     false},
        HandMadeCase{"Rgb",
                     handMadePng(2, 2, 2, {bytes({1, 2, 3, 250, 128, 7}), bytes({0, 0, 0, 255, 255, 255})}),
                     {Color4B(1, 2, 3, 255), Color4B(250, 128, 7, 255), Color4B(0, 0, 0, 255),
                      Color4B(255, 255, 255, 255)},
                     true},
        HandMadeCase{"Grey",
                     handMadePng(2, 2, 0, {bytes({0, 77}), bytes({200, 255})}),
                     {Color4B(0, 0, 0, 255), Color4B(77, 77, 77, 255), Color4B(200, 200, 200, 255),
                      Color4B(255, 255, 255, 255)},
                     true},
        HandMadeCase{"Palette",
                     handMadePng(2, 2, 3, {bytes({0, 1}), bytes({1, 0})}, bytes({9, 99, 199, 250, 5, 60})),
                     {Color4B(9, 99, 199, 255), Color4B(250, 5, 60, 255), Color4B(250, 5, 60, 255),
                      Color4B(9, 99, 199, 255)},
                     true}),
    [](const ::testing::TestParamInfo<HandMadeCase>& info) { return std::string(info.param.name); });

TEST_F(PictureTest, PngRoundTripKeepsPixelsAndAlpha)
{
    // An odd width and height catch mistakes in the row length. The largest alpha is 128 + 58 =
    // 186, so no pixel is opaque.
    Image original = gradient(37, 23, true);
    std::string png = original.encodePng();
    ASSERT_FALSE(png.empty());
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(decoded.getWidth(), 37);
    ASSERT_EQ(decoded.getHeight(), 23);
    EXPECT_FALSE(decoded.isOpaque());
    // Both sides are read through getPixel and have the same rounding behind them, so the round
    // trip must be exact, with no allowance even for half-transparent pixels.
    for (int y = 0; y < 23; y += 3)
        for (int x = 0; x < 37; x += 4)
            EXPECT_LE(picturetest::channelDistance(decoded.getPixel(x, y), original.getPixel(x, y)), 0) << x << "," << y;
}

TEST_F(PictureTest, JpegRoundTripIsCloseAndOpaque)
{
    // Two flat halves with the border at x = 32.
    Image original;
    original.initWithColor(64, 48, Color4B(200, 60, 30, 255));
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x)
            original.setPixel(x, y, Color4B(20, 90, 220, 255));
    std::string path = scratch.file("picture.jpg");
    ASSERT_TRUE(original.saveToFile(path));
    EXPECT_EQ(readFile(path).substr(0, 2), std::string("\xff\xd8", 2));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(path));
    EXPECT_EQ(decoded.getSourceFormat(), Image::Format::Jpeg);
    EXPECT_TRUE(decoded.isOpaque());
    // JPEG is lossy, so a distance of 6 is accepted. Both sample points lie well away from the
    // border, where the two colours may bleed into each other.
    EXPECT_LE(picturetest::channelDistance(decoded.getPixel(10, 10), Color4B(200, 60, 30, 255)), 6);
    EXPECT_LE(picturetest::channelDistance(decoded.getPixel(50, 30), Color4B(20, 90, 220, 255)), 6);
}

TEST_F(PictureTest, FormatComesFromTheContentNotTheName)
{
    Image original = gradient(8, 8, false);
    std::string path = scratch.file("actually-a-png.jpg");
    // PNG bytes under a JPEG name: a decoder chosen by the extension would fail on them.
    writeFile(path, original.encodePng());
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(path));
    EXPECT_EQ(decoded.getSourceFormat(), Image::Format::Png);
    EXPECT_TRUE(decoded.isOpaque());
}

TEST_F(PictureTest, SaveToFileRefusesAnUnknownExtension)
{
    Image original = gradient(4, 4, false);
    // When saving, the name does decide the format. The comparison ignores case, so "PNG" is
    // accepted, and an extension without an encoder is refused instead of falling back to some
    // default.
    EXPECT_FALSE(original.saveToFile(scratch.file("picture.bmp")));
    EXPECT_TRUE(original.saveToFile(scratch.file("picture.PNG")));
}

TEST_F(PictureTest, PixelAccessOutsideThePictureIsTransparentAndHarmless)
{
    Image image;
    image.initWithColor(4, 4, Color4B(1, 2, 3, 255));
    EXPECT_EQ(image.getPixel(-1, 0), Color4B(0, 0, 0, 0));
    // Column 4 is the first one past the right edge of a picture 4 wide.
    EXPECT_EQ(image.getPixel(4, 0), Color4B(0, 0, 0, 0));
    image.setPixel(9, 9, Color4B(255, 255, 255, 255));
    EXPECT_EQ(image.getPixel(3, 3), Color4B(1, 2, 3, 255));
}

TEST_F(PictureTest, RawDataIsStraightAlphaAndBadSizesAreRefused)
{
    // At alpha 128 red is stored as about 200 * 128 / 255 = 100 and comes back as 199, so a
    // distance of 1 has to be allowed.
    const uint8_t pixel[4] = {200, 100, 50, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixel, 1, 1));
    EXPECT_LE(picturetest::channelDistance(image.getPixel(0, 0), Color4B(200, 100, 50, 128)), 1);
    EXPECT_FALSE(image.isOpaque());
    EXPECT_FALSE(image.initWithRawData(pixel, 0, 1));
    EXPECT_FALSE(image.initWithRawData(nullptr, 1, 1));
    // The size must be refused before any pixel is read, since the buffer holds only a single one.
    EXPECT_FALSE(image.initWithRawData(pixel, Image::kMaxDimension + 1, 1));
    // The refused calls also discard the pixel that was loaded successfully at the start.
    EXPECT_TRUE(image.isEmpty());
}

// Every kind of bad picture fails with a log line, leaves the image empty and
// does not end the process (libjpeg's default error handler would).
struct DamagedCase {
    // make is a function and not the data itself, so each damaged picture is built when its test
    // runs, not when the tests are registered.
    const char* name;
    std::string (*make)();
    // Whether its header alone passes for a whole picture (only decoding
    // finds the damage then).
    bool probes = false;
};

std::string goodPng() { return gradient(64, 64, true).encodePng(); }

std::string goodJpeg()
{
    Image image = gradient(64, 64, false);
    return image.encodeJpeg(90);
}

std::string truncatedPng()
{
    std::string png = goodPng();
    return png.substr(0, png.size() / 2);
}

std::string pngWithBadCrc()
{
    std::string png = goodPng();
    // Flips bits in one byte halfway through the file and leaves the stored checksum alone. The
    // exclusive-or with a nonzero value is sure to change the byte, and the file keeps its length.
    png[png.size() / 2] = char(png[png.size() / 2] ^ 0x5a);
    return png;
}

// 33 bytes are the 8 of the signature and one complete IHDR chunk of 4 + 4 + 13 + 4. The size can
// be read, but there is no pixel data.
std::string pngHeaderOnly() { return goodPng().substr(0, 33); }

std::string truncatedJpeg()
{
    std::string jpeg = goodJpeg();
    return jpeg.substr(0, jpeg.size() / 2);
}

std::string jpegWithGarbageScan()
{
    std::string jpeg = goodJpeg();
    // Past the headers, replace the entropy-coded data with marker bytes.
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; i += 7)
        jpeg[i] = char(0xff);
    // The loop stops short of the last two bytes, so the end marker survives. Together with the
    // untouched headers this makes the file look whole until it is decoded.
    return jpeg;
}

// Twenty bytes end before the frame header that carries the width and height.
std::string jpegHeaderOnly() { return goodJpeg().substr(0, 20); }

std::string jpegClaimingHugeSize()
{
    std::string jpeg = goodJpeg();
    // The baseline frame header: FF C0, length, precision, height, width.
    size_t sof = jpeg.find(std::string("\xff\xc0", 2));
    // The height is at offsets 5 and 6 from the marker and the width at 7 and 8; 0xEA60 is 60000.
    // If the marker were not found, the picture would stay intact and the test would fail, because
    // it expects loading to fail.
    if (sof != std::string::npos) {
        jpeg[sof + 5] = char(0xea);
        jpeg[sof + 6] = char(0x60);  // 60000 rows
        jpeg[sof + 7] = char(0xea);
        jpeg[sof + 8] = char(0x60);  // 60000 columns
    }
    return jpeg;
}

std::string pngClaimingHugeSize()
{
    // A valid header chunk (its checksum recomputed) for 30000 x 30000
    // pixels: within what the decoder accepts, 3.6 GB to allocate.
    std::string png = goodPng();
    // Offset 12 skips the signature and the chunk length; 4 bytes of type and 13 of data make 17.
    // Width and height are the first 8 bytes after the type.
    std::string header = png.substr(12, 17);  // "IHDR" and its 13 bytes
    header.replace(4, 8, bytes({0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}));
    std::string crc;
    // With the old checksum the file would be turned down as corrupt, and its size would never be
    // put to the test.
    putBigEndian(crc, crc32Of(header));
    png.replace(12, 17, header);
    png.replace(29, 4, crc);
    return png;
}

std::string emptyData() { return std::string(); }

// What a download may leave behind when the server answers with an error page instead of the
// picture.
std::string notAPicture() { return "<html>404 Not Found</html>"; }

class DamagedPicture : public PictureTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPicture, FailsWithALogLineAndAnEmptyImage)
{
    std::string data = GetParam().make();
    // An extension that names no picture format, so the outcome rests on the content alone.
    std::string path = scratch.file("damaged.pic");
    writeFile(path, data);
    LogCapture capture;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(path));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.getWidth(), 0);
    // The log line has to name the file, or nobody could tell which picture was damaged.
    EXPECT_GE(capture.count(path), 1u);
    // From memory as well.
    Image fromMemory;
    EXPECT_FALSE(fromMemory.initWithImageData(data.data(), data.size()));
    EXPECT_TRUE(fromMemory.isEmpty());
    int width = 0, height = 0;
    // A probe is more than a look at the size: the two truncated pictures still have their size at
    // the front and are expected to be turned down.
    EXPECT_EQ(Image::probeFile(path, width, height), GetParam().probes);
}

// Only the bad checksum and the garbage scan pass the probe. Both keep their beginning, their end
// and a sensible size, and the damage lies in the data between.
INSTANTIATE_TEST_SUITE_P(Image, DamagedPicture,
                         ::testing::Values(DamagedCase{"TruncatedPng", truncatedPng},
                                           DamagedCase{"PngWithBadChecksum", pngWithBadCrc, true},
                                           DamagedCase{"PngHeaderOnly", pngHeaderOnly},
                                           DamagedCase{"PngClaimingHugeSize", pngClaimingHugeSize},
                                           DamagedCase{"TruncatedJpeg", truncatedJpeg},
                                           DamagedCase{"JpegWithGarbageScan", jpegWithGarbageScan, true},
                                           DamagedCase{"JpegHeaderOnly", jpegHeaderOnly},
                                           DamagedCase{"JpegClaimingHugeSize", jpegClaimingHugeSize},
                                           DamagedCase{"EmptyFile", emptyData},
                                           DamagedCase{"NotAPicture", notAPicture}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PictureTest, AProbeReadsThePictureSizeFromTheHeader)
{
    // The pictures are far from square and lean opposite ways, so swapped width and height would
    // be noticed.
    const std::string png = scratch.file("wide.png"), jpeg = scratch.file("tall.jpg");
    writeFile(png, gradient(70, 20, true).encodePng());
    writeFile(jpeg, gradient(30, 90, false).encodeJpeg(90));
    int width = 0, height = 0;
    ASSERT_TRUE(Image::probeFile(png, width, height));
    EXPECT_EQ(width, 70);
    EXPECT_EQ(height, 20);
    ASSERT_TRUE(Image::probeFile(jpeg, width, height));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 90);
    EXPECT_FALSE(Image::probeFile(scratch.file("missing.png"), width, height));
}

TEST_F(PictureTest, MissingFileFailsWithALogLine)
{
    LogCapture capture;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(scratch.file("nowhere.png")));
    // Exactly one line: the failure is reported once and not again by each layer it passes
    // through.
    EXPECT_EQ(capture.count("nowhere.png"), 1u);
}

TEST_F(PictureTest, ADirectoryIsNotAPicture)
{
    Image image;
    // On some systems a directory can be opened like a file and fails only when read, so a
    // successful open proves nothing.
    EXPECT_FALSE(image.initWithImageFile(scratch.path()));
}

TEST_F(PictureTest, AFailedDecodeReplacesAnEarlierPicture)
{
    // The image starts with a valid picture. After the failed decode it must be empty, so a caller
    // that reuses the object cannot go on showing the earlier picture by mistake.
    Image image = gradient(4, 4, false);
    std::string bad = truncatedJpeg();
    EXPECT_FALSE(image.initWithImageData(bad.data(), bad.size()));
    EXPECT_TRUE(image.isEmpty());
}
