/*
 * Computes MD5 digests incrementally: update() collects input in a 64-byte buffer and passes each
 * full block to transform(), which folds it into m_state. finish() sends its padding through the
 * same update(), so the last block takes the normal path. hex() and fileHex() wrap that sequence
 * for a string and a file.
 */
#include "utils/Md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Per-round shift amounts and the sine-derived constants of the four rounds.
constexpr uint32_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must lie between 1 and 31, as a shift by 32 is undefined; the amounts in kShift run from 4 to
// 23.
uint32_t rotateLeft(uint32_t x, uint32_t n)
{
    return (x << n) | (x >> (32 - n));
}

}  // namespace

Md5::Md5()
{
    reset();
}

// Needed before an object is used again after finish(), because the padding has by then been mixed
// into m_state and counted in m_length.
void Md5::reset()
{
    m_state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    m_length = 0;
    m_buffered = 0;
    m_buffer.fill(0);
}

void Md5::transform(const uint8_t block[64])
{
    // Words are little-endian whatever the machine's byte order.
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Bytes 01 02 03 04 become 0x04030201. The casts come before the shifts so that a high
        // byte of 0x80 or more does not overflow a signed int.
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // Each group of 16 steps reads every message word once, in its own order: steps 16, 17 and 18
    // take words 1, 6 and 11.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Computed before the variables rotate, since it needs the old a. The sums wrap at 32
        // bits, as the algorithm requires.
        uint32_t rotated = rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void Md5::update(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_length += length;
    while (length > 0) {
        size_t take = std::min(length, m_buffer.size() - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, bytes, take);
        m_buffered += take;
        bytes += take;
        length -= take;
        // A full buffer is processed at once, so m_buffered is below 64 whenever update() returns;
        // the padding sum in finish() relies on that. Feeding 70 bytes into an empty buffer
        // processes 64 and leaves 6.
        if (m_buffered == m_buffer.size()) {
            transform(m_buffer.data());
            m_buffered = 0;
        }
    }
}

// The bit length is taken before any padding is fed, because update() adds the padding to m_length
// too.
std::array<uint8_t, 16> Md5::finish()
{
    // Padding: one 0x80 byte, zeros up to 56 mod 64, then the bit length.
    uint64_t bitLength = m_length * 8;
    uint8_t padding[72] = {0x80};
    // With 3 bytes buffered, 53 are added to reach 56. With 60 there is no room left for the
    // length, so 60 more lead to 56 in the next block. The largest case is 64, at 56 buffered,
    // which fits the array.
    size_t padLength = (m_buffered < 56) ? 56 - m_buffered : 120 - m_buffered;
    update(padding, padLength);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = uint8_t(bitLength >> (8 * i));
    // These 8 bytes fill the block exactly, so the final transform() has run before m_state is
    // read.
    update(lengthBytes, 8);

    std::array<uint8_t, 16> digest;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = uint8_t(m_state[i] >> (8 * j));
    }
    return digest;
}

std::string Md5::toHex(const std::array<uint8_t, 16>& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0f]);
    }
    return text;
}

std::string Md5::hex(const std::string& data)
{
    Md5 md5;
    md5.update(data);
    return toHex(md5.finish());
}

// An empty file yields the digest of no bytes, not "". A read of 0 bytes means either the end or
// an error, so ferror() decides, and it must be asked before the file is closed.
std::string Md5::fileHex(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "";
    Md5 md5;
    char block[64 * 1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        md5.update(block, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "" : toHex(md5.finish());
}
