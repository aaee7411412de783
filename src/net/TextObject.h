// A text block as the service describes it.
#pragma once

#include "stage/Ref.h"

#include <string>

class TextObject : public stage::Ref {
public:
    int type = 0;
    int textId = 0;
    std::string name;
    std::string text;
};
