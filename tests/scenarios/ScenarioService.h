// A service for scenarios that need one of their own: started here on
// loopback, with accounts made through the core's client before the run,
// and a host configuration that points the simulator at it. Also seeds and
// reads the simulator's data directory as the core's own stores see it.
#pragma once

#include "Service.h"
#include "host/SimulatedHost.h"

#include <functional>
#include <memory>
#include <string>

class NetHander;

class ScenarioService {
public:
    static constexpr const char* kDevice = "99999999111";
    static constexpr const char* kPhone = "13800138000";

    ScenarioService();
    ~ScenarioService();

    // Starts on `port` (0: a free one); returns the port, or -1.
    int start(int port = 0);
    void stop();
    int port() const { return m_port; }
    // The --host-config text that sends the simulator's requests here, with
    // the members of `extra` (a JSON object, "" for none) laid over it.
    std::string hostConfig(const std::string& extra = "") const;

    // The device's tourist account, and a phone account logged in with the
    // SMS code; returns the phone's password token.
    bool makeTouristAccount();
    std::string makePhoneAccount(const std::string& phone);

    // A run that starts with `phone` logged in: the device's tourist
    // account, the phone account, and its token stored in `dataDir`.
    bool storeLoggedIn(const std::string& dataDir, const std::string& phone);

    // The stored account of a data directory, as the start-up reads it.
    static void storeAccount(const std::string& dataDir, const std::string& phone, const std::string& token);
    static std::string storedPhone(const std::string& dataDir);

private:
    std::string ask(const char* tag, const std::function<void(NetHander&)>& send);

    std::string m_dataDir;
    int m_port = -1;
    std::unique_ptr<nimbarra::service::Service> m_service;
    std::unique_ptr<SimulatedHost> m_host;
    std::unique_ptr<HostBridge::Scope> m_scope;
};
