/*
 * Forwards both calls unchanged to the page functions of ServiceAnswer, the same pageUnreadable
 * that PicturePage calls directly.
 */
#include "screens/content/ContentAnswer.h"

#include "ui/ServiceAnswer.h"

bool ContentAnswer::read(Screen* screen, const std::string& data, const std::string& tag, Json::Value& payload)
{
    return ServiceAnswer::readPage(screen, data, tag, payload);
}

void ContentAnswer::unreadable(Screen* screen, const std::string& tag) { ServiceAnswer::pageUnreadable(screen, tag); }
