#include "download/DownloadObject.h"

void DownloadObject::downloadEnd(std::string /*path*/) {}
