// Finding a game by keyword: a grid of 36 letter and digit keys (the remote's
// digit keys type too), the keyword sent after every change, up to eight
// matching games, and a column of the last eight games opened from the
// results (SaveData's history, newest on top). A result or a history entry
// opens the game's details.
//
// The results on screen always belong to the keyword on screen: a change
// clears them, one search is out at a time and the newest keyword waits for
// it (RequestGate::sendLatest), an answer for a keyword no longer shown is
// dropped. What the user typed and found is kept while a game opened from
// here is shown, and comes back with Back; the home page's entry starts a
// new search (HomeNavigation::openSearch).
//
// User-interface thread only.
#pragma once

#include "ui/RequestGate.h"
#include "ui/Screen.h"

#include <string>
#include <vector>

class MySprite;

namespace stage {
class Label;
}

class SearchScreen : public Screen {
public:
    static constexpr size_t kMaxLength = 15;
    static constexpr size_t kMaxResults = 8;
    // A name longer than this many characters shows its first 13 and "...".
    static constexpr int kNameCharacters = 14;
    // Item tags of the three buttons; the keys are tagged 0 to 35.
    static constexpr int kClearInputTag = 36;
    static constexpr int kDeleteTag = 37;
    static constexpr int kClearHistoryTag = 38;
    static constexpr const char* kEndpoint = "GetSearchList.ashx";

    SearchScreen();
    ~SearchScreen() override;

    bool init() override;
    void update(float dt) override;
    void call(const std::string& data, const std::string& tag) override;
    void back() override;
    void numberKeyPressed(stage::KeyCode keyCode) override;

    void addInputChar(const std::string& text);
    void deleteInputChar();
    void emptyInputChar();
    void search();
    void clearGameList();
    void loadSearchHistory();
    void clearSearchHistory();

    // Forgets what the last visit typed and found: the next search screen
    // starts empty, with its first key focused.
    static void forgetKeptSearch();

    const std::string& getKeyword() const { return keyword; }
    const std::vector<MySprite*>& getResultItems() const { return resultItems; }
    const std::vector<MySprite*>& getHistoryItems() const { return historyItems; }
    stage::Label* getInputLabel() const { return inputLabel; }
    stage::Label* getHintLabel() const { return hintLabel; }
    // Shown when the service found nothing for the keyword.
    stage::Label* getNoResultsLabel() const { return noResultsLabel; }
    bool isSearching() const { return !searchGate.isOpen(); }

    // One game of an answer.
    struct Result {
        std::string gameName;
        std::string gameId;
        std::string cloudGameId;
        std::string cloudGameData;
    };

private:
    // What is kept while a game opened from here is shown.
    struct Kept {
        std::string keyword;
        // The results of `keyword` came (possibly none).
        bool hasResults = false;
        std::vector<Result> results;
    };

    bool build();
    MySprite* addButton(const std::string& picture, const std::string& selected, const stage::Size& size,
                        const std::string& text, int fontSize, const stage::Vec2& position, int tag,
                        const std::string& flag);
    MySprite* addGameItem(const std::string& name, const stage::Vec2& position, const std::string& flag);
    void showKeyword();
    void showResults(const std::vector<Result>& results);
    void onPress(MySprite* item);
    void openGame(const std::string& gameId);
    void readAnswer(const std::string& data);
    void keepFocus();

    std::vector<MySprite*> resultItems;
    std::vector<MySprite*> historyItems;
    stage::Label* inputLabel = nullptr;
    stage::Label* hintLabel = nullptr;
    stage::Label* noResultsLabel = nullptr;
    MySprite* firstKey = nullptr;
    std::string keyword;
    std::string promptText;
    // The keyword of the request out, set as it is sent.
    std::string keywordInFlight;
    RequestGate searchGate{this, kEndpoint};

    static Kept s_kept;
};
