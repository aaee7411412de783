// Turns service answers into the envelope and the media records. A text that
// is not JSON, is empty (null, {} or []) or is not an object gives no record;
// a member of the wrong type reads as if it were absent. Nothing here throws.
#pragma once

#include "net/ImageObject.h"
#include "net/InterFaceObject.h"
#include "net/TextObject.h"
#include "net/VideoObject.h"
#include "stage/Ref.h"

#include <json/value.h>

#include <string>

class ParseTools {
public:
    // Json::Reader with comments collected; false when the text does not parse.
    static bool parse(const std::string& text, Json::Value& out);

    static stage::RefPtr<InterFaceObject> parseInterFaceObject(const std::string& text);
    static stage::RefPtr<ImageObject> parseImageObject(const std::string& text);
    static stage::RefPtr<VideoObject> parseVideoObject(const std::string& text);
    static stage::RefPtr<TextObject> parseTextObject(const std::string& text);
};
