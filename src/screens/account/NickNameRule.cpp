/*
 * Checks a nickname in steps and names the first problem found, which toast turns into the text to
 * show. Blanks around the name count neither as content nor towards its length.
 */
#include "screens/account/NickNameRule.h"

#include "app/Globe.h"
#include "app/Texts.h"

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string withoutSurroundingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // A first non-blank exists here, so a last one does too: " ab " gives 1 and 2, hence "ab".
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

NickNameRule::Problem NickNameRule::check(const std::string& nickName)
{
    const std::string name = withoutSurroundingBlanks(nickName);
    if (name.empty())
        return Problem::Empty;
    std::u32string characters;
    if (!Globe::toUtf32(name, characters))
        return Problem::Unsupported;
    for (char32_t c : characters) {
        if (isControl(c))
            return Problem::Unsupported;
    }
    // Counted in code points, so eight characters of three bytes each pass. A name both too long
    // and holding a control character has already been reported as Unsupported.
    if (characters.size() > size_t(kMaxCharacters))
        return Problem::TooLong;
    return Problem::None;
}

std::string NickNameRule::toast(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return "";
    case Problem::Empty:
        return Texts::display(TextId::NickNameEmpty);
    case Problem::TooLong:
        return Texts::display(TextId::NickNameMaxLength);
    case Problem::Unsupported:
        return Texts::display(TextId::NickNameUnsupported);
    }
    return "";
}
