// The log-out confirmation of the personal centre. OK on "confirmBtn" ends
// the phone account's session on this device, forgets the stored account and
// opens a fresh home page as the device's tourist; "cancelBtn" and Back close it.
#pragma once

#include "screens/home/NoticeDialog.h"

class LogOutScreen : public NoticeDialog {
public:
    static stage::RefPtr<LogOutScreen> create();

    LogOutScreen();
    ~LogOutScreen() override;

    bool init() override;
    void clear() override;

    void logOut();

protected:
    void onButton(const std::string& flag) override;
};
