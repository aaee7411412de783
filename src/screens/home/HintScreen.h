// The welcome hint: the free diamonds a tourist got and how to get more by
// logging in (type 0), or the welcome after a first phone login (type 1).
// Whoever opens it sets s_hintType first. "confirmBtn" and Back close it.
#pragma once

#include "screens/home/NoticeDialog.h"

class HintScreen : public NoticeDialog {
public:
    enum HintType { HINT_TOURIST = 0, HINT_FIRST_PHONE_LOGIN = 1 };

    static stage::RefPtr<HintScreen> create();

    HintScreen();
    ~HintScreen() override;

    bool init() override;
    void clear() override;

    // The text shown for a hint type, with the numbers of the service configuration.
    static std::string hintText(int hintType);

    static int s_hintType;

protected:
    void onButton(const std::string& flag) override;
};
