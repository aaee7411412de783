#include "ui/ServiceAnswer.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/ParseTools.h"

bool ServiceAnswer::readPayload(const std::string& data, Json::Value& payload)
{
    stage::RefPtr<InterFaceObject> envelope = ParseTools::parseInterFaceObject(data);
    if (!envelope)
        return false;
    if (!envelope->isSuccess()) {
        Globe::showHintText(envelope->description);
        return false;
    }
    return JsonRead::parse(envelope->data, payload);
}
