// The guides of one game in three levels: three category tabs on top (video
// guides, tips, reviews), the titles of the chosen category in a column on
// the left and the chosen guide on the right, a column of pictures, text
// paragraphs and videos. Tabs and titles act on focus, so the content follows
// the focus without OK; OK on a video plays that video.
//
// Each column is loaded through a request gate that keeps the latest choice:
// while a column's request is out, moving the focus on only notes what to
// load next, and an answer for a category or title the user has left is not
// built. A column shows that it is loading, and a category without guides
// says so.
//
// Opened by the game details: set s_gameId and s_strategyId (1 video guides,
// 2 tips, 3 reviews; any other value shows the first), then open
// STRATEGY_DETAILS_SCREEN as a child. Back returns there. User-interface
// thread only.
#pragma once

#include "ui/BaseScreen.h"
#include "ui/RequestGate.h"

#include <string>
#include <vector>

class MyScrollView;
class MySprite;
class MyVideoPlayer;

namespace stage {
class Label;
}

class StrategyDetailsScreen : public BaseScreen {
public:
    enum Category { CATEGORY_VIDEO = 1, CATEGORY_TIPS = 2, CATEGORY_REVIEW = 3 };
    // Titles longer than this many characters show one less and "...".
    static constexpr int kTitleLength = 22;

    StrategyDetailsScreen();
    ~StrategyDetailsScreen() override;

    bool init() override;
    void update(float dt) override;
    // OK on the tab of a category whose titles were refused asks again.
    void enterKeyPressed() override;
    void back() override;
    void setVideoVisible(bool visible) override;
    void call(const std::string& data, const std::string& tag) override;

    // The columns. Each does nothing for what it shows already.
    void loadTitleList(int category);
    void loadContent(int strategyId);
    // Builders of an answer's list (JSON text of an array); false when the
    // text is no list.
    bool loadTieleData(const std::string& text);
    bool loadContentData(const std::string& text);

    // The tab of a category, the title of a guide; null when there is none.
    MySprite* getCurStrategySprite(int category) const;
    MySprite* getCurTitleSprite(int strategyId) const;

    // The category a screen opened with s_strategyId shows first.
    static int firstCategory(int requested);

    static std::string s_gameId;
    static int s_strategyId;

    // What the screen shows, for tests.
    const std::vector<MySprite*>& getTabs() const { return tabs; }
    const std::vector<MySprite*>& getTitles() const { return titles; }
    const std::vector<MySprite*>& getContents() const { return contents; }
    const std::vector<MyVideoPlayer*>& getVideos() const { return videos; }
    MyScrollView* getTitleList() const { return titleList; }
    MyScrollView* getContentList() const { return contentList; }
    int getCurrentCategory() const { return currentCategory; }
    int getCurrentTitle() const { return currentTitle; }
    stage::Label* getTitleLoadingLabel() const { return titleLoading; }
    stage::Label* getContentLoadingLabel() const { return contentLoading; }
    stage::Label* getEmptyLabel() const { return emptyLabel; }

private:
    MySprite* addTab(int category, const std::string& name, float x);
    MyScrollView* addColumn(const stage::Size& size, const stage::Vec2& centre, const std::string& background);
    stage::Label* addColumnLabel(const std::string& text, const stage::Vec2& centre);
    // Unregisters and drops the content entries; their videos stop first.
    void dropContents();
    void dropTitles();
    void onPress(MyButton* button);
    void playVideo(MyVideoPlayer* pressed);
    // After an answer: a screen that takes keys always has a focused item,
    // the category's `tab` when nothing else is.
    void focusTabIfNone(MySprite* tab);
    void showLoading();

    std::vector<MySprite*> tabs;
    std::vector<MySprite*> titles;
    std::vector<MySprite*> contents;
    MyScrollView* titleList = nullptr;
    MyScrollView* contentList = nullptr;
    // Every video entry of the content, in order.
    std::vector<MyVideoPlayer*> videos;
    int currentCategory = -1;
    int currentTitle = -1;
    // The title list of the current category was refused: nothing of it shows.
    bool titlesRefused = false;
    stage::Label* titleLoading = nullptr;
    stage::Label* contentLoading = nullptr;
    stage::Label* emptyLabel = nullptr;
    RequestGate titleGate{this, "GameStrategyList.ashx"};
    RequestGate contentGate{this, "GetDataDetails.ashx"};
};
