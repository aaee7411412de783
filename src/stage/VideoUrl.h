// What a video view was given to play, read from its URL: a simulated video
// ("sim-video://NAME?length=S", no decoding), a stream over HTTP or HTTPS, or
// a local file ("file:///path" or an absolute path). Anything else is refused.
//
// Stage-internal; reads no file and opens no connection.
#pragma once

#include <string>

namespace stage {

struct VideoUrl {
    enum class Kind { Invalid, Simulated, Network, File };

    static constexpr double kDefaultSimulatedLength = 10.0;

    static VideoUrl parse(const std::string& url);

    Kind kind = Kind::Invalid;
    // Why an invalid URL was refused, for the log.
    std::string problem;
    // The last path segment, decoded ("video" when there is none).
    std::string name;
    // Simulated only: the "length" query parameter when it is a finite
    // positive number of seconds written out completely, else the default.
    double simulatedLength = kDefaultSimulatedLength;
    // Network: the URL as given. File: the decoded path.
    std::string location;
};

// The URL as it may appear in a log: a query can carry tokens.
std::string videoUrlForLog(const std::string& url);

}  // namespace stage
