// A picture of two colours (a QR code) written as a 1-bit palette PNG:
// an eighth of the rows to compress that a full-colour picture has, so the
// host's answer to a request for a code comes within a frame's share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// `dark` holds width x height flags, row by row: true for a dark (opaque
// black) pixel, false for one of `background` (0xAARRGGBB, straight alpha).
// False when the file cannot be written; nothing is left at `path` then.
bool writeTwoColourPng(const std::string& path, int width, int height, const std::vector<bool>& dark,
                       uint32_t background);

}  // namespace host
