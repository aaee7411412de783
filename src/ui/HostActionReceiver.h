// Where the host application's inbound actions land. The JNI entry (and the
// simulated host) call myDoAction, possibly from a thread of the host; its
// only effect is the store of one atomic flag that the user-interface thread
// reads once per frame, so no lock is needed. Screen derives from this class,
// which makes Screen::myDoAction and Screen::s_isCancelWait the names the
// screens use.
#pragma once

#include <atomic>
#include <string>

class HostActionReceiver {
public:
    // Handles "startGameCallBack" (control came back from a streamed game);
    // every other action is accepted and ignored. The data is not used.
    static void myDoAction(const std::string& action, const std::string& data);

    // Set when a game start has ended; the game-details screen clears it.
    static std::atomic<bool> s_isCancelWait;

protected:
    HostActionReceiver() = default;
    ~HostActionReceiver() = default;
};
