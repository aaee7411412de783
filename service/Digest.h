// Hashes and random values of the service: MD5 for request signatures and
// picture checksums, SHA-256 for secrets at rest, and unpredictable tokens.
#pragma once

#include <string>

namespace nimbarra::service {

// 32 lower-case hexadecimal digits (RFC 1321).
std::string md5Hex(const std::string& data);
// 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& data);
// 2 * bytes hexadecimal digits from the system's secure generator.
std::string randomHex(size_t bytes);
// A string of `count` decimal digits from the secure generator, uniform per digit.
std::string randomDigits(size_t count);
// Compares without an early exit, so timing does not tell how much matched.
bool constantTimeEquals(const std::string& a, const std::string& b);

}  // namespace nimbarra::service
