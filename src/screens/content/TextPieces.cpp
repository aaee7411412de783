/*
 * Trims white space off texts and cuts long ones into pieces that fit a given number of lines.
 * split measures with a single label: it tries the whole rest first, then searches for the longest
 * beginning that fits, moves the cut back to a good break and goes on behind it. Cuts are counted
 * in characters and turned into byte offsets through one table, so no multi-byte character is
 * torn. That table needs valid UTF-8, which is why split sanitizes the text first.
 */
#include "screens/content/TextPieces.h"

#include "app/Globe.h"
#include "utils/StringUtil.h"

#include "stage/Label.h"

#include <algorithm>

namespace {

// How far back from where the lines run out a piece looks for a better end.
constexpr size_t kBreakLookBack = 16;

const char* const kFullWidthSpace = "\xE3\x80\x80";

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The byte offset of every character of a valid UTF-8 text, and its end.
std::vector<size_t> characterStarts(const std::string& text)
{
    // The letter "a" followed by a full-width space gives 0, 1, 4; the closing entry makes the
    // length of the last character a plain difference too.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i])))
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

bool isSpaceAt(const std::string& text, size_t at, size_t& length)
{
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        length = 1;
        return true;
    }
    if (text.compare(at, 3, kFullWidthSpace) == 0) {
        length = 3;
        return true;
    }
    return false;
}

// A character after which a line may well end: white space, or a
// punctuation mark of either width.
bool endsWell(const std::string& character)
{
    static const char* const marks[] = {" ", "\t", "\n", ",", ".", ";", ":", "!", "?", ")", "-", "/",
                                        "\xEF\xBC\x8C", "\xE3\x80\x82", "\xEF\xBC\x9B", "\xEF\xBC\x9A",
                                        "\xEF\xBC\x81", "\xEF\xBC\x9F", "\xE3\x80\x81", "\xEF\xBC\x89",
                                        "\xE2\x80\x9D", "\xE3\x80\x8D", kFullWidthSpace};
    return std::any_of(std::begin(marks), std::end(marks), [&](const char* mark) { return character == mark; });
}

}  // namespace

bool TextPieces::isBlank(const std::string& text) { return trim(text).empty(); }

std::string TextPieces::trim(const std::string& text)
{
    size_t begin = 0;
    size_t length = 0;
    while (begin < text.size() && isSpaceAt(text, begin, length))
        begin += length;
    size_t end = text.size();
    while (end > begin) {
        // Going backwards, end - 1 is the last byte of a full-width space and not its start, so
        // that one is compared from three bytes back.
        if (isSpaceAt(text, end - 1, length) && length == 1) {
            end -= 1;
        } else if (end - begin >= 3 && text.compare(end - 3, 3, kFullWidthSpace) == 0) {
            end -= 3;
        } else {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> TextPieces::lines(const std::string& text)
{
    std::vector<std::string> parts;
    StringUtil::Split(parts, text, '\n');
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        std::string line = trim(part);
        if (!line.empty())
            kept.push_back(std::move(line));
    }
    return kept;
}

std::vector<std::string> TextPieces::split(const std::string& text, const Box& box, int maxLines)
{
    std::vector<std::string> pieces;
    std::string clean = trim(stage::Label::sanitizeUtf8(text));
    if (clean.empty())
        return pieces;
    Globe::substrUtf32String(clean, kMaxCharacters);
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF("", box.font, box.fontSize, stage::Size(box.width, 0));
    // Without a label nothing can be measured, and with no lines allowed nothing would fit, so the
    // text stays one piece.
    if (!label || maxLines < 1) {
        pieces.push_back(clean);
        return pieces;
    }
    if (box.lineHeight > 0)
        label->setLineHeight(box.lineHeight);
    auto fits = [&](size_t fromByte, size_t toByte) {
        label->setString(clean.substr(fromByte, toByte - fromByte));
        return label->getStringNumLines() <= maxLines;
    };

    const std::vector<size_t> starts = characterStarts(clean);
    const size_t count = starts.size() - 1;
    size_t from = 0;
    while (from < count) {
        if (fits(starts[from], clean.size())) {
            pieces.push_back(clean.substr(starts[from]));
            break;
        }
        // The most characters that still fit: at least one, fewer than all.
        size_t low = from + 1;
        // When a single character is left and does not fit, high is below low: the search is
        // skipped and that character becomes a piece.
        size_t high = count - 1;
        while (low < high) {
            // Rounded up so that the range shrinks each time: with low 4 and high 5 the middle is
            // 5, while rounding down would give 4 and, if that fits, loop forever.
            const size_t middle = low + (high - low + 1) / 2;
            if (fits(starts[from], starts[middle]))
                low = middle;
            else
                high = middle - 1;
        }
        size_t cut = low;
        // Checks at most 16 characters: with from at 0 and the cut at 40, k runs from 40 down to
        // 25. Without a good break the cut stays at 40, even inside a word.
        for (size_t k = cut; k > from + 1 && cut - k < kBreakLookBack; --k) {
            if (endsWell(clean.substr(starts[k - 1], starts[k] - starts[k - 1]))) {
                cut = k;
                break;
            }
        }
        std::string piece = trim(clean.substr(starts[from], starts[cut] - starts[from]));
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        // cut is at least from + 1, so each round advances. Skipping white space here keeps the
        // next piece from spending lines on blanks that trim would drop.
        from = cut;
        size_t length = 0;
        while (from < count && isSpaceAt(clean, starts[from], length))
            ++from;
    }
    return pieces;
}
