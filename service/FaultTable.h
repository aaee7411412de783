// Faults that tests switch on through the control endpoint: per endpoint,
// picture or video a delay, an HTTP status, a garbage body, a cut connection, a body
// that never ends or a Range header that is ignored. Not thread-safe; the service guards it with
// its state lock.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace nimbarra::service {

struct Fault {
    int delayMs = 0;
    int status = 0;  // 0 keeps the normal status
    bool garbage = false;  // the body is replaced by bytes that are no JSON and no picture
    bool cut = false;  // the connection closes after half of the body
    bool ignoreRange = false;  // pictures and videos: a Range header is answered with the whole file
    int remaining = -1;  // how many requests it applies to; -1 until cleared
    bool endless = false;  // endpoints only: the body streams on until the client gives up
};

class FaultTable {
public:
    // `target` is an endpoint name ("GetMenu.ashx"), a picture's key or file
    // name, a video's name or file name, or "*" for every request.
    void set(const std::string& target, const Fault& fault);
    void clear(const std::string& target);
    void clearAll();
    // The fault for a request on any of the names, counting one use of it.
    std::optional<Fault> take(const std::string& name, const std::string& otherName = "");

private:
    std::optional<Fault> takeExact(const std::string& name);
    std::map<std::string, Fault> m_faults;
};

}  // namespace nimbarra::service
