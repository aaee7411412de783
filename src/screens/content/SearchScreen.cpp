#include "screens/content/SearchScreen.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "app/Texts.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Sprite.h"

#include <json/json.h>

SearchScreen::Kept SearchScreen::s_kept;

namespace {

constexpr int kItemZOrder = 10;
const stage::Color4B kPromptColour(115, 122, 138, 255);
// Lighter than the prompt: it is read, not skipped over.
const stage::Color4B kNoResultsColour(178, 186, 200, 255);

constexpr float kKeyboardLeft = 132;
constexpr float kKeyboardTop = 749;
constexpr float kKeyStep = 80;
constexpr int kKeyColumns = 6;
constexpr int kKeyCount = 36;
const stage::Size kKeySize(72, 72);
const stage::Size kButtonSize(220, 64);
const stage::Size kWideButtonSize(460, 64);

constexpr float kResultsX = 960;
constexpr float kHistoryX = 1600;
constexpr float kListTop = 773;
constexpr float kListStep = 90;
const stage::Size kGameItemSize(400, 40);

// The character of key `index`: "A" to "Z", then "1" to "9" and "0".
std::string keyCharacter(int index)
{
    if (index < 26)
        return std::string(1, char('A' + index));
    return std::string(1, index == kKeyCount - 1 ? '0' : char('1' + index - 26));
}

bool isKeyCharacter(const std::string& text)
{
    return text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'));
}

stage::RefPtr<stage::Label> makeLabel(const std::string& text, int size, const stage::Size& box,
                                      const stage::Vec2& position, bool bold)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, Globe::FONTNAME, float(size), box,
                                                                    stage::TextHAlignment::Left,
                                                                    stage::TextVAlignment::Center);
    if (!label)
        return nullptr;
    label->setAnchorPoint(stage::Vec2(0, 0.5f));
    label->setPosition(position);
    label->setBold(bold);
    return label;
}

void addPicture(Screen* screen, const std::string& file, const stage::Vec2& position)
{
    if (stage::RefPtr<stage::Sprite> picture = stage::Sprite::create(file)) {
        picture->setPosition(position);
        screen->addChild(picture.get());
    }
}

}  // namespace

SearchScreen::SearchScreen() : Screen(SEARCH_SCREEN) {}

SearchScreen::~SearchScreen() { clear(); }

void SearchScreen::forgetKeptSearch()
{
    s_kept = Kept();
    Screen::clearRecordById(SEARCH_SCREEN);
}

bool SearchScreen::init()
{
    if (!Screen::init())
        return false;
    promptText = Texts::display(TextId::SearchPrompt);
    if (!build())
        return false;
    loadSearchHistory();

    // Back from a game opened here: the keyword and its results as they were,
    // and the focus on the item that opened it.
    keyword = s_kept.keyword;
    showKeyword();
    if (s_kept.hasResults)
        showResults(s_kept.results);
    else if (!keyword.empty())
        search();
    dropUnmatchedFocusRecord();
    firstKey->setDefaultFocus(true, this);
    return true;
}

