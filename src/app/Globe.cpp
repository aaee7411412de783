// Globe's global values and its number and text utilities. The animations are
// in GlobeActions.cpp and the host commands in GlobeHost.cpp.
#include "app/Globe.h"

#include "net/NetHander.h"
#include "utils/Utf8.h"

#include <climits>

// Defines the values the program shares through Globe and the helpers that convert numbers and
// text. Both text-to-number conversions go through one saturating parser and differ only in the
// limits they pass. The code-point helpers decode UTF-8 first and work on whole characters, so
// they never cut one in the middle of its bytes. The strings here are built during static
// initialisation, so another source file's static initialisers must not rely on them.
std::string Globe::FONTNAME = "fonts/SourceHanSansCN-Regular.ttf";
std::string Globe::gameIconSavePath = "gameIcon";
std::string Globe::gameShowSavePath = "gameShow";
std::string Globe::huodongSavaPath = "huodong";
std::string Globe::gameApkSavePath = "apkFile";
std::string Globe::homePageSavaPath = "homePage";
std::string Globe::choicenessLayerSavePath = "choicenessLayer";
std::string Globe::subjectLayerSavePath = "recommendedLayer";
std::string Globe::gameLayerSavePath = "gameLayer";
std::string Globe::gameDetailsScreenSavePath = "gameDetailsScreen";
std::string Globe::commonBgSavePath = "commonBg";
std::string Globe::strategyDetailsScreenSavePath = "strategyDetailsScreen";
std::string Globe::subjectDetailsScreenSavePath = "subjectDetailsScreen";
std::string Globe::prefIconSavePath = "prefIcon";
std::string Globe::loadingBgSavePath = "loadingBg";
std::string Globe::propListSavePath = "propListSavePath";
Globe::Config Globe::s_config;
bool Globe::isTouchVersion = false;
bool Globe::s_isTouristFirstLogin = false;
bool Globe::s_isPhoneNunFirstLogin = false;

namespace {

// Compares directly instead of calling std::isspace, whose behaviour is undefined for a negative
// char, such as a UTF-8 byte where char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading decimal number of a text. Values beyond the range of the result
// saturate at its limits, as strtol does, instead of overflowing.
long long leadingNumber(const std::string& text, long long minimum, long long maximum)
{
    // Parsing stops at the first character that is not a digit: " 12ab" gives 12, while empty
    // text, "abc" or a lone sign gives 0.
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Negative numbers are built downwards from zero, since the minimum has no positive
        // counterpart in its type. The limit is tested before multiplying: with INT_MAX, 214748364
        // followed by 7 passes, but followed by 8 it exceeds (2147483647 - 8) / 10 = 214748363 and
        // returns the maximum.
        if (negative) {
            if (value < (minimum + digit) / 10)
                return minimum;
            value = value * 10 - digit;
        } else {
            if (value > (maximum - digit) / 10)
                return maximum;
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

std::string Globe::intToString(int value)
{
    return std::to_string(value);
}

int Globe::stringToInt(const std::string& text)
{
    return static_cast<int>(leadingNumber(text, INT_MIN, INT_MAX));
}

long Globe::stringToLong(const std::string& text)
{
    return static_cast<long>(leadingNumber(text, LONG_MIN, LONG_MAX));
}

float Globe::abs(float x)
{
    return x >= 0 ? x : -x;
}

bool Globe::isTourist()
{
    return NetHander::userId == NetHander::factUserId;
}

// True when b lies within a; shared edges count, so equal rectangles contain each other.
bool Globe::isContainsRect(const stage::Rect& a, const stage::Rect& b)
{
    return a.getMinX() <= b.getMinX() && a.getMaxX() >= b.getMaxX() && a.getMinY() <= b.getMinY() &&
           a.getMaxY() >= b.getMaxY();
}

// Expects a value from 0 to 15; 14 gives 'E'.
unsigned char Globe::ToHex(unsigned char value)
{
    return value < 10 ? static_cast<unsigned char>('0' + value) : static_cast<unsigned char>('A' + value - 10);
}

std::string Globe::UrlEncode(const std::string& text)
{
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else if (byte == ' ') {
            encoded.push_back('+');
        } else {
            // Works byte by byte, so a multi-byte character becomes several escapes: the bytes C3
            // A9 give "%C3%A9".
            encoded.push_back('%');
            encoded.push_back(static_cast<char>(ToHex(byte >> 4)));
            encoded.push_back(static_cast<char>(ToHex(byte & 0x0F)));
        }
    }
    return encoded;
}

bool Globe::toUtf32(const std::string& text, std::u32string& out)
{
    if (Utf8::decode(text, out))
        return true;
    out.clear();
    return false;
}

// Counts code points, not bytes; 0 means either empty or undecodable text.
int Globe::getUtf32StringLength(const std::string& text)
{
    std::u32string codePoints;
    if (!Utf8::decode(text, codePoints))
        return 0;
    return static_cast<int>(codePoints.size());
}

bool Globe::substrUtf32String(std::string& text, int n)
{
    std::u32string codePoints;
    if (!Utf8::decode(text, codePoints))
        return false;
    // Text of up to n code points stays as it is, and false tells the caller nothing was cut.
    if (n < 0 || codePoints.size() <= static_cast<size_t>(n))
        return false;
    // Keeps n - 1 code points before the dots: "abcdefgh" with n = 5 becomes "abcd...". The zero
    // case keeps n - 1 from wrapping to a huge size.
    codePoints.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    std::string shortened;
    if (!Utf8::encode(codePoints, shortened))
        return false;
    text = shortened + "...";
    return true;
}
