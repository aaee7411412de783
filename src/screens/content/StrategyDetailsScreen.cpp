#include "screens/content/StrategyDetailsScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/GuideContent.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Sprite.h"

std::string StrategyDetailsScreen::s_gameId;
int StrategyDetailsScreen::s_strategyId = StrategyDetailsScreen::CATEGORY_VIDEO;

namespace {

constexpr float kTabY = 921;
constexpr int kTabLabelSize = 36;

const stage::Size kTitleColumnSize(411, 756);
const stage::Vec2 kTitleColumnCentre(288, 485);
const stage::Size kContentColumnSize(1344, 756);
const stage::Vec2 kContentColumnCentre(1165, 485);
constexpr int kColumnZOrder = 1;
constexpr int kColumnLabelZOrder = 20;

const stage::Size kTitleSize(411, 107);
constexpr float kTitleStep = 108;
constexpr float kTitleFirstY = -54;
constexpr int kTitleLabelSize = 30;
constexpr float kTitleLabelMargin = 20;
constexpr float kTitleLineHeight = 40;

// Category 1 begins at the column's top edge; the others leave a gap above.
float firstCursor(int category) { return category == StrategyDetailsScreen::CATEGORY_VIDEO ? 0 : -GuideContent::kGap; }

}  // namespace

StrategyDetailsScreen::StrategyDetailsScreen() : BaseScreen(STRATEGY_DETAILS_SCREEN) {}

StrategyDetailsScreen::~StrategyDetailsScreen() { clear(); }

int StrategyDetailsScreen::firstCategory(int requested)
{
    return requested >= CATEGORY_VIDEO && requested <= CATEGORY_REVIEW ? requested : CATEGORY_VIDEO;
}

bool StrategyDetailsScreen::init()
{
    if (!BaseScreen::init())
        return false;
    currentCategory = -1;
    currentTitle = -1;
    setNoOneFather(true);
    addBackSprite();

    addTab(CATEGORY_VIDEO, Texts::display(TextId::StrategyVideo), 931);
    addTab(CATEGORY_TIPS, Texts::display(TextId::StrategyTips), 1297);
    addTab(CATEGORY_REVIEW, Texts::display(TextId::StrategyReview), 1663);
    titleList = addColumn(kTitleColumnSize, kTitleColumnCentre, "StrategyDetailsScreen/a017_bg_strategy.png");
    contentList = addColumn(kContentColumnSize, kContentColumnCentre, "StrategyDetailsScreen/a018_bg_2.png");
    if (tabs.size() != 3 || !titleList || !contentList)
        return false;
    titleLoading = addColumnLabel(Texts::display(TextId::GuideLoading), kTitleColumnCentre);
    contentLoading = addColumnLabel(Texts::display(TextId::GuideLoading), kContentColumnCentre);
    emptyLabel = addColumnLabel(Texts::display(TextId::GuideCategoryEmpty), kContentColumnCentre);

    const int category = firstCategory(s_strategyId);
    if (category != s_strategyId)
        stage::log("StrategyDetailsScreen: no guide category %d; showing the first", s_strategyId);
    MySprite* tab = getCurStrategySprite(category);
    tab->setDefaultFocus(true, this);
    // Loaded at once rather than by the tab's focus: a focus brought back
    // from before (a reload) may sit elsewhere.
    for (MySprite* other : tabs)
        other->setShowCurrentImg(other == tab);
    loadTitleList(category);
    return true;
}

MySprite* StrategyDetailsScreen::addTab(int category, const std::string& name, float x)
{
    stage::RefPtr<MySprite> tab =
        MySprite::createOrBlank("StrategyDetailsScreen/a017_btn_1.png", stage::Size(340, 80));
    if (!tab)
        return nullptr;
    tab->addCurrentImg("StrategyDetailsScreen/a017_btn_1_r.png");
    tab->addButtonLabel(name, Globe::FONTNAME, kTabLabelSize);
    tab->setPosition(x, kTabY);
    tab->setFlag("tab");
    tab->setCommonId(category);
    tab->setIsNotPressed(true);
    tab->setTabType(MyButton::TAB_VERTICAL_ONLY);
    // Grown on focus, its frame would reach over the next tab and the guide below.
    tab->setSelectedScale(1.0f);
    addChild(tab.get());
    tabs.push_back(tab.get());
    return tab.get();
}

MyScrollView* StrategyDetailsScreen::addColumn(const stage::Size& size, const stage::Vec2& centre,
                                               const std::string& background)
{
    if (stage::RefPtr<stage::Sprite> panel = stage::Sprite::create(background)) {
        panel->setPosition(centre);
        addChild(panel.get(), kColumnZOrder);
    }
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    if (!list)
        return nullptr;
    list->setContentSize(size);
    list->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    list->setPosition(centre);
    addChild(list.get(), kColumnZOrder);
    return list.get();
}