bool SearchScreen::build()
{
    addBackSprite();
    addPicture(this, "SearchScreen/a052_bg.jpg", VisibleRect::center());
    addPicture(this, "SearchScreen/a052_img_1.png", stage::Vec2(166, 908));

    stage::RefPtr<stage::Label> hint = makeLabel(promptText, 28, stage::Size(308, 28), stage::Vec2(196, 908), true);
    stage::RefPtr<stage::Label> input = makeLabel("", 28, stage::Size(560, 28), stage::Vec2(196, 908), true);
    stage::RefPtr<stage::Label> none = makeLabel(Texts::display(TextId::SearchNoResults), 28, stage::Size(400, 40),
                                                 stage::Vec2(kResultsX - kGameItemSize.width / 2, kListTop), false);
    if (!hint || !input || !none)
        return false;
    hint->setTextColor(kPromptColour);
    none->setTextColor(kNoResultsColour);
    none->setVisible(false);
    addChild(hint.get());
    addChild(input.get());
    addChild(none.get());
    hintLabel = hint.get();
    inputLabel = input.get();
    noResultsLabel = none.get();

    addPicture(this, "SearchScreen/a052_img_2.png", stage::Vec2(331, 889));

    for (int i = 0; i < kKeyCount; ++i) {
        const std::string character = keyCharacter(i);
        const stage::Vec2 position(float(i % kKeyColumns) * kKeyStep + kKeyboardLeft,
                                   kKeyboardTop - float(i / kKeyColumns) * kKeyStep);
        MySprite* key = addButton("SearchScreen/a052_chose_1.png", "SearchScreen/a052_chose_1_r.png", kKeySize,
                                  character, 33, position, i, character);
        if (!key)
            return false;
        if (i == 0)
            firstKey = key;
    }
    if (!addButton("SearchScreen/a052_chose_2.png", "SearchScreen/a052_chose_2_r.png", kButtonSize,
                   Texts::display(TextId::ClearInput), 28, stage::Vec2(212, 269), kClearInputTag, "clearInput") ||
        !addButton("SearchScreen/a052_chose_2.png", "SearchScreen/a052_chose_2_r.png", kButtonSize,
                   Texts::display(TextId::Delete), 28, stage::Vec2(452, 269), kDeleteTag, "delete") ||
        !addButton("SearchScreen/a052_chose_3.png", "SearchScreen/a052_chose_3_r.png", kWideButtonSize,
                   Texts::display(TextId::ClearSearchHistory), 28, stage::Vec2(332, 189), kClearHistoryTag,
                   "clearHistory"))
        return false;

    stage::RefPtr<stage::Label> results =
        makeLabel(Texts::display(TextId::SearchResults), 36, stage::Size(), stage::Vec2(760, 905), true);
    stage::RefPtr<stage::Label> history =
        makeLabel(Texts::display(TextId::SearchHistory), 36, stage::Size(), stage::Vec2(1400, 905), true);
    if (results)
        addChild(results.get());
    if (history)
        addChild(history.get());
    return true;
}

MySprite* SearchScreen::addButton(const std::string& picture, const std::string& selected, const stage::Size& size,
                                  const std::string& text, int fontSize, const stage::Vec2& position, int tag,
                                  const std::string& flag)
{
    stage::RefPtr<MySprite> button = MySprite::createOrBlank(picture, size);
    if (!button)
        return nullptr;
    button->addSelectedImg(selected);
    button->addButtonLabel(text, Globe::FONTNAME, fontSize);
    button->setPosition(position);
    button->setTag(tag);
    button->setFlag(flag);
    addChild(button.get(), kItemZOrder);
    return button.get();
}

MySprite* SearchScreen::addGameItem(const std::string& name, const stage::Vec2& position, const std::string& flag)
{
    stage::RefPtr<MySprite> item = MySprite::create();
    if (!item)
        return nullptr;
    item->setContentSize(kGameItemSize);
    std::string shown = name;
    Globe::substrUtf32String(shown, kNameCharacters);
    item->addButtonLabel(shown, Globe::FONTNAME, 28, 0);
    item->setPosition(position);
    item->setFlag(flag);
    addChild(item.get());
    return item.get();
}

void SearchScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<SearchScreen> self(this);
    Screen::update(dt);
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        // Acting changes the registered items: one press a frame.
        if (MySprite* item = button->asMySprite())
            onPress(item);
        return;
    }
}

void SearchScreen::onPress(MySprite* item)
{
    const std::string flag = item->getFlag();
    if (flag == "game") {
        SaveData::saveSearchHistory({item->getInfoName(), item->getGameId()});
        openGame(item->getGameId());
    } else if (flag == "history") {
        openGame(item->getGameId());
    } else if (item->getTag() == kClearInputTag) {
        emptyInputChar();
    } else if (item->getTag() == kDeleteTag) {
        deleteInputChar();
    } else if (item->getTag() == kClearHistoryTag) {
        clearSearchHistory();
    } else {
        addInputChar(flag);
    }
}

void SearchScreen::openGame(const std::string& gameId)
{
    GameDetailsScreen::s_gameId = gameId;
    ScreenManager::switchToChildScreen(this, GAME_DETAILS_SCREEN);
}

void SearchScreen::numberKeyPressed(stage::KeyCode keyCode)
{
    const int digit = stage::digitOfKey(keyCode);
    if (digit >= 0)
        addInputChar(std::to_string(digit));
}

void SearchScreen::addInputChar(const std::string& text)
{
    if (!isKeyCharacter(text) || keyword.size() >= kMaxLength)
        return;
    keyword += text;
    showKeyword();
    search();
}

