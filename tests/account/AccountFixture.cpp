#include "AccountFixture.h"

#include "net/JsonRead.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GSChoiceScreen.h"
#include "ui/MyLayer.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"

#include "stage/Texture.h"

#include <json/json.h>

namespace accounttest {

std::string envelope(int result, int code, const std::string& description, const std::string& data)
{
    Json::Value value(Json::objectValue);
    value["Result"] = result;
    value["Code"] = code;
    value["Description"] = description;
    value["Data"] = data;
    return Json::FastWriter().write(value);
}

std::string accepted(const std::string& data) { return envelope(0, 0, "", data); }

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

HomePageScreen* AccountTest::openHomeAs(const std::string& phone)
{
    makeTouristAccount();
    storeAccount(phone, makePhoneAccount(phone));
    m_home = openHomePage();
    return m_home;
}

Json::Value AccountTest::askData(const std::function<void(NetHander&)>& send, const std::string& tag)
{
    Json::Value answer;
    Json::Value data;
    EXPECT_TRUE(JsonRead::parse(ask(send, tag), answer)) << tag;
    EXPECT_TRUE(JsonRead::parse(JsonRead::getString(answer, "Data"), data)) << tag;
    return data;
}

void AccountTest::pressItem(MyButton* item)
{
    Screen* screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(item, nullptr);
    screen->changeFocus(item);
    frames(1);
    pressKey(stage::KeyCode::Enter);
}

void AccountTest::pressTopBar(const std::string& flag)
{
    ASSERT_NE(m_home, nullptr);
    for (MySprite* item : m_home->getTopBarItems()) {
        if (item->getFlag() == flag) {
            pressItem(item);
            return;
        }
    }
    FAIL() << "no top-bar item " << flag;
}

void AccountTest::pressCentreEntry(const std::string& flag)
{
    ASSERT_NE(m_home, nullptr);
    focusTab(m_home, 0);
    for (MySprite* item : m_home->getCurrentLayer()->getItems()) {
        if (item->getFlag() == flag) {
            pressItem(item);
            return;
        }
    }
    FAIL() << "no personal-centre entry " << flag;
}

namespace {

void collectTexts(stage::Node* node, std::vector<stage::Label*>& out)
{
    for (stage::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<stage::Label*>(child))
            out.push_back(label);
        collectTexts(child, out);
    }
}

}  // namespace

std::vector<std::string> AccountTest::textsOf(stage::Node* node)
{
    std::vector<stage::Label*> labels;
    if (node)
        collectTexts(node, labels);
    std::vector<std::string> texts;
    for (stage::Label* label : labels)
        texts.push_back(label->getString());
    return texts;
}

stage::Label* AccountTest::labelWith(stage::Node* node, const std::string& text)
{
    std::vector<stage::Label*> labels;
    if (node)
        collectTexts(node, labels);
    for (stage::Label* label : labels) {
        if (label->getString() == text)
            return label;
    }
    return nullptr;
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
