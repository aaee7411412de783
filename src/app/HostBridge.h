// The synchronous channel to the host application: one JSON command text in,
// one reply text out. On a device the JNI bridge answers, on the desktop the
// simulated host, in tests a fake. Globe::callJava goes through the active
// bridge; with none installed every command answers "" (a host that lacks the
// bridge class behaves the same way).
#pragma once

#include <string>

class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    // Sends one command message and waits for the host's reply.
    virtual std::string call(const std::string& message) = 0;

    // The bridge commands go to; nullptr when none is installed. The bridge is
    // not owned: whoever installs it keeps it alive until it is replaced or
    // cleared. Installation may happen on any thread (the JNI bridge installs
    // itself while the host loads the library); the pointer is atomic.
    static HostBridge* getActive();
    // Returns the bridge that was active before.
    static HostBridge* setActive(HostBridge* bridge);
    // Clears the active bridge only if it is still `bridge` (a bridge going away
    // must not remove one installed after it).
    static void clearActive(HostBridge* bridge);

    // Installs a bridge for the lifetime of a scope and puts the previous one
    // back afterwards (tests, the simulator's run).
    class Scope {
    public:
        explicit Scope(HostBridge* bridge) : m_previous(setActive(bridge)) {}
        ~Scope() { setActive(m_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HostBridge* m_previous;
    };
};
