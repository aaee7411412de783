/*
 * Turns hashes and random bytes into printable text and compares strings without stopping at the
 * first difference. Both hash functions go through digestHex and both random ones through
 * fillRandom, which throws when OpenSSL delivers no random bytes.
 */
#include "Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace nimbarra::service {

namespace {

// Two digits per byte, high half first: 0x3c becomes "3c".
std::string hexOf(const unsigned char* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

// An empty result means OpenSSL failed; the hash of empty data still has its full length.
std::string digestHex(const std::string& data, const EVP_MD* type)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, type, nullptr) != 1)
        return {};
    return hexOf(out, length);
}

void fillRandom(unsigned char* buffer, size_t length)
{
    // Without entropy no token may be handed out; this is not a recoverable state.
    if (RAND_bytes(buffer, static_cast<int>(length)) != 1)
        throw std::runtime_error("no secure random source");
}

}  // namespace

std::string md5Hex(const std::string& data) { return digestHex(data, EVP_md5()); }

std::string sha256Hex(const std::string& data) { return digestHex(data, EVP_sha256()); }

std::string randomHex(size_t bytes)
{
    std::string buffer(bytes, '\0');
    fillRandom(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    return hexOf(reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size());
}

// Draws one byte per attempt: 137 gives '7', while 250 to 255 are dropped and drawn again.
std::string randomDigits(size_t count)
{
    std::string out;
    while (out.size() < count) {
        unsigned char byte = 0;
        fillRandom(&byte, 1);
        // 250 is the largest multiple of 10 below 256: rejecting the rest keeps digits uniform.
        if (byte < 250)
            out += static_cast<char>('0' + byte % 10);
    }
    return out;
}

bool constantTimeEquals(const std::string& a, const std::string& b)
{
    // Unequal lengths set a bit that the loop can only keep, since |= never clears one; so "ab"
    // and "abc" differ although their shared part matches.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace nimbarra::service
