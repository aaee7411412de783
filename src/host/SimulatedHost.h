// SimulatedHost: the desktop stand-in for the Android host application. It
// answers every command of the host channel as a real host would: the
// sixteen start-up queries from a JSON configuration, the clock, analytics,
// payment, game starts, the GPU server choice, phone pairing, QR pictures and
// the end of the application. Its inbound actions enter the core through the
// same entry as the JNI bridge (HostActionReceiver::myDoAction).
//
// Time is the director's: "getCurrentTime" reads the director's total time
// (virtual in headless runs) and delayed work ("startGameCallBack", the
// payment notification) is due on that clock and runs at the end of a frame,
// on the user-interface thread. Nothing here reads the wall clock, so a
// headless run gives the same answers every time.
//
// User-interface thread only, like the core that calls it.
#pragma once

#include "app/HostBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimulatedHost : public HostBridge {
public:
    struct Options {
        // The default answer to "getServerUrl" (the embedded service), ending with "/".
        std::string serverUrl;
        // Where the analytics log is written; "" keeps no file.
        std::string dataDir;
    };

    // The configuration file (--host-config). Every member is optional.
    //   "answers": {"getUserId": "…", …}  replies to the start-up queries
    //                                     (or any other command answered by text)
    //   "startGameCallbackDelay": 3.0     seconds until "startGameCallBack";
    //                                     negative: never (the game never returns)
    //   "payNotify": true                 false: the same as "payOutcome": "never"
    //   "payOutcome": "paid"              how a payment ends: "paid" or "failed"
    //                                     (told to notifyUrl, "failed" with
    //                                     PayResult=1), or "never" (the user
    //                                     leaves the payment page: no notice)
    //   "payNotifyDelay": 0.5             seconds from "pay" to the notification
    //   "connectString": "…"              reply to "getSJCKConnectStr" (""
    //                                     too); without it every visit of the
    //                                     pairing screen gets a new session
    //   "makeQrCode": true                false: "getQRCode" makes no picture
    //   "qrCodeReply": "…"                reply to "getQRCode" in place of the
    //                                     file written (a host that names
    //                                     another file, or a bad one)
    //   "clockBaseMs": 1700000000000      added to the director's time, so the
    //                                     clock reads like a device's epoch time
    // A value out of its range (see the limits below) is refused, like a
    // value of the wrong type.
    enum class PayOutcome { Paid, Failed, Never };

    struct Settings {
        double startGameCallbackDelay = 3.0;
        bool payNotify = true;
        PayOutcome payOutcome = PayOutcome::Paid;
        double payNotifyDelay = 0.5;
        // Unset: "device=<device id>&session=<n>", n counting the requests.
        std::optional<std::string> connectString;
        bool makeQrCode = true;
        std::optional<std::string> qrCodeReply;
        long long clockBaseMs = 1700000000000LL;
    };

    // A command seen by the host. The "key" of "startGame" is masked, so
    // listeners and logs never hold the signing key.
    struct Command {
        std::string order;
        std::string info;
    };

    // A game start as the host's cloud-game client would receive it.
    struct Launch {
        std::string myGameId;
        std::string gameId;
        double time = 0;  // director milliseconds
    };

    using CommandListener = std::function<void(const Command& command)>;
    using ActionListener = std::function<void(const std::string& action, const std::string& data)>;
    using AnalyticsListener = std::function<void(const std::string& order, const std::string& info)>;

    // A configuration is a few lines; a file past this is no configuration
    // and is refused before it fills memory.
    static constexpr size_t kMaxConfigBytes = 1024 * 1024;
    // The latest clock base: the last millisecond of the year 9999. Any epoch
    // time a device reports lies below it, and the clock's sums stay far from
    // the limits of 64-bit arithmetic.
    static constexpr long long kMaxClockBaseMs = 253402300799999LL;
    // The longest delay of a callback or a payment notification: a day.
    static constexpr double kMaxDelaySeconds = 86400;

    explicit SimulatedHost(Options options);
    ~SimulatedHost() override;

    // Reads the configuration; on failure nothing changes and `error` says why.
    bool loadConfig(const std::string& path, std::string& error);
    bool loadConfigText(const std::string& text, std::string& error);
    // Whether loadConfigText would take the text, without a host to load it
    // into: a program can refuse a bad file before it starts anything.
    static bool checkConfigText(const std::string& text, std::string& error);

    std::string call(const std::string& message) override;

    // The host's clock in milliseconds, as "getCurrentTime" reads it: the
    // clock base plus the director's time.
    long long clockMs() const;

    // Hooks for the simulator's trace and for tests.
    void setCommandListener(CommandListener listener);
    void setActionListener(ActionListener listener);
    void setAnalyticsListener(AnalyticsListener listener);

    // Sends an inbound action now, as the host would (the simulator's script
    // line "action NAME" comes through here too).
    void sendAction(const std::string& action, const std::string& data);

    // The reply to a start-up query, or "" for an unknown one.
    std::string answerFor(const std::string& order) const;
    const Settings& getSettings() const;
    const std::vector<Command>& getCommands() const;
    const std::vector<Launch>& getLaunches() const;
    const std::string& getForcedGpuServer() const;
    bool isExitRequested() const;
    // Path of the analytics log (JSON lines), "" when there is no data dir.
    std::string getAnalyticsLogPath() const;
    // Delayed work that has not run yet.
    size_t pendingWorkCount() const;

    // Writes a QR picture of `content` as a PNG of width × height, dark
    // modules on `argb` (the background, -1 being opaque white), with a
    // quiet zone of four modules. False when the code does not fit or the
    // file cannot be written.
    static bool writeQrPicture(const std::string& content, int width, int height, int argb,
                               const std::string& path);

private:
    static bool readConfig(const std::string& text, Settings& settings, std::map<std::string, std::string>& answers,
                           std::string& error);

    struct State;
    std::shared_ptr<State> m_state;
};