stage::Label* StrategyDetailsScreen::addColumnLabel(const std::string& text, const stage::Vec2& centre)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, Globe::FONTNAME, 30);
    if (!label)
        return nullptr;
    label->setPosition(centre);
    label->setVisible(false);
    addChild(label.get(), kColumnLabelZOrder);
    return label.get();
}

// The columns.

void StrategyDetailsScreen::loadTitleList(int category)
{
    if (category == currentCategory)
        return;
    currentCategory = category;
    currentTitle = -1;
    titlesRefused = false;
    dropTitles();
    dropContents();
    titleList->resetInnerPosition();
    contentList->resetInnerPosition();
    emptyLabel->setVisible(false);
    // The guide of the category left is not wanted any more, even if its
    // answer is still out.
    contentGate.dropAnswer();
    const std::string gameId = s_gameId;
    titleGate.sendLatest([gameId, category](NetHander& net) { net.getGameStrategyList(gameId, category); });
    showLoading();
}

void StrategyDetailsScreen::loadContent(int strategyId)
{
    if (strategyId == currentTitle)
        return;
    currentTitle = strategyId;
    dropContents();
    contentList->resetInnerPosition();
    const int category = currentCategory;
    contentGate.sendLatest([category, strategyId](NetHander& net) { net.getDataDetails(category, strategyId); });
    showLoading();
}

void StrategyDetailsScreen::showLoading()
{
    const bool titlesComing = !titleGate.isOpen() || titleGate.hasWaitingRequest();
    const bool contentComing = !titlesComing && (!contentGate.isOpen() || contentGate.hasWaitingRequest());
    titleLoading->setVisible(titlesComing);
    contentLoading->setVisible(titlesComing || contentComing);
}

void StrategyDetailsScreen::dropTitles()
{
    for (MySprite* title : titles)
        removeMySprite(title);
    titles.clear();
    titleList->removeAllItem();
}

void StrategyDetailsScreen::dropContents()
{
    // A video of the guide left must not go on playing behind the next one.
    for (MyVideoPlayer* video : videos) {
        if (stage::VideoView* view = video->getVideoView())
            view->stop();
    }
    videos.clear();
    for (MySprite* entry : contents)
        removeMySprite(entry);
    contents.clear();
    contentList->removeAllItem();
}

bool StrategyDetailsScreen::loadTieleData(const std::string& text)
{
    Json::Value list;
    if (!JsonRead::parse(text, list) || !list.isArray())
        return false;
    MySprite* tab = getCurStrategySprite(currentCategory);
    const float middle = titleList->getContentSize().width / 2;
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        stage::RefPtr<MySprite> title = MySprite::create();
        if (!title)
            continue;
        title->setContentSize(kTitleSize);
        title->addCurrentImg("StrategyDetailsScreen/a017_bg_strategy_r.png");
        const float y = kTitleFirstY - kTitleStep * float(i);
        title->setPosition(middle, y);
        title->setCommonId(JsonRead::getInt(entry, "StrategyId", -1));
        title->setSelectedScale(1.0f);
        title->setFlag("title");
        title->setIsNotPressed(true);
        std::string name = JsonRead::getString(entry, "StrategyName");
        Globe::substrUtf32String(name, kTitleLength);
        title->addButtonLabel(name, Globe::FONTNAME, kTitleLabelSize, kTitleLabelMargin);
        if (stage::Label* label = title->getButtonLabel())
            label->setLineHeight(kTitleLineHeight);
        titleList->addItem(title.get());
        if (stage::RefPtr<stage::Sprite> line = stage::Sprite::create("StrategyDetailsScreen/a017_img.png")) {
            line->setPosition(middle, y - kTitleSize.height / 2);
            titleList->addItem(line.get());
        }
        for (MySprite* parent : tabs)
            title->setMyParents(parent);
        title->setMySelfParent(tab);
        addMySprite(title.get());
        titles.push_back(title.get());
        // The first guide shows without a key: its press is taken in the next frame.
        if (i == 0)
            title->setPressed();
    }
    titleList->updateInnerSize();
    emptyLabel->setVisible(titles.empty());
    return true;
}

