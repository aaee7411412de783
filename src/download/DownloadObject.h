// What an object that waits for a downloaded file carries: where the file
// comes from, the cache directory it goes to, and where it landed. The
// picture item (MySprite) is one; it overrides downloadEnd.
//
// The members are prefixed with "download" because the picture item also
// carries a record (BaseInfo) with a url of its own.
#pragma once

#include <string>

class DownloadObject {
public:
    DownloadObject() = default;
    virtual ~DownloadObject() = default;

    // The file is complete at `path`; called on the user-interface thread by
    // the per-frame hand-over. Does nothing here.
    virtual void downloadEnd(std::string path);

    const std::string& getDownloadUrl() const { return downloadUrl; }
    void setDownloadUrl(std::string value) { downloadUrl = std::move(value); }
    const std::string& getDownloadDirectory() const { return downloadDirectory; }
    void setDownloadDirectory(std::string value) { downloadDirectory = std::move(value); }
    const std::string& getDownloadFilePath() const { return downloadFilePath; }
    void setDownloadFilePath(std::string value) { downloadFilePath = std::move(value); }

protected:
    std::string downloadUrl;
    std::string downloadDirectory;
    std::string downloadFilePath;
};
