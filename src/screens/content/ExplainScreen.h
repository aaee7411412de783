// The user notice that came with the service configuration at start: one
// entry per line of it on a panel, the list scrolling as the focus moves down.
// Blank lines make no entry; a line taller than the panel goes on over
// further entries. Pressing an entry does nothing. No request is sent.
//
// Opened from the personal centre's "explain". User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"

#include <string>

class RecordList;

class ExplainScreen : public BaseScreen {
public:
    static constexpr float kListWidth = 1455;
    static constexpr float kListHeight = 885;
    static constexpr float kFontSize = 35;
    static constexpr float kTextWidth = 1330;
    static constexpr float kLineHeight = 40;
    static constexpr float kGap = 30;
    // The most lines one entry shows, well inside the panel's height.
    static constexpr int kMaxEntryLines = 15;
    // A notice of more entries than this is cut there: it would take the
    // user-interface thread too long to lay out.
    static constexpr size_t kMaxEntries = 400;

    ExplainScreen();
    ~ExplainScreen() override;

    bool init() override;
    void back() override;

    RecordList* getList() const { return list; }

private:
    void addEntry(const std::string& text);

    RecordList* list = nullptr;
};