void SearchScreen::deleteInputChar()
{
    if (keyword.empty())
        return;
    // The keyword holds only the keys' characters, one byte each.
    keyword.pop_back();
    showKeyword();
    if (!keyword.empty())
        search();
    else
        clearGameList();
}

void SearchScreen::emptyInputChar()
{
    if (keyword.empty())
        return;
    keyword.clear();
    showKeyword();
    clearGameList();
}

void SearchScreen::showKeyword()
{
    if (keyword.empty() && !inputLabel->getString().empty())
        stage::log("SearchScreen: the keyword is empty again; the prompt shows");
    inputLabel->setString(keyword);
    hintLabel->setVisible(keyword.empty());
    s_kept.keyword = keyword;
}

void SearchScreen::search()
{
    // What is listed belongs to the keyword before this change.
    clearGameList();
    const std::string word = keyword;
    searchGate.sendLatest([this, word](NetHander& net) {
        keywordInFlight = word;
        net.getSearchList(word);
    });
}

void SearchScreen::clearGameList()
{
    for (MySprite* item : resultItems)
        removeChild(item);
    resultItems.clear();
    noResultsLabel->setVisible(false);
    s_kept.hasResults = false;
    s_kept.results.clear();
    // An empty keyword wants no answer any more.
    if (keyword.empty())
        searchGate.dropAnswer();
    keepFocus();
}

void SearchScreen::keepFocus()
{
    // The item with the focus may have gone (a result, when a digit key
    // typed on it); the keys are always there.
    if (!getFocusButton())
        changeFocus(firstKey);
}

void SearchScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // An older keyword's answer, or one the screen no longer wants.
    if (!searchGate.isCurrentAnswer(tag))
        return;
    readAnswer(data);
}

void SearchScreen::readAnswer(const std::string& data)
{
    Json::Value list;
    if (!ServiceAnswer::readList(this, data, "SearchList", list))
        return;
    // Every change of the keyword sends or waits; a current answer is for it.
    if (keywordInFlight != keyword) {
        stage::log("SearchScreen: an answer for \"%s\" while \"%s\" is shown", keywordInFlight.c_str(),
                   keyword.c_str());
        return;
    }
    std::vector<Result> results;
    for (unsigned i = 0; i < JsonRead::size(list) && results.size() < kMaxResults; ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        Result result{JsonRead::getString(entry, "GameName"), JsonRead::getString(entry, "GameId"),
                      JsonRead::getString(entry, "CloudGameId"), JsonRead::getString(entry, "CloudGameData")};
        // An entry without a game would open nothing.
        if (result.gameId.empty())
            continue;
        results.push_back(std::move(result));
    }
    showResults(results);
}

void SearchScreen::showResults(const std::vector<Result>& results)
{
    for (MySprite* item : resultItems)
        removeChild(item);
    resultItems.clear();
    for (size_t i = 0; i < results.size() && i < kMaxResults; ++i) {
        const Result& result = results[i];
        MySprite* item = addGameItem(result.gameName, stage::Vec2(kResultsX, kListTop - kListStep * float(i)), "game");
        if (!item)
            continue;
        item->setInfoName(result.gameName);
        item->setGameId(result.gameId);
        item->setCloudGameId(result.cloudGameId);
        item->setCloudGameData(result.cloudGameData);
        resultItems.push_back(item);
    }
    noResultsLabel->setVisible(resultItems.empty());
    stage::log("SearchScreen: %zu results for \"%s\"", resultItems.size(), keyword.c_str());
    s_kept.hasResults = true;
    s_kept.results = results;
}

void SearchScreen::loadSearchHistory()
{
    const std::vector<GameData> history = SaveData::s_searchHistoryVec;
    int row = 0;
    for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
        MySprite* item =
            addGameItem(entry->gameName, stage::Vec2(kHistoryX, kListTop - kListStep * float(row)), "history");
        if (!item)
            continue;
        item->setGameId(entry->gameId);
        historyItems.push_back(item);
        ++row;
    }
}

void SearchScreen::clearSearchHistory()
{
    for (MySprite* item : historyItems)
        removeChild(item);
    historyItems.clear();
    SaveData::clearSearchHistory();
    keepFocus();
}

void SearchScreen::back()
{
    forgetKeptSearch();
    ScreenManager::backToPreviousScreen(this);
}
