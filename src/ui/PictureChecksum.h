// The MD5 of cached picture files, remembered by path and file identity (size
// and modification time to the nanosecond): showing a cached picture must not
// read the whole file again every time an item asks for it. A file that is
// rewritten, replaced or removed no longer matches its entry and is read again.
//
// User-interface thread only (the code that asks for pictures).
#pragma once

#include <string>

class PictureChecksum {
public:
    // 32 lower-case hexadecimal digits; "" when the file cannot be read.
    static std::string fileMd5(const std::string& path);
    static void forget(const std::string& path);
    static void clear();
    static size_t size();
};
