// What a screen or tab layer reads of a service answer before it acts on the
// answer's tag: the envelope, a refusal shown as the envelope's "Description"
// toast, and the payload that "Data" carries as JSON text. An empty answer is
// not read here: Screen::call and MyLayer::call have opened the network-error
// dialog for it already. User-interface thread only.
#pragma once

#include <json/value.h>

#include <string>

class ServiceAnswer {
public:
    // True with `payload` filled when the envelope reads, "Result" and "Code"
    // are 0 and "Data" is JSON. False for an envelope that does not read, for
    // a refusal (its toast shown) and for a "Data" that does not parse.
    static bool readPayload(const std::string& data, Json::Value& payload);
};
