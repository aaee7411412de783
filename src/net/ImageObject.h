// A picture as the service describes it. The cache file is named after
// imageId; md5 (32 lowercase hex digits, or "") checks the cached copy.
#pragma once

#include "stage/Ref.h"

#include <string>

class ImageObject : public stage::Ref {
public:
    int type = 0;
    int imageId = 0;
    int width = 0;   // display size
    int height = 0;
    std::string name;
    std::string url;
    std::string md5;
};
