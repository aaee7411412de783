/*
 * Turns picture files, encoded bytes, raw pixels or a plain colour into one cairo surface owned by
 * the image, and turns that surface back into pixels, PNG or JPEG. Loading picks the decoder from
 * the leading bytes, saving picks the encoder from the file ending. A failed load leaves the image
 * empty. Surface pixels are 32-bit words with colour premultiplied by alpha, while callers give
 * and get straight alpha. Direct access to the pixels needs a cairo flush before it and a dirty
 * mark after a write.
 */
#include "stage/Image.h"

#include "stage/Log.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace stage {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Only a regular file is accepted, since open() also succeeds on a directory. After a read error
// the output may hold part of the file, so callers must go by the result.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    // The reported size only saves reallocations; the loop reads until read() returns 0, so a file
    // whose length changes meanwhile is taken as it is found.
    out.reserve(size_t(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool surfaceIsOpaque(cairo_surface_t* surface)
{
    // This format leaves the top byte undefined, so it must be settled here and not by the scan
    // below.
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24)
        return true;
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows can be padded, so they are stepped by stride and not by width * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

// Rounds to nearest: 200 under alpha 128 gives (25600 + 127) / 255 = 100.
uint8_t premultiply(uint8_t c, uint8_t a) { return uint8_t((c * a + 127) / 255); }
// Approximate inverse of premultiply: 100 under alpha 128 gives (25500 + 64) / 128 = 199, not the
// 200 it came from. Alpha 0 has lost its colour and gives 0; the cap covers a channel larger than
// its alpha, which would pass 255.
uint8_t unpremultiply(uint8_t c, uint8_t a) { return a == 0 ? 0 : uint8_t(std::min(255, (c * 255 + a / 2) / a)); }

// A read position in bytes owned by the caller, which must outlive the decoding. The offset stays
// at or below the size, so the subtraction in readPngChunk cannot wrap.
struct PngReadState {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

cairo_status_t readPngChunk(void* closure, unsigned char* out, unsigned int length)
{
    auto* state = static_cast<PngReadState*>(closure);
    // A request past the end fails as a whole, so a truncated PNG becomes a cairo error and not a
    // partial read.
    if (state->size - state->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendPngChunk(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports fatal errors through error_exit, which by default calls
// exit(): the whole application would end on one bad picture. This handler
// jumps back into the decoder call instead.
struct JpegErrorManager {
    // Must stay the first member: libjpeg passes back only a pointer to this part, and the
    // handlers cast it to the whole struct.
    jpeg_error_mgr base;
    jmp_buf jump;
    // Set by warnings libjpeg itself survives; decodeJpeg checks it once all rows are read.
    bool damaged = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void jpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    // The text is formatted before the jump, because the code landed in destroys the libjpeg
    // object before logging it.
    manager->base.format_message(info, manager->message);
    longjmp(manager->jump, 1);
}

void jpegEmitMessage(j_common_ptr info, int level)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level >= 0)
        return;  // trace messages
    // libjpeg pads a truncated or garbled stream with grey and carries on; a
    // picture that is partly grey is not the picture, so it counts as a failure.
    int code = manager->base.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC ||
        code == JWRN_NOT_SEQUENTIAL) {
        // The first message is kept, as later ones tend to follow from the same damage.
        if (!manager->damaged)
            manager->base.format_message(info, manager->message);
        manager->damaged = true;
    }
}

}  // namespace

Image::Image() = default;

Image::~Image() { reset(); }

// The source is left empty, so its destructor does not release the surface a second time.
Image::Image(Image&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_opaque(std::exchange(other.m_opaque, false)),
      m_format(std::exchange(other.m_format, Format::Unknown))
{
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test, assigning an image to itself would destroy its surface in reset() before
    // taking it.
    if (this != &other) {
        reset();
        m_surface = std::exchange(other.m_surface, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_opaque = std::exchange(other.m_opaque, false);
        m_format = std::exchange(other.m_format, Format::Unknown);
    }
    return *this;
}

void Image::reset()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_width = m_height = 0;
    m_opaque = false;
    m_format = Format::Unknown;
}

// Takes ownership of the surface in every case: a surface in an error state is released here and
// the image stays empty, so the caller must not destroy it afterwards.
void Image::adoptSurface(cairo_surface_t* surface)
{
    reset();
    if (!surface)
        return;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_surface = surface;
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    m_opaque = surfaceIsOpaque(surface);
}

bool Image::initWithImageFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        // The old picture is dropped here because initWithImageData, which otherwise does so, is
        // not reached.
        reset();
        log("Image: cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        // The decoder has already logged the reason; this line adds the path, which it does not
        // know.
        log("Image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

namespace {

uint32_t bigEndian16(const uint8_t* at) { return (uint32_t(at[0]) << 8) | uint32_t(at[1]); }

// Assembled byte by byte, so neither alignment nor the machine's byte order matters: 00 00 02 80
// gives 640.
uint32_t bigEndian32(const uint8_t* at) { return (bigEndian16(at) << 16) | bigEndian16(at + 2); }

bool probePng(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height)
{
    // Signature, the header chunk first, and the end chunk (length 0, its
    // type and its check value) last.
    if (bytes.size() < 8 + 25 + 12 || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0 || std::memcmp(bytes.data() + bytes.size() - 8, "IEND", 4) != 0)
        return false;
    // Offset 16 is the 8-byte signature plus the chunk's 4-byte length and 4-byte type. The size
    // test above guarantees at least 45 bytes, so both reads stay inside.
    width = bigEndian32(bytes.data() + 16);
    height = bigEndian32(bytes.data() + 20);
    return true;
}

// Walks the segment headers without decoding anything. The end marker must be the last two bytes,
// so a file cut short, or one with extra bytes after its end, is refused.
bool probeJpeg(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height)
{
    const size_t size = bytes.size();
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[size - 2] != 0xff || bytes[size - 1] != 0xd9)
        return false;
    // Segments up to the first frame header, which holds the size.
    size_t at = 2;
    // The bound keeps the marker and its length field readable, and each pass that goes on moves
    // forward by at least one byte, so the walk ends.
    while (at + 4 <= size) {
        if (bytes[at] != 0xff)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte
            // Moves by one byte only, since the second 0xff may be the one that starts the marker:
            // in ff ff c0 the next pass reads ff c0.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xda || marker == 0xd9)  // scan data or the end before any frame
            return false;
        // The length counts its own two bytes but not the marker. A segment at offset 2 with
        // length 16 is thus followed by the next marker at 2 + 2 + 16 = 20.
        const size_t length = bigEndian16(&bytes[at + 2]);
        if (length < 2 || at + 2 + length > size)
            return false;
        // The three excluded codes lie inside the range but are not frame headers: Huffman tables,
        // a reserved code and arithmetic coding conditions.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Seven bytes cover the length, one byte of sample precision, the height and the
            // width, so the reads up to at + 8 stay within the segment.
            if (length < 7)
                return false;
            height = bigEndian16(&bytes[at + 5]);
            width = bigEndian16(&bytes[at + 7]);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

// Gets the size without decoding pixels, though the whole file is read because both probes check
// its end. The outputs are written only on success, and success does not prove that the pixel data
// decodes.
bool Image::probeFile(const std::string& path, int& width, int& height)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes))
        return false;
    uint32_t w = 0, h = 0;
    if (!probePng(bytes, w, h) && !probeJpeg(bytes, w, h))
        return false;
    // Tested while still unsigned: a PNG width of 0x80000000 would turn negative as an int and
    // slip under the limit.
    if (w == 0 || h == 0 || w > uint32_t(kMaxDimension) || h > uint32_t(kMaxDimension))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool Image::initWithImageData(const void* data, size_t size)
{
    reset();
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes && size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return decodePng(bytes, size);
    // The third byte is the start of the next marker, which makes a chance match less likely than
    // the two-byte start marker alone. Null data fails both tests and ends in the log line below.
    if (bytes && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return decodeJpeg(bytes, size);
    log("Image: unknown picture format (%zu bytes)", size);
    return false;
}

bool Image::decodePng(const uint8_t* data, size_t size)
{
    // The header chunk follows the signature: length, "IHDR", width, height.
    // Refuse absurd sizes before the decoder allocates for them.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto bigEndian = [&](size_t at) {
            // Each byte is widened before shifting, as a byte of 0x80 or more shifted by 24 would
            // overflow a signed int.
            return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
                   uint32_t(data[at + 3]);
        };
        uint32_t width = bigEndian(16), height = bigEndian(20);
        if (width > uint32_t(kMaxDimension) || height > uint32_t(kMaxDimension)) {
            log("Image: PNG of %ux%u refused", width, height);
            return false;
        }
    }
    PngReadState state{data, size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPngChunk, &state);
    // cairo reports failure through the status of a surface it still returns, so that surface has
    // to be destroyed on this path too.
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        log("Image: PNG decoding failed: %s", cairo_status_to_string(status));
        cairo_surface_destroy(surface);
        return false;
    }
    adoptSurface(surface);
    // Comes after adoptSurface, whose reset() would set the format back to Unknown.
    m_format = Format::Png;
    return true;
}

// Expects an image already reset by initWithImageData, since the members are overwritten at the
// end without releasing anything. Until then the decoder and the surface are local, and each way
// out has to free both.
bool Image::decodeJpeg(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct info {};
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    // The handlers are replaced after jpeg_std_error, which fills in the defaults and would undo
    // them.
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegEmitMessage;
    // Everything the error path needs exists before setjmp, so the jump back
    // skips no constructor; the surface pointer must not live in a register.
    cairo_surface_t* volatile surface = nullptr;
    std::vector<uint8_t> cmykRow;
    // Returns 0 when first passed; a fatal error in a later libjpeg call lands here again with 1,
    // and whatever exists by then is freed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        log("Image: JPEG decoding failed: %s", errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header is known at this point but no pixel memory has been allocated yet, so an
    // oversized picture costs nothing.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(kMaxDimension) ||
        info.image_height > unsigned(kMaxDimension)) {
        log("Image: JPEG of %ux%u refused", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg turns YCCK into CMYK but does not turn CMYK into RGB, so both come out as CMYK and
    // are converted below. Other pictures are decoded straight into the surface's own pixel
    // layout.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    int width = int(info.output_width);
    int height = int(info.output_height);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        jpeg_destroy_decompress(&info);
        cairo_surface_destroy(surface);
        log("Image: no memory for a %dx%d JPEG", width, height);
        return false;
    }
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (cmyk)
        cmykRow.resize(size_t(width) * 4);
    // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and selects
    // the next row.
    while (info.output_scanline < info.output_height) {
        uint8_t* row = pixels + size_t(info.output_scanline) * size_t(stride);
        if (!cmyk) {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&info, rows, 1);
            continue;
        }
        JSAMPROW rows[1] = {cmykRow.data()};
        jpeg_read_scanlines(&info, rows, 1);
        // Adobe writes CMYK inverted, so each channel already is "ink left out".
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &cmykRow[size_t(x) * 4];
            uint32_t k = p[3];
            // Black scales each channel: 200 with k = 128 gives 25600 / 255 = 100, rounded down. A
            // k of 255 leaves the colour as it is and 0 makes it black.
            uint32_t r = p[0] * k / 255, g = p[1] * k / 255, b = p[2] * k / 255;
            out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Damage does not jump, so it is tested after the finish call, which can still raise warnings
    // of its own.
    if (errors.damaged) {
        cairo_surface_destroy(surface);
        log("Image: JPEG data damaged: %s", errors.message);
        return false;
    }
    cairo_surface_mark_dirty(surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    m_opaque = true;
    m_format = Format::Jpeg;
    return true;
}

// Copies width * height * 4 bytes in the order red, green, blue, alpha, with straight alpha and no
// padding between rows. The caller keeps the buffer.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height)
{
    reset();
    if (!rgba || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
        const uint8_t* in = rgba + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            uint8_t a = in[3];
            // For example 200, 100, 0 with alpha 128 is stored as 0x80643200.
            out[x] = (uint32_t(a) << 24) | (uint32_t(premultiply(in[0], a)) << 16) |
                     (uint32_t(premultiply(in[1], a)) << 8) | premultiply(in[2], a);
        }
    }
    cairo_surface_mark_dirty(surface);
    // Finds out by scanning the alpha whether the picture is opaque; the format stays Unknown.
    adoptSurface(surface);
    return true;
}

bool Image::initWithColor(int width, int height, Color4B color)
{
    reset();
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // cairo takes straight components and premultiplies them itself, so premultiply is not used
    // here.
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    // One alpha holds for the whole picture, so no scan is needed.
    m_opaque = color.a == 255;
    return true;
}

// Row 0 is the top one, unlike the upward y of the design space. A position outside the picture,
// or an empty image, gives transparent black.
Color4B Image::getPixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color4B(0, 0, 0, 0);
    cairo_surface_flush(m_surface);
    const uint8_t* row = cairo_image_surface_get_data(m_surface) + size_t(y) * size_t(getStride());
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    if (cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24)
        return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255);
    uint8_t a = uint8_t(p >> 24);
    return Color4B(unpremultiply(uint8_t(p >> 16), a), unpremultiply(uint8_t(p >> 8), a), unpremultiply(uint8_t(p), a),
                   a);
}

// Positions outside are ignored. Giving a picture without an alpha channel its first transparent
// pixel replaces the surface, so a pointer taken from getNativeData before that is no longer
// valid.
void Image::setPixel(int x, int y, Color4B color)
{
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    if (cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24 && color.a != 255) {
        // An opaque picture that gains transparency needs an alpha channel.
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, m_surface, 0, 0);
        // Copies the pixels as they are instead of blending them over the new surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(m_surface);
        m_surface = argb;
    }
    cairo_surface_flush(m_surface);
    uint8_t* row = cairo_image_surface_get_data(m_surface) + size_t(y) * size_t(getStride());
    reinterpret_cast<uint32_t*>(row)[x] = (uint32_t(color.a) << 24) | (uint32_t(premultiply(color.r, color.a)) << 16) |
                                          (uint32_t(premultiply(color.g, color.a)) << 8) |
                                          premultiply(color.b, color.a);
    cairo_surface_mark_dirty(m_surface);
    // The flag is only ever lowered here: covering the last transparent pixel with an opaque one
    // does not raise it again.
    if (color.a != 255)
        m_opaque = false;
}

