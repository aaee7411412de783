/*
 * Builds the account card piece by piece from the user data and session values, placing each piece
 * by the Layout passed in. The pieces are independent: one that cannot be made stays null in Parts
 * and the rest are still added. The text lines go through addLine, and vipBadge and versionText
 * turn raw values into what is shown.
 */
#include "screens/account/ProfileCard.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MySprite.h"

#include "stage/Label.h"

namespace {

const stage::Color4B kNickNameColour(20, 188, 238, 255);
const stage::Color4B kInfoColour(174, 218, 231, 255);

// A left-aligned line of the card.
stage::Label* addLine(MySprite* card, const std::string& text, float size, const stage::Size& box,
                      const stage::Vec2& position, const stage::Color4B* colour)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
        text, Globe::FONTNAME, size, box, stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    if (!label)
        return nullptr;
    label->setAnchorPoint(stage::Vec2(0, 0.5f));
    label->setPosition(position);
    // Without a colour the label keeps its default one, as the expiry line does.
    if (colour)
        label->setTextColor(*colour);
    card->addChild(label.get());
    return label.get();
}

}  // namespace

// Values follow the member order of Layout: head, nickName, badge, vipTime, accountId, version.
// The badge and the expiry line share a height (217), the badge centred at 347 and the text
// starting at 406.
const ProfileCard::Layout ProfileCard::kPersonalCentre = {
    stage::Vec2(145, 216), stage::Vec2(296, 275), stage::Vec2(347, 217),
    stage::Vec2(406, 217), stage::Vec2(296, 166), stage::Vec2(296, 127),
};

const ProfileCard::Layout ProfileCard::kProfileScreen = {
    stage::Vec2(172, 152), stage::Vec2(320, 198), stage::Vec2(370, 142),
    stage::Vec2(432, 142), stage::Vec2(320, 89),  stage::Vec2(320, 50),
};

std::string ProfileCard::versionText()
{
    // Version "2.3" with hot version "7" gives "2.3_7_P" on device type "1"; any other type, an
    // empty one included, ends in "T".
    return NetHander::apkVersionName + "_" + NetHander::hotVersion + "_" + (NetHander::deviceType == "1" ? "P" : "T");
}

const char* ProfileCard::vipBadge(int vipType)
{
    switch (vipType) {
    case 0:
        return "MyCenterLayer/a001_img_putong.png";
    case 1:
        return "MyCenterLayer/a001_img_baiyin.png";
    case 2:
        return "MyCenterLayer/a001_img_huangjin.png";
    case 3:
        return "MyCenterLayer/a001_img_baijin.png";
    default:
        return nullptr;
    }
}

ProfileCard::Parts ProfileCard::fill(MySprite* card, const Layout& layout)
{
    Parts parts;
    if (!card)
        return parts;
    const HomePageScreen::UserData& user = HomePageScreen::s_userData;
    if (stage::RefPtr<MySprite> head = MySprite::create("public/default_head_img.png")) {
        card->addChild(head.get());
        head->setPosition(layout.head);
        // The size and the md5 are set before the picture is requested, so both are in place
        // whenever it arrives.
        head->setLoadImageSize(stage::Size(kHeadSize, kHeadSize));
        head->setMd5(user.iconMd5);
        // Without a picture of their own the user keeps the default head.
        if (!user.iconUrl.empty())
            head->getImageFromUrl(user.iconUrl, Globe::prefIconSavePath);
        parts.head = head.get();
    }
    parts.nickName = addLine(card, user.nickName, 30, stage::Size(300, 35), layout.nickName, &kNickNameColour);
    // For a level outside 0 to 3 no badge is added, and the expiry line keeps its place instead of
    // moving left.
    if (const char* badge = vipBadge(user.vipType)) {
        if (stage::RefPtr<MySprite> vip = MySprite::create(badge)) {
            vip->setPosition(layout.badge);
            card->addChild(vip.get());
            parts.badge = vip.get();
        }
    }
    parts.vipTime = addLine(card, user.userVipTime, 30, stage::Size(450, 30), layout.vipTime, nullptr);
    parts.accountId = addLine(card, Texts::display(TextId::AccountIdPrefix) + NetHander::userId, 25,
                              stage::Size(1000, 25), layout.accountId, &kInfoColour);
    parts.version = addLine(card, Texts::display(TextId::VersionPrefix) + versionText(), 25, stage::Size(1200, 30),
                            layout.version, &kInfoColour);
    return parts;
}
