// The network-error dialog: laid over a screen whose request failed, it
// offers only a reload of the current screen. Back does nothing, so the user
// cannot carry on with a screen that lacks its data.
#pragma once

#include "screens/home/NoticeDialog.h"

class ErrorHintScreen : public NoticeDialog {
public:
    ErrorHintScreen();
    ~ErrorHintScreen() override;

    bool init() override;
    void back() override;
    void clear() override;

protected:
    void onButton(const std::string& flag) override;
};
