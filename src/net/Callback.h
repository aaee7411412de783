// The one operation through which service answers reach their receiver.
// Screens and tab layers implement it as their second base; a NetHander holds
// a plain, non-owning pointer to it.
#pragma once

#include <string>

class Callback {
public:
    // data: the answer body, or "" when the transfer failed.
    // tag: the endpoint name of the request ("GetConfig.ashx", ...).
    // Both are the caller's own copies: the receiver may send new requests or
    // close its NetHander while it handles them.
    virtual void call(const std::string& data, const std::string& tag) = 0;

protected:
    ~Callback() = default;
};
