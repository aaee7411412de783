// Texts from the service shown as focusable entries of a list (messages, the
// user notice): the list scrolls only as far as the focus moves, so an entry
// taller than the list could never be read whole. A long text is cut into
// pieces of at most a given number of lines, each an entry of its own, and
// nothing of it is lost; blank texts make no entry at all.
//
// User-interface thread only (it lays the text out with a label).
#pragma once

#include <string>
#include <vector>

class TextPieces {
public:
    // How the entries lay their text out.
    struct Box {
        std::string font;
        float fontSize = 0;
        float width = 0;
        float lineHeight = 0;
    };

    // A text longer than this many characters is cut with "..." first: its
    // layout would stall the user-interface thread.
    static constexpr int kMaxCharacters = 4096;

    // The pieces of `text`, in order, each laid out in `box` in at most
    // `maxLines` lines; none for a blank text. Pieces end at a space, a line
    // feed or a punctuation mark near where the lines run out, when there is
    // one; their ends are trimmed of white space.
    static std::vector<std::string> split(const std::string& text, const Box& box, int maxLines);

    // Whether `text` holds nothing but white space (full-width space included).
    static bool isBlank(const std::string& text);
    // `text` without white space at either end.
    static std::string trim(const std::string& text);
    // The lines of a text (line feeds, with a carriage return before one
    // dropped), trimmed, blank ones left out.
    static std::vector<std::string> lines(const std::string& text);
};
