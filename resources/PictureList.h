// The list of pictures in the pack (pictures.tsv): what the generator draws and
// what the pack's tests hold the pictures to. Parsing never trusts the file: a
// malformed line is reported with its number and the list is refused.
#pragma once

#include <string>
#include <vector>

namespace picturepack {

struct Insets {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PictureDescription {
    std::string name;     // below the pack's "screens" folder
    int width = 0;
    int height = 0;
    std::string look;
    std::string tone;
    std::string caption;  // "" for none; line breaks decoded
    bool hasInsets = false;
    Insets insets;
    std::string art;      // an icon or illustration drawn into it; "" for none
    int line = 0;         // in the list file, for messages
};

const std::vector<std::string>& knownLooks();
const std::vector<std::string>& knownTones();
// The art names are those PictureIcons draws.

// False with a message naming the line when the text is not a valid list.
bool parsePictureList(const std::string& text, std::vector<PictureDescription>& pictures, std::string& error);
bool readPictureList(const std::string& path, std::vector<PictureDescription>& pictures, std::string& error);

// A name the pack may hold: relative, no "." or ".." segments, no empty
// segments, ending in .png or .jpg.
bool isAcceptableName(const std::string& name);
bool isJpegName(const std::string& name);

}  // namespace picturepack
