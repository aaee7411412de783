// The contact sheet of a run: every screenshot, scaled down and tiled in the
// order it was taken, with its file name underneath, drawn with stage and
// written as one PNG for a person to look over.
#pragma once

#include <string>
#include <vector>

class ContactSheet {
public:
    static constexpr int kColumns = 4;
    static constexpr int kThumbWidth = 480;
    static constexpr int kThumbHeight = 270;
    static constexpr int kCaptionHeight = 44;
    static constexpr int kGap = 16;
    static constexpr int kMargin = 24;

    // `pictures` are full paths; `names` what each tile says. A picture that
    // cannot be read leaves its tile dark with its name still under it.
    static bool write(const std::vector<std::string>& pictures, const std::vector<std::string>& names,
                      const std::string& path, std::string& error);
    // The sheet's pixel size for a number of pictures.
    static void sizeFor(size_t count, int& width, int& height);
};
