#include "StoreFixture.h"

#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MyLayer.h"
#include "screens/store/StoreScreen.h"
#include "ui/MySprite.h"

#include <json/json.h>

namespace storetest {

HomePageScreen* StoreTest::openHomeAs(const std::string& phone)
{
    if (phone.empty()) {
        makeTouristAccount();
    } else {
        const std::string token = makePhoneAccount(phone);
        storeAccount(phone, token);
    }
    m_trace.clear();
    return openHomePage();
}

StoreScreen* StoreTest::openStore(HomePageScreen* home, bool waitForPictures)
{
    if (!home)
        return nullptr;
    home->changeFocus(home->getTopBarItems().at(3));
    frames(1);
    pressKey(stage::KeyCode::Enter);
    const bool built = runUntil([this] {
        auto* store = running<StoreScreen>();
        return store && !store->getProducts().empty();
    });
    EXPECT_TRUE(built) << "the store with its products";
    StoreScreen* store = running<StoreScreen>();
    // A picture that arrives late gives the first product the focus again.
    if (store && waitForPictures) {
        EXPECT_TRUE(this->waitForPictures(store));
    }
    return store;
}

bool StoreTest::waitForPictures(StoreScreen* store)
{
    return store && runUntil([store] {
        for (MySprite* item : store->getProducts()) {
            if (!item->getIsImageReady())
                return false;
        }
        return true;
    });
}

MySprite* StoreTest::product(StoreScreen* store, const std::string& productId)
{
    if (!store)
        return nullptr;
    for (MySprite* item : store->getProducts()) {
        if (item->getProductId() == productId)
            return item;
    }
    return nullptr;
}

void StoreTest::pressProduct(StoreScreen* store, const std::string& productId)
{
    MySprite* item = product(store, productId);
    ASSERT_NE(item, nullptr) << productId;
    store->changeFocus(item);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    frames(1);
}

void StoreTest::pressCentreEntry(HomePageScreen* home, const std::string& flag)
{
    ASSERT_NE(home, nullptr);
    if (home->getShownIndex() != 0)
        focusTab(home, 0);
    MySprite* entry = nullptr;
    for (MySprite* item : home->getCurrentLayer()->getItems()) {
        if (item->getFlag() == flag)
            entry = item;
    }
    ASSERT_NE(entry, nullptr) << flag;
    home->changeFocus(entry);
    frames(1);
    pressKey(stage::KeyCode::Enter);
}

HomePageScreen* StoreTest::backToHome()
{
    pressKey(stage::KeyCode::Back);
    EXPECT_TRUE(runUntil([this] {
        auto* home = running<HomePageScreen>();
        return home && home->isUserDataLoaded();
    }));
    HomePageScreen* home = running<HomePageScreen>();
    if (home) {
        EXPECT_TRUE(waitForLayer(home));
    }
    return home;
}

Json::Value StoreTest::accountAtService(const std::string& phone)
{
    const std::string saved = NetHander::userId;
    NetHander::userId = phone;
    const std::string body = ask([](NetHander& n) { n.getGameUserData(); }, "GetUserData.ashx");
    NetHander::userId = saved;
    Json::Value answer;
    Json::Value data;
    EXPECT_TRUE(JsonRead::parse(body, answer)) << body;
    EXPECT_TRUE(JsonRead::parse(JsonRead::getString(answer, "Data"), data)) << body;
    return data;
}

std::vector<SimulatedHost::Command> StoreTest::hostCommands(const std::string& order) const
{
    std::vector<SimulatedHost::Command> out;
    for (const SimulatedHost::Command& command : m_host->getCommands()) {
        if (command.order == order)
            out.push_back(command);
    }
    return out;
}

int StoreTest::toastCount(const std::string& text) const
{
    int count = 0;
    for (const std::string& shown : m_trace.toasts())
        count += shown == text;
    return count;
}

int StoreTest::requestCount(const std::string& tag) const
{
    int count = 0;
    for (const std::string& sent : m_trace.requestTags())
        count += sent == tag;
    return count;
}

void StoreTest::configureHost(const std::string& json)
{
    std::string error;
    ASSERT_TRUE(m_host->loadConfigText(json, error)) << error;
}

std::string StoreTest::envelope(int result, int code, const std::string& description, const std::string& data)
{
    Json::Value value(Json::objectValue);
    value["Result"] = result;
    value["Code"] = code;
    value["Description"] = description;
    value["Data"] = data;
    Json::FastWriter writer;
    return writer.write(value);
}

}  // namespace storetest
