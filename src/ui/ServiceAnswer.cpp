/*
 * Sorts a service answer into failed, unreadable, refused or accepted, and hands out the JSON
 * inside an accepted one. An answer has two layers: an envelope with a success flag and a
 * description, and a data text that is parsed as JSON in a second step. A refusal shows its
 * description while the envelope is read, so callers add no message of their own; an unreadable
 * answer is left for them to report, which readList and readPage do through pageUnreadable.
 */
#include "ui/ServiceAnswer.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/ParseTools.h"
#include "ui/Screen.h"

#include "stage/Log.h"

namespace {

ServiceAnswer::Outcome readEnvelopeInto(const std::string& data, stage::RefPtr<InterFaceObject>& envelope)
{
    // Nothing is shown for an empty answer, since Screen::call opens the network-error dialog for
    // it.
    if (data.empty())
        return ServiceAnswer::Outcome::Failed;
    envelope = ParseTools::parseInterFaceObject(data);
    if (!envelope)
        return ServiceAnswer::Outcome::Unreadable;
    if (!envelope->isSuccess()) {
        Globe::showHintText(envelope->description);
        return ServiceAnswer::Outcome::Refused;
    }
    return ServiceAnswer::Outcome::Accepted;
}

}  // namespace

bool ServiceAnswer::readPayload(const std::string& data, Json::Value& payload)
{
    return read(data, payload) == Outcome::Accepted;
}

ServiceAnswer::Outcome ServiceAnswer::read(const std::string& data, Json::Value& payload)
{
    stage::RefPtr<InterFaceObject> envelope;
    const Outcome outcome = readEnvelopeInto(data, envelope);
    if (outcome != Outcome::Accepted)
        return outcome;
    // A good envelope around data that does not parse is unreadable too, so Accepted from here
    // vouches for both layers, whereas readEnvelope vouches for the first alone.
    return JsonRead::parse(envelope->data, payload) ? Outcome::Accepted : Outcome::Unreadable;
}

ServiceAnswer::Outcome ServiceAnswer::readEnvelope(const std::string& data)
{
    stage::RefPtr<InterFaceObject> envelope;
    return readEnvelopeInto(data, envelope);
}

void ServiceAnswer::showUnreadable() { Globe::showHintText(Texts::display(TextId::AnswerUnreadable)); }

bool ServiceAnswer::readList(Screen* screen, const std::string& data, const char* key, Json::Value& list)
{
    Json::Value payload;
    const Outcome outcome = read(data, payload);
    if (outcome == Outcome::Failed || outcome == Outcome::Refused)
        return false;
    const Json::Value& member = JsonRead::get(payload, key);
    // No list at all is no record; a list of another type is no answer.
    if (outcome == Outcome::Unreadable || (!member.isNull() && !member.isArray())) {
        pageUnreadable(screen, key);
        return false;
    }
    // An absent or null member gives an empty array and true, so the caller can loop over the list
    // without a check; an object or a string under the key has already ended in the error dialog.
    list = member.isArray() ? member : Json::Value(Json::arrayValue);
    return true;
}

bool ServiceAnswer::readPage(Screen* screen, const std::string& data, const std::string& tag, Json::Value& payload,
                             int z)
{
    switch (read(data, payload)) {
    case Outcome::Accepted:
        return true;
    case Outcome::Unreadable:
        pageUnreadable(screen, tag, z);
        return false;
    case Outcome::Failed:
    case Outcome::Refused:
        break;
    }
    return false;
}

void ServiceAnswer::pageUnreadable(Screen* screen, const std::string& tag, int z)
{
    stage::log("ServiceAnswer: the answer (%s) cannot be read", tag.c_str());
    // A null screen gets the log line without a dialog.
    if (screen)
        screen->openErrorHint(z);
}
