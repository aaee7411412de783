#include "screens/content/VirtualGamePadScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"
#include "utils/MyFileUtils.h"

#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kCodeZOrder = 10;
constexpr int kLargestPicture = 2048;

}  // namespace

VirtualGamePadScreen::VirtualGamePadScreen() : Screen(VIRTUAL_GAME_PAD_SCREEN) {}

VirtualGamePadScreen::~VirtualGamePadScreen() { clear(); }

std::string VirtualGamePadScreen::pairingAddress(const std::string& controlUrl, const std::string& connection)
{
    if (controlUrl.empty() || connection.empty())
        return "";
    if (controlUrl.find('?') == std::string::npos)
        return controlUrl + "?" + connection;
    // The address has a query of its own: the connection string joins it.
    const char last = controlUrl.back();
    return controlUrl + (last == '?' || last == '&' ? "" : "&") + connection;
}

std::string VirtualGamePadScreen::picturePath()
{
    return MyFileUtils::getWritablePath() + Globe::gameIconSavePath + "/" + kPictureName;
}

bool VirtualGamePadScreen::init()
{
    if (!Screen::init())
        return false;
    addBackSprite();
    if (stage::RefPtr<MySprite> background = MySprite::create("VirtualGamePadScreen/011_img_bg.jpg")) {
        background->setPosition(960, 540);
        addChildNoButton(background.get(), 0);
    }

    const std::string address = pairingAddress(Globe::s_config.tvControlUrl, Globe::getSJCKConnectStr());
    if (address.empty()) {
        stage::log("VirtualGamePadScreen: no phone-control address or connection string; no code shown");
        showHint(Texts::display(TextId::PairingUnavailable));
        return true;
    }
    const std::string file = picturePath();
    // The code of an earlier visit must not stand in for one the host did
    // not make this time. Removed without being opened: what lies there was
    // left by the host and may be a link to another file.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    MyFileUtils::mkDirM(Globe::gameIconSavePath);
    const std::string reply = Globe::getQRCode(Globe::makeQRCodeInfo(address, kCodeSize, kCodeSize, -1, file));
    stage::RefPtr<stage::Sprite> picture = loadPicture(reply, file);
    if (!picture) {
        showHint(Texts::display(TextId::PairingCodeFailed));
        return true;
    }
    picture->setPosition(kCodeX, kCodeY);
    addChild(picture.get(), kCodeZOrder);
    code = picture.get();
    return true;
}

stage::RefPtr<stage::Sprite> VirtualGamePadScreen::loadPicture(const std::string& reply,
                                                               const std::string& asked) const
{
    if (reply.empty()) {
        stage::log("VirtualGamePadScreen: the host made no QR picture");
        return nullptr;
    }
    // The host writes where it was asked to, and may name the file alone.
    if (reply != asked && reply != kPictureName) {
        stage::log("VirtualGamePadScreen: the host named %s, not the picture asked for", reply.c_str());
        return nullptr;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(asked, error))) {
        stage::log("VirtualGamePadScreen: %s is no plain file", asked.c_str());
        return nullptr;
    }
    std::string bytes;
    std::string why;
    if (!stage::FileUtils::getInstance().readFileUpTo(asked, kMaxPictureBytes, bytes, why)) {
        stage::log("VirtualGamePadScreen: %s cannot be read: %s", asked.c_str(), why.c_str());
        return nullptr;
    }
    // Decoded here rather than through the texture cache: the file is
    // rewritten on every visit.
    stage::Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size()) || image.getWidth() > kLargestPicture ||
        image.getHeight() > kLargestPicture) {
        stage::log("VirtualGamePadScreen: %s is no QR picture", asked.c_str());
        return nullptr;
    }
    stage::RefPtr<stage::Texture> texture = stage::Texture::create(image);
    stage::RefPtr<stage::Sprite> picture = texture ? stage::Sprite::createWithTexture(texture.get()) : nullptr;
    if (!picture)
        return nullptr;
    // Shown at the size asked for, whatever size the host drew.
    const float width = float(image.getWidth());
    const float height = float(image.getHeight());
    if (width > 0 && height > 0)
        picture->setScale(std::min(float(kCodeSize) / width, float(kCodeSize) / height));
    return picture;
}

void VirtualGamePadScreen::showHint(const std::string& text)
{
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(text, Globe::FONTNAME, 34, stage::Size(kCodeSize, 0),
                                    stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    if (!label)
        return;
    label->setLineHeight(48);
    label->setPosition(kCodeX, kCodeY);
    addChild(label.get(), kCodeZOrder);
    hint = label.get();
}

void VirtualGamePadScreen::back() { ScreenManager::switchToFatherScreen(this, HOME_PAGE_SCREEN); }
