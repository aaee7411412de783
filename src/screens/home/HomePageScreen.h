// The home page: the top bar (message line, user icon with membership badge,
// diamond balance, store and search), the tab bar whose tabs the service
// names, and the paged area that shows one tab layer at a time. It also loads
// the account data into s_userData, which other screens read.
//
// The page stays inert (no focus update, no presses) until the account data
// has arrived. Its statics outlive the screen, so a home page rebuilt after a
// child screen comes back on the tab, list position, tab-row scroll and top
// bar state it was left with. User-interface thread only.
#pragma once

#include "ui/MyLayer.h"
#include "ui/Screen.h"

#include "stage/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

class MyPageView;
class MySprite;

namespace Json {
class Value;
}

namespace stage {
class Label;
class Node;
}  // namespace stage

class HomePageScreen : public Screen {
public:
    // One tab as the service names it.
    struct TabData {
        std::string Name;
        int32_t Type = 0;
        int32_t GameType = 0;
    };

    // Tab types: which layer a tab shows.
    enum TabType { TAB_MY_CENTER = 1, TAB_CHOICENESS = 2, TAB_SUBJECT = 3, TAB_GAME_LIST = 4 };

    // The logged-in user's account data (GetUserData.ashx).
    struct UserData {
        std::string userId;
        std::string nickName;
        int32_t diamond = 0;
        int32_t gaveAllDiamond = 0;
        int32_t vipType = 0;
        int32_t userType = 0;
        int32_t userGrade = 0;
        int32_t lvExp = 0;
        int32_t sexType = 0;
        int32_t lvExpAll = 0;
        std::string iconUrl;
        std::string iconMd5;
        std::string userVipTime;
    };

    static stage::RefPtr<HomePageScreen> create();

    HomePageScreen();
    ~HomePageScreen() override;

    void update(float dt) override;
    bool init() override;
    void clear() override;
    void back() override;
    void setVideoVisible(bool visible) override;
    void setScreenEnabled(bool enabled) override;
    void call(const std::string& data, const std::string& tag) override;
    void updateOnce() override;
    void updateScrollViewPos() override;
    void selectButton(MySprite* sprite) override;
    void unSelectButton(MySprite* sprite) override;
    void leftNoButton(MyButton* button) override;
    void rightNoButton(MyButton* button) override;
    // The current tab: the way into its page and out to the top bar.
    MyButton* fallbackFocus() override;

    // Shows the layer of the tab s_curIndex, if it is not shown already.
    void swicthLayer();
    // Scrolls the tab row so that a focused tab comes towards the middle.
    void updateTabPosition(MySprite* tab);
    void updateTabColor();
    // Raises the top bar while the layer's list is scrolled, lowers it at the top.
    void updateTopState();
    // A fresh start for the next home page: first tab, top bar down, no
    // remembered focus or list position on any screen.
    static void resetHomePageData();
    // Pack pictures the home page shows in its first seconds (its top bar and
    // tabs, the recommendation tab, a tourist's login offer and greeting),
    // in the order they come: the start screen has them decoded while its
    // splash shows.
    static const std::vector<std::string>& firstPictures();
    // The account answer (the "Data" of GetUserData.ashx) into s_userData.
    static void readUserData(const Json::Value& data);

    // What the page holds, for its layers and for tests.
    const std::vector<MySprite*>& getTabItems() const { return tabItems; }
    const std::vector<TabData>& getTabData() const { return tabData; }
    const std::vector<MySprite*>& getTopBarItems() const { return topBarItems; }
    MyLayer* getCurrentLayer() const { return layers.empty() ? nullptr : layers.front().get(); }
    MyPageView* getPageView() const { return pageView; }
    stage::Node* getTopNode() const { return topNode; }
    stage::Node* getTabNode() const { return tabNode; }
    stage::Label* getDiamondLabel() const { return diamondLabel; }
    stage::Label* getMessageLabel() const { return messageLabel; }
    MySprite* getHeadItem() const { return headItem; }
    MySprite* getVipItem() const { return vipItem; }
    bool isUserDataLoaded() const { return userDataLoaded; }
    int getShownIndex() const { return shownIndex; }

    static int s_curIndex;
    static int s_topState;
    static stage::Vec2 s_tabNodePos;
    // The layers' request to focus the current tab (they found nothing to focus).
    static bool& s_isSwitchToAssignPage;
    static bool s_isFirstInHomePage;
    static UserData s_userData;

    // Seconds of the top bar's and the tab row's moves.
    static constexpr float kTopBarSeconds = 0.2f;
    static constexpr float kTabRowSeconds = 0.3f;
    // How far the top bar rises out of view.
    static constexpr float kTopBarRaise = 120;

private:
    void buildTopBar();
    void addTopBarItem(const char* flag, const char* picture, const char* selected, const stage::Vec2& position,
                       bool showFocus, int focusType, const stage::Size& plainSize);
    void onMenuTab(const Json::Value& data);
    void onUserData(const Json::Value& data);
    void startMessageLine(const std::string& text);
    void addTab(size_t index, const TabData& tab, float& x, bool last);
    void onTopBarPress(const std::string& flag);
    // The edge switch of leftNoButton (step -1) and rightNoButton (step +1).
    void edgeSwitch(MyButton* button, int step);
    MySprite* currentTab() const;
    static bool isTab(const MyButton* button);

    std::vector<MySprite*> tabItems;
    std::vector<TabData> tabData;
    // Zero or one layer; the page owns it through the layer holder too.
    std::vector<stage::RefPtr<MyLayer>> layers;
    std::vector<MySprite*> topBarItems;
    int shownIndex = -1;
    stage::Label* diamondLabel = nullptr;
    stage::Label* messageLabel = nullptr;
    MySprite* messageItem = nullptr;
    MySprite* iconItem = nullptr;
    MySprite* diamondItem = nullptr;
    MySprite* shopItem = nullptr;
    MySprite* searchItem = nullptr;
    MySprite* headItem = nullptr;
    MySprite* vipItem = nullptr;
    bool userDataLoaded = false;
    stage::Node* layerHolder = nullptr;
    MyPageView* pageView = nullptr;
    stage::Node* topNode = nullptr;
    stage::Node* tabNode = nullptr;
    bool leftArmed = false;
    bool rightArmed = false;
    MyLayer::DefaultFocusType switchDirection = MyLayer::FOCUS_NONE;
    bool tabColorsDirty = true;
};
