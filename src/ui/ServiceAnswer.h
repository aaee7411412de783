// What a screen or tab layer reads of a service answer before it acts on the
// answer's tag: the envelope, a refusal shown as the envelope's "Description"
// toast, and the payload that "Data" carries as JSON text. An empty answer is
// not read here: Screen::call and MyLayer::call have opened the network-error
// dialog for it already. User-interface thread only.
#pragma once

#include <json/value.h>

#include <string>

class Screen;

class ServiceAnswer {
public:
    enum class Outcome {
        Failed,      // empty: the request failed (the network-error dialog is up)
        Unreadable,  // not an envelope, or "Data" that is not JSON where it is read
        Refused,     // "Result" or "Code" not 0; its "Description" was shown
        Accepted,
    };

    // True with `payload` filled when the envelope reads, "Result" and "Code"
    // are 0 and "Data" is JSON. False for an envelope that does not read, for
    // a refusal (its toast shown) and for a "Data" that does not parse.
    static bool readPayload(const std::string& data, Json::Value& payload);
    // The same, telling the four cases apart.
    static Outcome read(const std::string& data, Json::Value& payload);
    // Only the envelope ("Result", "Code", "Description"), for the answers
    // whose "Data" the screen does not read; a refusal's "Description" is shown.
    static Outcome readEnvelope(const std::string& data);
    // The toast for an answer that came but cannot be read, where saying
    // nothing would leave the user waiting for it.
    static void showUnreadable();

    // The list under `key` in an accepted answer's "Data" (an empty list when
    // the answer has none), for a screen that shows nothing but that list.
    // False when there is nothing to lay out: a failed request (the
    // network-error dialog is up), a refusal (its toast shown), and an answer
    // that cannot be read (no envelope, "Data" that is not JSON, a member
    // `key` that is no list), which is a failed request for the user: the
    // network-error dialog opens over `screen`, whose reload asks again.
    static bool readList(Screen* screen, const std::string& data, const char* key, Json::Value& list);

    // Where the network-error dialog opens over a screen (tab layers open it
    // at kLayerErrorDialogZ, as for an empty answer).
    static constexpr int kErrorDialogZ = 300;
    static constexpr int kLayerErrorDialogZ = 200;
    // The answer a screen needs to show anything at all: true with `payload`
    // when it is accepted. An answer that came but cannot be read (an HTML
    // error page, a captive portal) is a failed request for the user: the
    // network-error dialog with its reload over `screen`, as for no answer
    // (for which Screen::call has opened it already). A refusal's
    // "Description" was shown.
    static bool readPage(Screen* screen, const std::string& data, const std::string& tag, Json::Value& payload,
                         int z = kErrorDialogZ);
    // The answer to `tag` came but holds nothing to show the screen by.
    static void pageUnreadable(Screen* screen, const std::string& tag, int z = kErrorDialogZ);
};
