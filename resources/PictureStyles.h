// Drawing of one pack picture from its line in the list: the looks (panels,
// buttons with centred captions, frames that are clear in the middle, ...)
// and the tones (ordinary, highlighted, unavailable, badge metals).
#pragma once

#include "PictureList.h"

#include "stage/Image.h"

namespace picturepack {

// Draws `desc` into a new picture of its size. A JPEG picture has no alpha, so
// looks drawn for one fill every pixel.
stage::Image drawPicture(const PictureDescription& desc);

}  // namespace picturepack
