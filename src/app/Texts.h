// The fixed texts of the screens, held in GBK. The list lives in
// texts/FixedTexts.txt (UTF-8) and is converted at build time; show a text with
// Texts::display(TextId::PleaseLogin) right before display.
#pragma once

#include "app/TextId.h"

#include <cstddef>
#include <string>

class Texts {
public:
    // The GBK bytes of a fixed text; "" for an id outside the table.
    static std::string gbk(TextId id);
    // The text converted for display (StringUtil::GBKToUTF of its GBK bytes).
    static std::string display(TextId id);
    // The text's name in the list ("PleaseLogin"); "" for an id outside the table.
    static const char* name(TextId id);
    static constexpr int count() { return static_cast<int>(TextId::Count); }

    struct Entry {
        const char* name;
        const unsigned char* bytes;
        size_t length;
    };

private:
    static const Entry s_entries[static_cast<int>(TextId::Count)];
};
