// The hidden choice of the streaming (GPU) server: the servers the service
// offers, three a row, each with a check box. OK on a server pins it for the
// host's next games ("setForceGS" with its address); OK on the pinned one
// removes the pin (an empty address). Opened only by ten quick presses on the
// profile screen's card.
//
// The pin is remembered by the server's address, not by its place in the
// list: a list that comes back shorter or in another order ticks the server
// with that address, or none, and never hands the host another server.
// User-interface thread only.
#pragma once

#include "ui/Screen.h"

#include "stage/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

class RecordList;
class MySprite;

namespace Json {
class Value;
}

namespace stage {
class CheckBox;
class Label;
}  // namespace stage

class GSChoiceScreen : public Screen {
public:
    // Where the server tiles lie in the list: three a row.
    static constexpr int kColumns = 3;
    static constexpr float kItemWidth = 476;
    static constexpr float kItemHeight = 290;
    // A list of more servers than this is cut there. A service lists a few
    // regions' servers; each tile is a picture, a check box and a label, and
    // tens of thousands of them (a broken or hostile answer well within the
    // HTTP client's limit) held the user-interface thread for seconds.
    static constexpr size_t kMaxServers = 300;

    GSChoiceScreen();
    ~GSChoiceScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    // Pins the pressed server, or removes the pin when it is the pinned one.
    void itemCallback(MySprite* item);

    // The address the host was last told to use; "" for none. It outlives
    // the screen, so the next visit shows the choice again.
    static std::string s_pinnedServer;

    // What the screen shows, for tests.
    RecordList* getList() const { return list; }
    const std::vector<MySprite*>& getItems() const { return items; }
    stage::Label* getAddressLabel(size_t index) const;
    stage::CheckBox* getCheckBox(size_t index) const;
    // The listed server that is pinned; -1 when none of them is.
    int getCurChoiceIndex() const { return curChoiceIndex; }

private:
    void onServerList(const Json::Value& servers);
    MySprite* addServer(int index, const std::string& address);

    RecordList* list = nullptr;
    // One entry per server shown, by PageId; the item carries its address
    // (BaseInfo's url). The item is the scene graph's; its label (null when
    // it could not be made) and box are held here as well until the screen goes.
    std::vector<MySprite*> items;
    std::vector<stage::RefPtr<stage::Label>> addressLabels;
    std::vector<stage::RefPtr<stage::CheckBox>> checkBoxes;
    int curChoiceIndex = -1;
};
