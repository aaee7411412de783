// nimbarra-picture-pack LIST OUTPUT_DIR
//
// Draws every picture of the list into OUTPUT_DIR/<name> (PNG or JPEG by the
// name's extension). The build runs it whenever the list or this program
// changes; nothing here reads anything but the list and the fonts.
#include "PictureList.h"
#include "PictureStyles.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIST OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::vector<picturepack::PictureDescription> pictures;
    std::string error;
    if (!picturepack::readPictureList(argv[1], pictures, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    stage::setLogToStderr(true);
    stage::FileUtils& files = stage::FileUtils::getInstance();
    std::string root = argv[2];
    if (!root.empty() && root.back() != '/')
        root += '/';
    int failures = 0;
    for (const picturepack::PictureDescription& desc : pictures) {
        std::string path = root + desc.name;
        std::string directory = path.substr(0, path.rfind('/'));
        if (!files.isDirectoryExist(directory) && !files.createDirectory(directory)) {
            std::fprintf(stderr, "cannot create %s\n", directory.c_str());
            ++failures;
            continue;
        }
        stage::Image picture = picturepack::drawPicture(desc);
        bool written = picturepack::isJpegName(desc.name) ? picture.saveJpeg(path, 92) : picture.savePng(path);
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    if (failures) {
        std::fprintf(stderr, "%d of %zu pictures failed\n", failures, pictures.size());
        return 1;
    }
    std::printf("%zu pictures drawn into %s\n", pictures.size(), root.c_str());
    return 0;
}
