// The envelope of every service answer. "Data" carries the payload as JSON
// text, to be parsed a second time by the screen that asked.
#pragma once

#include "stage/Ref.h"

#include <string>

class InterFaceObject : public stage::Ref {
public:
    // -1 until read; a missing "Result" or "Code" reads as 0.
    int result = -1;
    int code = -1;
    std::string description;
    std::string data;

    // "Result" and "Code" both 0.
    bool isSuccess() const { return result == 0 && code == 0; }
};
