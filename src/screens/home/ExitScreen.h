// The exit confirmation, opened by Back on the home page's first tab. OK on
// "confirmBtn" stops the picture downloads, tells the host to end the
// application and ends the main loop; "cancelBtn" and Back close it.
#pragma once

#include "screens/home/NoticeDialog.h"

class ExitScreen : public NoticeDialog {
public:
    static stage::RefPtr<ExitScreen> create();

    ExitScreen();
    ~ExitScreen() override;

    bool init() override;
    void clear() override;

    void exitGame();

protected:
    void onButton(const std::string& flag) override;
};
