/*
 * Clears the server pin before and after a test and gives the account tests their shared steps:
 * pressing an item found by its flag, unpacking a service answer, and looking up a list's headings
 * or a sprite's picture. The press helpers need the home page to be the running screen. Their
 * failed assertions leave only the helper, so a test still has to check the screen it expects
 * next.
 */
#include "AccountFixture.h"

#include "net/JsonRead.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GSChoiceScreen.h"
#include "ui/MyLayer.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"

#include "stage/Label.h"
#include "stage/Texture.h"

#include <json/json.h>

namespace accounttest {

void AccountTest::SetUp()
{
    HomeTest::SetUp();
    GSChoiceScreen::s_pinnedServer.clear();
}

void AccountTest::TearDown()
{
    GSChoiceScreen::s_pinnedServer.clear();
    HomeTest::TearDown();
}

Json::Value AccountTest::askData(const std::function<void(NetHander&)>& send, const std::string& tag)
{
    Json::Value answer;
    Json::Value data;
    EXPECT_TRUE(JsonRead::parse(ask(send, tag), answer)) << tag;
    // "Data" is itself JSON text inside the answer, hence the second parse.
    EXPECT_TRUE(JsonRead::parse(JsonRead::getString(answer, "Data"), data)) << tag;
    return data;
}

void AccountTest::pressTopBar(const std::string& flag)
{
    HomePageScreen* home = running<HomePageScreen>();
    ASSERT_NE(home, nullptr);
    for (MySprite* item : home->getTopBarItems()) {
        if (item->getFlag() == flag) {
            pressItem(home, item);
            // Leaves at once, because the press can open another screen while this loop is still
            // walking the page's items.
            return;
        }
    }
    FAIL() << "no top-bar item " << flag;
}

void AccountTest::pressCentreEntry(const std::string& flag)
{
    HomePageScreen* home = running<HomePageScreen>();
    ASSERT_NE(home, nullptr);
    // The entries are looked up in the layer shown at that moment, so the tab has to be focused
    // first.
    focusTab(home, 0);
    for (MySprite* item : home->getCurrentLayer()->getItems()) {
        if (item->getFlag() == flag) {
            pressItem(home, item);
            return;
        }
    }
    FAIL() << "no personal-centre entry " << flag;
}

std::vector<stage::Label*> AccountTest::headingsOf(RecordList* list)
{
    std::vector<stage::Label*> headings;
    if (!list)
        return headings;
    for (stage::Node* child : list->getInnerNode()->getChildren()) {
        if (auto* label = dynamic_cast<stage::Label*>(child))
            headings.push_back(label);
    }
    return headings;
}

std::string AccountTest::pictureOf(stage::Sprite* sprite)
{
    stage::Texture* texture = sprite ? sprite->getTexture() : nullptr;
    return texture ? texture->getPath() : std::string();
}

}  // namespace accounttest