bool StrategyDetailsScreen::loadContentData(const std::string& text)
{
    Json::Value list;
    if (!JsonRead::parse(text, list) || !list.isArray())
        return false;
    GuideContent::Built built = GuideContent::build(list, contentList, firstCursor(currentCategory));
    MySprite* title = getCurTitleSprite(currentTitle);
    for (MySprite* entry : built.entries) {
        for (MySprite* parent : titles)
            entry->setMyParents(parent);
        for (MySprite* parent : tabs)
            entry->setMyParents(parent);
        entry->setMySelfParent(title);
        addMySprite(entry);
        contents.push_back(entry);
    }
    videos = built.videos;
    contentList->updateInnerSize();
    return true;
}

MySprite* StrategyDetailsScreen::getCurStrategySprite(int category) const
{
    for (MySprite* tab : tabs) {
        if (tab->getCommonId() == category)
            return tab;
    }
    return nullptr;
}

MySprite* StrategyDetailsScreen::getCurTitleSprite(int strategyId) const
{
    for (MySprite* title : titles) {
        if (title->getCommonId() == strategyId)
            return title;
    }
    return nullptr;
}

// Answers.

void StrategyDetailsScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // The gates are open again here, whatever the answer. One for a category
    // or title the user has left is dropped: the latest choice is on its way.
    const bool titlesAnswer = titleGate.isCurrentAnswer(tag);
    const bool contentAnswer = contentGate.isCurrentAnswer(tag);
    if (!titlesAnswer && !contentAnswer)
        return;
    showLoading();
    MySprite* tab = getCurStrategySprite(currentCategory);
    Json::Value list;
    if (ServiceAnswer::readList(this, data, titlesAnswer ? "StrategyList" : "DataList", list)) {
        if (titlesAnswer)
            loadTieleData(JsonRead::toStyledString(list));
        else
            loadContentData(JsonRead::toStyledString(list));
    } else if (contentAnswer) {
        // Nothing of that guide is shown: OK on its title asks once more
        // instead of finding it shown.
        currentTitle = -1;
    } else {
        // Not so for the category: the press its tab reports when the screen
        // opens with it focused may come after the refusal, and would ask
        // again unasked. Only OK on it does (enterKeyPressed).
        titlesRefused = true;
    }
    focusTabIfNone(tab);
}

void StrategyDetailsScreen::focusTabIfNone(MySprite* tab)
{
    if (getFocusButton())
        return;
    // A focus brought back from before that no entry took (the guide is
    // not the one it was in) gives way to the category's tab.
    dropUnmatchedFocusRecord();
    if (tab)
        changeFocus(tab);
}

// Frames.

void StrategyDetailsScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<StrategyDetailsScreen> self(this);
    for (MyVideoPlayer* video : videos)
        video->update(dt);
    Screen::update(dt);
    if (MyButton* pressed = takePressedItem())
        onPress(pressed);
}

void StrategyDetailsScreen::enterKeyPressed()
{
    MyButton* focused = getFocusButton();
    if (titlesRefused && focused && focused->getFlag() == "tab" && focused->getCommonId() == currentCategory)
        currentCategory = -1;
    Screen::enterKeyPressed();
}

void StrategyDetailsScreen::onPress(MyButton* button)
{
    const std::string flag = button->getFlag();
    MySprite* pressed = button->asMySprite();
    if (flag == "tab") {
        for (MySprite* tab : tabs)
            tab->setShowCurrentImg(tab == pressed);
        loadTitleList(button->getCommonId());
    } else if (flag == "title") {
        for (MySprite* title : titles)
            title->setShowCurrentImg(title == pressed);
        loadContent(button->getCommonId());
    } else if (flag == "VideoPlayer") {
        playVideo(dynamic_cast<MyVideoPlayer*>(button));
    }
}

void StrategyDetailsScreen::playVideo(MyVideoPlayer* pressed)
{
    if (!pressed)
        return;
    // One video at a time: the others pause where they are.
    for (MyVideoPlayer* other : videos) {
        if (other == pressed)
            continue;
        other->setIsAutoPause(false);
        if (stage::VideoView* view = other->getVideoView())
            view->pause();
    }
    const bool wasPlaying = pressed->getIsPlay();
    const bool started = pressed->playVideo();
    if (wasPlaying) {
        stage::log("StrategyDetailsScreen: paused %s", pressed->getVideoUrl().c_str());
        return;
    }
    // Pressed while the column still scrolls it into view: it starts as
    // soon as it is fully in view and the column is at rest.
    if (!started)
        pressed->setIsAutoPause(true);
    stage::log("StrategyDetailsScreen: plays %s", pressed->getVideoUrl().c_str());
}

void StrategyDetailsScreen::setVideoVisible(bool visible)
{
    for (MyVideoPlayer* video : videos)
        video->setVideoVisible(visible);
}

void StrategyDetailsScreen::back() { ScreenManager::backToPreviousScreen(this); }
