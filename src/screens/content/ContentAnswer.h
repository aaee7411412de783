// The answer a content screen needs to show anything at all: accepted, with
// its payload; or told to the user and false: a failed request by the
// network-error dialog (Screen::call opened it), a refusal by its
// description, and an answer that cannot be read by the network-error dialog
// too, as for no answer, never by silence. User-interface thread only.
#pragma once

#include <json/value.h>

#include <string>

class Screen;

class ContentAnswer {
public:
    static bool read(Screen* screen, const std::string& data, const std::string& tag, Json::Value& payload);
    // The answer to `tag` came but holds nothing to show the screen by.
    static void unreadable(Screen* screen, const std::string& tag);
};
