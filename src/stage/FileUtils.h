// Resource search paths, the writable directory and file queries.
// The search paths and the writable path belong to the user-interface thread.
// The queries that take a path may be called from download workers too, with
// a full path: a relative name is looked up in the search paths.
#pragma once

#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Relative names are looked up in each search path in order, then as given.
    // A path that is already in the list keeps its place.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // The full path of an existing file, or "" when none is found.
    std::string fullPathForFilename(const std::string& name) const;

    // Ends with "/". Created on first use when missing. By default
    // $NIMBARRA_WRITABLE_DIR, else $XDG_DATA_HOME/nimbarra, else
    // ~/.local/share/nimbarra; setWritablePath overrides ("" returns to the default).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with missing parents
    bool removeFile(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;  // recursively
    bool renameFile(const std::string& from, const std::string& to) const;
    long getFileSize(const std::string& path) const;  // -1 when missing
    // Whole file; empty when missing.
    std::string getStringFromFile(const std::string& path) const;
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    // The file at `path` as given (no search paths), of at most `maxBytes`:
    // false with `error` saying why ("is a directory", "is larger than N
    // bytes", the system's reason) otherwise. Pipes and devices are read too,
    // up to the bound, so an endless one costs no more than `maxBytes`.
    bool readFileUpTo(const std::string& path, size_t maxBytes, std::string& data, std::string& error) const;

private:
    FileUtils();
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace stage
