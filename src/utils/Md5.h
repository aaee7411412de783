// MD5 message digest (RFC 1321), for request signatures and picture-cache
// checks. Not for anything that needs a secure hash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Md5 {
public:
    Md5();

    // Feeds more bytes; may be called any number of times before finish().
    void update(const void* data, size_t length);
    void update(const std::string& data) { update(data.data(), data.size()); }
    // The 16-byte digest. The object is spent afterwards; reset() to reuse it.
    std::array<uint8_t, 16> finish();
    void reset();

    // 32 lowercase hexadecimal digits.
    static std::string toHex(const std::array<uint8_t, 16>& digest);
    static std::string hex(const std::string& data);
    // Digest of a whole file, read in blocks; "" when it cannot be opened or read.
    static std::string fileHex(const std::string& path);

private:
    void transform(const uint8_t block[64]);

    std::array<uint32_t, 4> m_state;
    uint64_t m_length = 0;  // bytes fed so far
    std::array<uint8_t, 64> m_buffer;
    size_t m_buffered = 0;
};
