// Script pieces and trace readers shared by the login and game-start
// scenarios. The paths follow the screens' layouts as the focus search walks
// them; each piece says where it starts and where it leaves the focus.
#pragma once

#include "LoginSimRun.h"

#include "Service.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace scenario {

constexpr const char* kPhone = "13800138000";
constexpr const char* kSmsCode = "123456";

// The remote's digit keys, one key line each.
inline std::string digits(const std::string& text)
{
    std::string lines;
    for (char c : text)
        lines += std::string("key ") + c + "\n";
    return lines;
}

// From a fresh start to the home page's phone-login pop-up (focus on the phone field).
inline std::string untilPopUp() { return "until screen 1 30\nuntil dialog 13 20\nwait 0.5\n"; }

// On the pop-up with the focus on the phone field: number, code, confirm.
// The pop-up: phone field on top; code field below it with get-code to its
// right; confirm below them (out of reach while disabled); the tourist
// button at the bottom.
inline std::string logInOnPopUp(const std::string& phone = kPhone, const std::string& code = kSmsCode)
{
    return "key ok\nuntil dialog 12 5\nwait 0.5\n" + digits(phone) + "key ok\nwait 0.5\n" +
           "key down\nkey right\nkey ok\nwait 0.5\n" +  // get-code
           "key left\nkey ok\nuntil dialog 12 5\nwait 0.5\n" + digits(code) + "key ok\nwait 0.5\n" +
           "key down\nkey ok\n";  // confirm
}

// After a first phone login: the welcome hint over the new home page, closed.
inline std::string closeWelcome() { return "until dialog 14 15\nwait 0.5\nkey ok\nwait 1\n"; }

// From the home page's first tab (focused) to the details of game 1002: the
// game-list tab of type 1 is the third to the right; its grid's second
// column lies under the tab.
inline std::string openGame1002() { return "key right\nwait 1\nkey right\nwait 2\nkey down\nwait 0.5\nkey ok\nuntil screen 7 10\nwait 1.5\n"; }

inline int eventIndex(const LoginSimRun& run, const std::string& kind, const std::string& member,
                      const Json::Value& value, int from = 0)
{
    return run.find(kind, member, value, from);
}

// Index of the dialog event of `id` (opened or closed) at or after `from`; -1 when none.
inline int dialogEvent(const LoginSimRun& run, int id, bool open, int from = 0)
{
    for (size_t i = size_t(std::max(from, 0)); i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "dialog" && event["id"] == id && event["open"] == open)
            return int(i);
    }
    return -1;
}

inline std::vector<int> rect(const Json::Value& event)
{
    std::vector<int> out;
    for (const Json::Value& value : event["rect"])
        out.push_back(value.asInt());
    return out;
}

// Focus flags of one screen between two trace indexes, in order.
inline std::vector<std::string> focusFlags(const LoginSimRun& run, int screen, int from = 0, int to = -1)
{
    std::vector<std::string> out;
    const size_t end = to < 0 ? run.trace().size() : size_t(to);
    for (size_t i = size_t(std::max(from, 0)); i < end && i < run.trace().size(); ++i) {
        const Json::Value& event = run.trace()[i];
        if (event["ev"] == "focus" && event["screen"] == screen && (out.empty() || out.back() != event["flag"].asString()))
            out.push_back(event["flag"].asString());
    }
    return out;
}

// Events of one kind between two trace indexes.
inline int countBetween(const LoginSimRun& run, const std::string& kind, const std::string& member,
                        const Json::Value& value, int from, int to)
{
    int n = 0;
    for (int i = std::max(from, 0); i < to && i < int(run.trace().size()); ++i) {
        const Json::Value& event = run.trace()[size_t(i)];
        n += event["ev"].asString() == kind && event[member] == value;
    }
    return n;
}

inline long long timeOf(const LoginSimRun& run, int index)
{
    return index < 0 ? -1 : run.trace()[size_t(index)]["t"].asInt64();
}

// A service of the test's own, for what the simulator's embedded one does
// not offer (a slow answer, another catalogue); the simulator is pointed at
// it through the host's "getServerUrl".
class OwnService {
public:
    explicit OwnService(const std::string& dataDir, const std::string& cataloguePath = "");
    ~OwnService();
    nimbarra::service::Service& service() { return *m_service; }
    // The --host-config text that points the simulator here.
    std::string hostConfig() const;

private:
    std::unique_ptr<nimbarra::service::Service> m_service;
};

}  // namespace scenario
