// Where the built picture pack is, and how a program finds pictures in it.
// Link the nimbarra_resources target to use this header.
#pragma once

#include "stage/FileUtils.h"

#include <string>

namespace picturepack {

// The pack's root; its pictures lie below root + "/screens".
inline std::string resourceRoot() { return NIMBARRA_RESOURCE_DIR; }

// Names such as "public/foucs.png" resolve through root/screens, names given
// with their prefix ("screens/public/a028_agree.png") through root itself.
inline void addPicturePackSearchPaths(const std::string& root = resourceRoot())
{
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.addSearchPath(root + "/screens");
    files.addSearchPath(root);
}

}  // namespace picturepack
