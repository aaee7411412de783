// Script lines that type a text on the on-screen keyboard's letter layout
// with the remote, as a user would: the focus walks the letter block key by
// key, digits come from the remote's number keys, and Back closes the
// keyboard, which hands the text to its field.
//
// The letter block is a grid of seven columns (a to g, h to n, o to u, v to z
// and the two cursor keys) with "down", "delete" and the two-row "done" in an
// eighth column on its right. The keyboard opens with the focus on "done";
// up from there is "delete", and left from "delete" is "n" (row 1, column 6),
// where every walk starts. Header-only: the tour and the scenario tests share it.
#pragma once

#include <string>

namespace Tour {

// From the keyboard just opened (focus on "done"): deletes `erase`
// characters before the cursor, types `text` (lower-case letters and
// digits), and, unless told otherwise, closes the keyboard with Back.
enum class AfterTyping { Close, StayOpen };
inline std::string typeOnLetterKeyboard(const std::string& text, int erase = 0,
                                        AfterTyping after = AfterTyping::Close)
{
    std::string lines = "key up\n";
    for (int i = 0; i < erase; ++i)
        lines += "key ok\n";
    lines += "key left\n";
    int row = 1;
    int column = 6;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            lines += std::string("key ") + c + "\n";
            continue;
        }
        if (c < 'a' || c > 'z')
            continue;
        const int index = c - 'a';
        const int targetRow = index / 7;
        const int targetColumn = index % 7;
        for (; row < targetRow; ++row)
            lines += "key down\n";
        for (; row > targetRow; --row)
            lines += "key up\n";
        for (; column < targetColumn; ++column)
            lines += "key right\n";
        for (; column > targetColumn; --column)
            lines += "key left\n";
        lines += "key ok\n";
    }
    return after == AfterTyping::Close ? lines + "key back\nwait 0.5\n" : lines;
}

}  // namespace Tour
