#include "screens/content/ContentAnswer.h"

#include "ui/Screen.h"
#include "ui/ServiceAnswer.h"

#include "stage/Log.h"

namespace {

// Above everything the content screens show, as for a failed request.
constexpr int kErrorDialogZOrder = 300;

}  // namespace

bool ContentAnswer::read(Screen* screen, const std::string& data, const std::string& tag, Json::Value& payload)
{
    if (data.empty())
        return false;
    switch (ServiceAnswer::read(data, payload)) {
    case ServiceAnswer::Outcome::Accepted:
        return true;
    case ServiceAnswer::Outcome::Unreadable:
        unreadable(screen, tag);
        return false;
    default:
        return false;
    }
}

void ContentAnswer::unreadable(Screen* screen, const std::string& tag)
{
    stage::log("the answer to %s cannot be read", tag.c_str());
    if (screen)
        screen->openErrorHint(kErrorDialogZOrder);
}
