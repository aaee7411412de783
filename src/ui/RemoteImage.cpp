// Remote pictures of items: taken from the local cache when the cached file's
// MD5 matches the item's, otherwise fetched by a download job, and handed to
// every waiting item in the frame after the job has finished.
//
// Threads: vecDownLoadRes and its records' `finished` flags are shared with
// the download workers and touched only under DownloadResTemplate's lock,
// which is never held while an item or a job is called. vecDownLoadSprite and
// everything else here belong to the user-interface thread.
#include "ui/MySprite.h"
#include "ui/Screen.h"

#include "download/Download.h"
#include "ui/PictureChecksum.h"
#include "utils/MyFileUtils.h"

#include "stage/CallFunc.h"
#include "stage/Director.h"
#include "stage/Fade.h"
#include "stage/Log.h"
#include "stage/Sequence.h"
#include "stage/TextureCache.h"

#include <algorithm>

DownloadResTemplate::List& Screen::vecDownLoadRes = DownloadResTemplate::list();
std::vector<MySprite*> Screen::vecDownLoadSprite;

namespace {

// Seconds a downloaded picture takes to fade in over the placeholder.
constexpr float kFadeInSeconds = 0.5f;

std::string fileNameOf(const std::string& url)
{
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// Why a cache file name cannot be used, or null when it can. The name comes
// from the service: it must stay one plain file inside its cache directory.
const char* unusableName(const std::string& name, const std::string& key)
{
    if (name.empty())
        return "the file name is empty";
    if (name == "." || name == "..")
        return "the file name names a directory";
    // The file helpers read a backslash as a separator.
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return "the file name holds a path separator";
    if (!MyFileUtils::isContainedRelativePath(key))
        return "the path leads out of the cache";
    return nullptr;
}

}  // namespace

void MySprite::getImageFromUrl(const std::string& url, const std::string& directory)
{
    setDownloadUrl(url);
    setDownloadDirectory(directory);
    const std::string name = fileNameOf(url);
    imageKey = directory + "/" + name;
    localImagePath = MyFileUtils::getWritablePath() + imageKey;
    if (const char* reason = unusableName(name, imageKey)) {
        // The placeholder stays; nothing is read, deleted or fetched.
        stage::log("getImageFromUrl: no picture for %s: %s", url.c_str(), reason);
        return;
    }

    if (PictureChecksum::fileMd5(localImagePath) != getMd5()) {
        stage::log("MD5_ERROR::%s", localImagePath.c_str());
        MyFileUtils::deleteFile(localImagePath);
        PictureChecksum::forget(localImagePath);
    }

    if (replaceTexture2D(localImagePath)) {
        isImageReady = true;
    } else {
        isWaitingImage = true;
        if (!Screen::getResDownTemplate(imageKey)) {
            isImageReady = false;
            auto record = std::make_unique<DownloadResTemplate>();
            record->resKey = imageKey;
            record->download = Download::create(url, imageKey);
            record->filePath = localImagePath;
            record->requestedFrame = stage::Director::getInstance().getTotalFrames();
            std::shared_ptr<Download> job = record->download;
            {
                // In the list before the job starts, so a fast finish finds it.
                std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
                Screen::vecDownLoadRes.push_back(std::move(record));
            }
            if (job)
                job->start();
        }
    }

    if (std::find(Screen::vecDownLoadSprite.begin(), Screen::vecDownLoadSprite.end(), this) ==
        Screen::vecDownLoadSprite.end())
        Screen::vecDownLoadSprite.push_back(this);
}

void MySprite::downloadEnd(std::string path)
{
    setDownloadFilePath(std::move(path));
    showDownLoad();
}

void MySprite::showDownLoad()
{
    isImageReady = true;
    if (!replaceTexture2D(getDownloadFilePath())) {
        stage::log("showDownLoad: %s cannot be shown; the placeholder stays", getDownloadFilePath().c_str());
        pictureFailed();
    }
    if (wantsDefaultFocus)
        setTheDefaultFocus();
}

void MySprite::pictureFailed() { isWaitingImage = false; }

bool MySprite::replaceTexture2D(const std::string& path)
{
    // Only the picture's size is needed now: a file decoded already comes
    // at once, a large one found on disk may arrive with a later frame.
    stage::RefPtr<stage::Texture> texture =
        stage::TextureCache::getInstance().addImage(path, stage::TextureCache::Pixels::MayComeLater);
    if (!texture)
        return false;

    if (addMode == ADD_MODE_TEXTURE_ONLY) {
        setTexture(texture.get());
        setOpacity(255);
    } else {
        const stage::Size size = texture->getContentSize();
        setContentSize(size);
        changeRect(stage::Rect(0, 0, size.width, size.height));
        stopAllActions();
        const float factor = isSelect() ? selectedScale : 1.0f;
        setScale(initScaleX * factor, initScaleY * factor);
        setTexture(texture.get());
        setTextureRect(stage::Rect(0, 0, size.width, size.height));
        setOpacity(255);
    }

    if (isWaitingImage) {
        setOpacity(0);
        stage::RefPtr<stage::CallFunc> arrived = stage::CallFunc::create([this] { isWaitingImage = false; });
        runAction(stage::Sequence::create({stage::Fade::in(kFadeInSeconds), arrived}));
    }
    return true;
}

DownloadResTemplate* Screen::getResDownTemplate(const std::string& key)
{
    std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
    for (const auto& record : vecDownLoadRes) {
        if (record->resKey == key)
            return record.get();
    }
    return nullptr;
}

void Screen::updateDownLoad()
{
    const uint64_t frame = stage::Director::getInstance().getTotalFrames();
    // Index walk: an item's hand-over may ask for another picture.
    for (size_t i = 0; i < vecDownLoadSprite.size();) {
        MySprite* sprite = vecDownLoadSprite[i];
        if (sprite->isImageReady) {
            vecDownLoadSprite.erase(vecDownLoadSprite.begin() + long(i));
            continue;
        }
        std::string path;
        {
            std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
            for (const auto& record : vecDownLoadRes) {
                if (record->resKey == sprite->imageKey) {
                    if (record->finished && record->requestedFrame < frame) {
                        record->isUsed = true;
                        path = record->filePath;
                    }
                    break;
                }
            }
        }
        // Every item waiting for the file gets it in this frame; each leaves
        // the list on the next one.
        if (!path.empty())
            sprite->downloadEnd(path);
        ++i;
    }

    // Consumed records are destroyed outside the lock: the last reference to
    // a finished job may go with them.
    DownloadResTemplate::List consumed;
    {
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        for (size_t i = 0; i < vecDownLoadRes.size();) {
            if (vecDownLoadRes[i]->finished && vecDownLoadRes[i]->isUsed) {
                consumed.push_back(std::move(vecDownLoadRes[i]));
                vecDownLoadRes.erase(vecDownLoadRes.begin() + long(i));
                continue;
            }
            ++i;
        }
    }
}

void Screen::clearDownLoadSprite(MySprite* sprite)
{
    if (!sprite) {
        vecDownLoadSprite.clear();
        return;
    }
    auto it = std::find(vecDownLoadSprite.begin(), vecDownLoadSprite.end(), sprite);
    if (it != vecDownLoadSprite.end())
        vecDownLoadSprite.erase(it);
}
