// What the diamond and membership record screens share around their month
// lists: the title, the back hint and the panel above the list, and how an
// answer's "MonthList" is read. User-interface thread only.
#pragma once

#include "app/TextId.h"

#include "stage/Geometry.h"

#include <json/value.h>

#include <string>

class BaseScreen;
class RecordList;
class Screen;

class RecordFrame {
public:
    // The colour of the amounts and membership kinds on the cards.
    static const stage::Color4B kAmountColour;
    // A caption longer than this many characters is cut, so it ends before
    // the amount on the right of its card.
    static constexpr int kCaptionCharacters = 36;

    // The title and back hint, the panel, and the record list under the
    // title, on `screen`; null when the list cannot be made.
    static RecordList* add(BaseScreen* screen, TextId title);

    // The "MonthList" of an answer (an empty list when the answer has none).
    // False when there is nothing to lay out: a failed request (the
    // network-error dialog is up), a refusal (its toast shown), and an answer
    // that cannot be read (no envelope, "Data" that is not JSON, a
    // "MonthList" that is no list), which is a failed request for the user:
    // the network-error dialog opens, whose reload asks again.
    static bool readMonths(Screen* screen, const std::string& data, Json::Value& months);

    // A record caption as shown: cut with "..." past kCaptionCharacters.
    static std::string caption(const std::string& text);
};
