/*
 * Checks Md5 in three ways: against the fixed digests of RFC 1321, against the system's md5sum for
 * random data, and against itself when the same bytes arrive in pieces. The md5sum test writes
 * each block to a temporary file, so one expected value serves both the in-memory and the file
 * digest. The last two tests separate a file that cannot be read, which gives "", from an empty
 * file, which has a real digest.
 */
#include "utils/Md5.h"
#include "utils/Md5sumOracle.h"
#include "utils/TempDirectory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <array>
#include <fstream>
#include <random>

namespace {

struct DigestCase {
    const char* name;
    std::string input;
    const char* digest;
};

void PrintTo(const DigestCase& c, std::ostream* os)
{
    *os << c.name;
}

// The test suite of RFC 1321, appendix A.5.
const DigestCase kRfc1321Suite[] = {
    {"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"OneLetter", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"AlphaNumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"EightyDigits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Rfc1321Suite : public testing::TestWithParam<DigestCase> {};

TEST_P(Rfc1321Suite, DigestMatchesTheRfc)
{
    EXPECT_EQ(Md5::hex(GetParam().input), GetParam().digest);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Md5, Rfc1321Suite, testing::ValuesIn(kRfc1321Suite),
                         [](const testing::TestParamInfo<DigestCase>& info) { return info.param.name; });

// Lengths around the padding boundaries (55, 56, 63, 64 bytes) are where a
// wrong length field or a missed extra block shows; md5sum is the oracle.
TEST(Md5, BlockBoundaryLengthsAgreeWithMd5sum)
{
    TempDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1321);
    // Padding adds one byte and an 8-byte length: 55 + 9 = 64 fills one block exactly, while 56
    // needs a second. 119 and 120 are the same pair one block later.
    for (size_t length : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 70000u}) {
        std::string data(length, '\0');
        for (char& c : data)
            c = static_cast<char>(random() & 0xff);
        std::string path = dir.path() + "block" + std::to_string(length);
        // The temporary stream closes at the end of this statement, so the data is on file before
        // md5sum reads it.
        std::ofstream(path, std::ios::binary) << data;
        SCOPED_TRACE(length);
        std::string expected = md5sumOfFile(path);
        // The oracle returns "" when md5sum cannot be run; the test stops here instead of blaming
        // Md5.
        ASSERT_EQ(expected.size(), 32u);
        EXPECT_EQ(Md5::hex(data), expected);
        EXPECT_EQ(Md5::fileHex(path), expected);
    }
}

TEST(Md5, PiecewiseUpdatesGiveTheSameDigestAsOneCall)
{
    std::string data(300, 'x');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Md5 pieces;
    size_t offset = 0;
    // The running total goes 1, 63, 64, 128, 228, 300: a block filled byte by byte, a whole block
    // at once, then pieces that straddle block ends.
    for (size_t step : {1u, 62u, 1u, 64u, 100u, 72u}) {
        pieces.update(data.data() + offset, step);
        offset += step;
    }
    ASSERT_EQ(offset, data.size());
    EXPECT_EQ(Md5::toHex(pieces.finish()), Md5::hex(data));

    // After finish() the object is used again, and reset() must leave nothing of the 300 bytes
    // behind.
    pieces.reset();
    pieces.update("abc");
    EXPECT_EQ(Md5::toHex(pieces.finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, FileThatCannotBeReadHasNoDigest)
{
    TempDirectory dir;
    EXPECT_EQ(Md5::fileHex(dir.path() + "missing.png"), "");
    EXPECT_EQ(Md5::fileHex(dir.path()), "") << "a directory is not a file";
}

TEST(Md5, EmptyFileHasTheDigestOfNothing)
{
    TempDirectory dir;
    std::string path = dir.path() + "empty";
    std::ofstream(path).close();
    EXPECT_EQ(Md5::fileHex(path), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
