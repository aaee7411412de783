// The user's messages, newest first: each a card with its text and its time.
// A message longer than a card holds grows its card, and one taller than the
// list could show goes on over further cards, so nothing is cut off; a
// message without text makes no card. The cards take the focus so the list
// scrolls with it; pressing one does nothing. An account without messages
// sees the empty-list picture.
//
// Opened from the personal centre's "message" and, for a logged-in user, from
// the home page's message line. User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"

#include <string>
#include <vector>

class RecordList;

namespace Json {
class Value;
}

class MessageScreen : public BaseScreen {
public:
    static constexpr const char* kEndpoint = "GetUserMessage.ashx";
    // A card of the standard height holds this many lines of text.
    static constexpr int kCardLines = 3;
    // The most lines one card shows; more go on to the next card.
    static constexpr int kMaxCardLines = 15;
    static constexpr float kCardWidth = 1420;
    static constexpr float kCardHeight = 168;
    static constexpr float kLineHeight = 36;
    static constexpr float kCardGap = 16;

    MessageScreen();
    ~MessageScreen() override;

    bool init() override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    RecordList* getList() const { return list; }

private:
    void addMessage(const std::string& text, const std::string& time);
    void addCard(const std::string& text, int lines, const std::string& time);

    RecordList* list = nullptr;
};