// Straight-alpha bytes, top row first and without padding, so a 2x3 picture gives 24 bytes and an
// empty image none.
std::vector<uint8_t> Image::getRgbaData() const
{
    std::vector<uint8_t> out(size_t(m_width) * size_t(m_height) * 4);
    size_t i = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            Color4B c = getPixel(x, y);
            out[i++] = c.r;
            out[i++] = c.g;
            out[i++] = c.b;
            out[i++] = c.a;
        }
    return out;
}

// The memory still belongs to the image and holds premultiplied words; step through its rows with
// getStride(). It lasts until the image is reloaded, moved into or destroyed, or setPixel swaps
// the surface.
const uint8_t* Image::getNativeData() const
{
    if (!m_surface)
        return nullptr;
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

int Image::getStride() const { return m_surface ? cairo_image_surface_get_stride(m_surface) : 0; }

std::string Image::encodePng() const
{
    std::string out;
    if (!m_surface)
        return out;
    cairo_surface_flush(m_surface);
    // Output written before a failure is dropped, so an empty string is the one sign of failure,
    // and writeFile relies on it.
    if (cairo_surface_write_to_png_stream(m_surface, appendPngChunk, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

std::string Image::encodeJpeg(int quality) const
{
    std::string out;
    if (!m_surface)
        return out;
    cairo_surface_flush(m_surface);
    jpeg_compress_struct info {};
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    // libjpeg grows this buffer; its address is handed over, so it lives in memory.
    unsigned char* target = nullptr;
    unsigned long bufferSize = 0;
    // A fatal error in the calls below returns here; the output buffer is allocated by libjpeg, so
    // it is freed on this path as well as at the end.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        free(target);
        log("Image: JPEG encoding failed: %s", errors.message);
        return std::string();
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &target, &bufferSize);
    info.image_width = JDIMENSION(m_width);
    info.image_height = JDIMENSION(m_height);
    info.input_components = 4;
    // Premultiplied pixels read as BGRX are the picture composited on black.
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on the input colour space, which must be set first, and they include a
    // quality, so the caller's quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::max(1, std::min(100, quality)), TRUE);
    jpeg_start_compress(&info, TRUE);
    const uint8_t* pixels = cairo_image_surface_get_data(m_surface);
    int stride = getStride();
    while (info.next_scanline < info.image_height) {
        // The cast is needed because libjpeg's row type is not const; the compressor only reads
        // the pixels.
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * size_t(stride))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the last bytes and sets the final buffer address and size, so the copy below must
    // wait for it.
    jpeg_finish_compress(&info);
    out.assign(reinterpret_cast<const char*>(target), bufferSize);
    jpeg_destroy_compress(&info);
    free(target);
    return out;
}

namespace {

bool writeFile(const std::string& path, const std::string& bytes)
{
    // Returning before the file is opened keeps an existing file intact when encoding failed.
    if (bytes.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("Image: cannot write %s", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // buffered data that could not be written.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        log("Image: writing %s failed", path.c_str());
    return ok;
}

// Ignores the case of the text only, so the suffix must be given in lower case: "A.JPG" ends with
// ".jpg".
bool endsWith(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    // tolower is undefined for negative values, which bytes of non-ASCII names can be as plain
    // char, hence the cast.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i])
            return false;
    return true;
}

}  // namespace

bool Image::savePng(const std::string& path) const { return writeFile(path, encodePng()); }

bool Image::saveJpeg(const std::string& path, int quality) const { return writeFile(path, encodeJpeg(quality)); }

// The ending alone decides, not the format the picture was loaded from. Saving as JPEG loses
// transparency, while PNG keeps it; an unknown ending writes nothing.
bool Image::saveToFile(const std::string& path) const
{
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg"))
        return saveJpeg(path);
    if (endsWith(path, ".png"))
        return savePng(path);
    log("Image: no picture format for %s", path.c_str());
    return false;
}

}  // namespace stage
