// A video as the service describes it, with its poster picture when it has one.
#pragma once

#include "net/ImageObject.h"
#include "stage/Ref.h"

#include <string>

class VideoObject : public stage::Ref {
public:
    int type = 0;
    int videoId = 0;
    int width = 0;
    int height = 0;
    std::string name;
    std::string url;  // the stream or file to play
    stage::RefPtr<ImageObject> image;  // null when "Image" is missing or not a picture
};
