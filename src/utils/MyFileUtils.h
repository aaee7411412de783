// Directories and files below the application's writable directory, for the
// downloader and the picture caches. Stateless; used on the user-interface
// thread (the code that creates download jobs).
#pragma once

#include <string>

class MyFileUtils {
public:
    // Ends in "/".
    static std::string getWritablePath();
    // Creates one directory; true when it was created or already existed.
    static bool mkDir(const std::string& path);
    // Creates every directory along relativePath below the writable directory,
    // the last component included.
    static bool mkDirM(const std::string& relativePath);
    // Creates (or empties) the file at relativePath below the writable
    // directory, with its directories; backslashes count as slashes. The first
    // argument is not used.
    static bool openOrCreateFile_(const char* absolutePath, const std::string& relativePath);
    // Removes the file at an absolute path when it exists; nothing otherwise.
    static void deleteFile(const std::string& path);

    // True when the relative path stays below the directory it is joined to:
    // no ".." component (after turning backslashes into slashes).
    static bool isContainedRelativePath(const std::string& relativePath);
};
