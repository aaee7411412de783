/*
 * Turns fuzzer bytes into a damaged variant of a real JSON answer. The answer is an envelope
 * object whose "Data" member may be text holding a second JSON document; mutateAnswer() parses
 * both, lets mutateOnce() change one to three nodes in either tree, puts the inner tree back as
 * text and writes the whole out. Choices are drawn from one ByteSource, so the order of the draws
 * is part of what an input means. The writer is a local one that passes string bytes through
 * unchecked, which is how invalid UTF-8 reaches the output.
 */
#include "AnswerMutator.h"

#include <json/reader.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace screenfuzz {

// Returns a value below count, or 0 without using up a byte when there is nothing to choose. With
// count 300, the bytes 0x01 and 0x90 make 400, and 400 % 300 picks 100.
uint32_t ByteSource::pick(uint32_t count)
{
    if (count <= 1)
        return 0;
    // Two bytes for choices among many (the nodes of a long answer).
    uint32_t value = byte();
    // One byte reaches 256 choices, two reach 65536; entries beyond that are not picked.
    if (count > 256)
        value = value << 8 | byte();
    return value % count;
}

std::string ByteSource::rest()
{
    std::string out(reinterpret_cast<const char*>(m_data) + m_position, m_size - m_position);
    // Marks the input as used up, so a second call returns an empty string.
    m_position = m_size;
    return out;
}

namespace {

// Escapes just what JSON demands. Bytes from 0x80 up are copied as they are, so broken UTF-8 from
// withInvalidUtf8() survives.
void writeString(const std::string& text, std::string& out)
{
    out += '"';
    // The unsigned type matters: as a signed char, 0xff would be negative and pass the test for
    // control characters below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

void writeValue(const Json::Value& value, std::string& out)
{
    switch (value.type()) {
    case Json::nullValue:
        out += "null";
        break;
    case Json::intValue:
        out += std::to_string(value.asLargestInt());
        break;
    case Json::uintValue:
        out += std::to_string(value.asLargestUInt());
        break;
    case Json::realValue: {
        char number[40];
        // 17 significant digits bring a double back exactly when it is read again. A whole number
        // loses its point, so 2.0 is written as 2.
        std::snprintf(number, sizeof number, "%.17g", value.asDouble());
        out += number;
        break;
    }
    case Json::stringValue:
        writeString(value.asString(), out);
        break;
    case Json::booleanValue:
        out += value.asBool() ? "true" : "false";
        break;
    case Json::arrayValue:
        out += '[';
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            if (i)
                out += ',';
            writeValue(value[i], out);
        }
        out += ']';
        break;
    case Json::objectValue: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            writeString(it.name(), out);
            out += ':';
            writeValue(*it, out);
        }
        out += '}';
        break;
    }
    }
}

// Returns false for malformed text as well as for what the reader throws on, such as nesting past
// its limit. Callers use `out` only after true, or replace it.
bool parseJson(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

// A node of the tree being mutated, with the way to it from its parent.
struct Node {
    // Points into the live tree, so a Node is good only until the tree around it changes;
    // mutateOnce() collects anew each time for that reason.
    Json::Value* value;
    Json::Value* parent;  // null for the root
    std::string member;   // when the parent is an object
    // Used when the parent is an array.
    Json::ArrayIndex index = 0;
};

// Lists a node before its children, so the root is entry 0 and the list is never empty.
// {"a":[1,2]} gives four entries: the object, the array, 1 and 2.
void collect(Json::Value& value, Json::Value* parent, const std::string& member, Json::ArrayIndex index,
             std::vector<Node>& out)
{
    out.push_back({&value, parent, member, index});
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames())
            collect(value[name], &value, name, 0, out);
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            collect(value[i], &value, "", i, out);
    }
}

// Values of every JSON type, the edges of the integer types the screens read
// into, and texts that look like numbers.
Json::Value sampleValue(uint32_t which)
{
    switch (which % 22) {
    case 0: return Json::Value();
    case 1: return Json::Value(true);
    case 2: return Json::Value(false);
    case 3: return Json::Value(0);
    case 4: return Json::Value(-1);
    // Widened to 64 bits before adding, since 2147483647 + 1 would overflow an int.
    case 5: return Json::Value(Json::Int64(std::numeric_limits<int32_t>::max()) + 1);
    case 6: return Json::Value(Json::Int64(std::numeric_limits<int32_t>::min()) - 1);
    case 7: return Json::Value(std::numeric_limits<Json::Int64>::min());
    case 8: return Json::Value(std::numeric_limits<Json::Int64>::max());
    case 9: return Json::Value(std::numeric_limits<Json::UInt64>::max());
    case 10: return Json::Value(1e308);
    case 11: return Json::Value(-1e308);
    case 12: return Json::Value(0.5);
    case 13: return Json::Value("");
    case 14: return Json::Value("-1");
    case 15: return Json::Value("99999999999999999999");
    case 16: return Json::Value("2147483648");
    case 17: return Json::Value("12abc");
    case 18: return Json::Value(Json::arrayValue);
    case 19: return Json::Value(Json::objectValue);
    case 20: return Json::Value(" ");
    default: return Json::Value("%s%n%x");
    }
}

Json::Value numberExtreme(uint32_t which)
{
    static const int64_t kSigned[] = {-1,
                                      0,
                                      std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max(),
                                      int64_t(std::numeric_limits<int32_t>::max()) + 1,
                                      std::numeric_limits<int64_t>::min(),
                                      std::numeric_limits<int64_t>::max(),
                                      -86400000,
                                      99999999};
    const uint32_t count = sizeof kSigned / sizeof kSigned[0];
    // The table fills remainders 0 to 8; 9 is the largest unsigned value, 10 is -1e308 and 11 is
    // 1e-308.
    if (which % 12 < count)
        return Json::Value(Json::Int64(kSigned[which % 12]));
    if (which % 12 == count)
        return Json::Value(std::numeric_limits<Json::UInt64>::max());
    return Json::Value(which % 12 == count + 1 ? -1e308 : 1e-308);
}

const char* const kInvalidUtf8[] = {
    "\xff",              // never in UTF-8
    "\xc3",              // a lead byte without its continuation
    "\xe4\xb8",          // a three-byte character cut short
    "\xc0\xaf",          // an overlong slash
    "\xed\xa0\x80",      // a surrogate
    "\xf4\x90\x80\x80",  // past U+10FFFF
    "\x80\x80",          // continuations without a lead
};

std::string withInvalidUtf8(const std::string& text, ByteSource& source)
{
    std::string bytes = kInvalidUtf8[source.pick(sizeof kInvalidUtf8 / sizeof kInvalidUtf8[0])];
    if (source.pick(4) == 0)
        bytes.push_back('\0');
    // One more place than there are bytes, so the end counts too: "abc" offers 0 to 3. The cap
    // keeps the count within the two bytes pick() reads. The place may fall inside a multi-byte
    // character and split it.
    const size_t at = text.empty() ? 0 : source.pick(uint32_t(std::min<size_t>(text.size() + 1, 65535)));
    std::string out = text;
    out.insert(std::min(at, out.size()), bytes);
    return out;
}

const char* const kLongPatterns[] = {"游戏", "a", "\n", "W ", "<b>&amp;", "%s%n", "\xe2\x80\xae"};

std::string longText(ByteSource& source, size_t budget)
{
    static const size_t kLengths[] = {300, 5000, 60000, 300000, 1500000};
    size_t length = kLengths[source.pick(sizeof kLengths / sizeof kLengths[0])];
    length = std::min(length, budget);
    const std::string pattern = kLongPatterns[source.pick(sizeof kLongPatterns / sizeof kLongPatterns[0])];
    std::string out;
    out.reserve(length + pattern.size());
    // Whole patterns are added, so the text can pass the length by less than one pattern: 5000
    // bytes of a three-byte pattern become 5001.
    while (out.size() < length)
        out += pattern;
    return out;
}

Json::Value nested(ByteSource& source)
{
    // Below, at and past the readers' nesting limit of 1000.
    static const int kDepths[] = {60, 999, 1001, 3000};
    const int depth = kDepths[source.pick(4)];
    const bool objects = source.pick(2) == 1;
    Json::Value root = objects ? Json::Value(Json::objectValue) : Json::Value(Json::arrayValue);
    Json::Value* inner = &root;
    // Starts at 1 because the root is the first level; a depth of 60 means 60 containers in all.
    for (int i = 1; i < depth; ++i) {
        Json::Value child = objects ? Json::Value(Json::objectValue) : Json::Value(Json::arrayValue);
        // `inner` must point at the copy stored in the tree, not at `child`, which is gone after
        // this round.
        inner = objects ? &((*inner)["a"] = child) : &inner->append(child);
    }
    return root;
}

// Many copies of `element`, as many as `budget` bytes of text hold.
Json::Value manyCopies(const Json::Value& element, ByteSource& source, size_t budget)
{
    static const size_t kCounts[] = {50, 1000, 20000, 200000};
    size_t count = kCounts[source.pick(4)];
    // The extra byte is the comma. An element written as "ab" takes 4 + 1 bytes, so a budget of
    // 1000 allows 200 copies; an element larger than the budget gives an empty array.
    const size_t each = writeRawJson(element).size() + 1;
    count = std::min(count, budget / each);
    Json::Value out(Json::arrayValue);
    for (size_t i = 0; i < count; ++i)
        out.append(element);
    return out;
}

// OP_COUNT must stay last: it is the number of choices given to pick(), so an operation added
// before it joins the draw.
enum Operation {
    OP_TYPE_SWAP,
    OP_REMOVE,
    OP_NUMBER,
    OP_NESTING,
    OP_INVALID_UTF8,
    OP_LONG_TEXT,
    OP_MANY_ELEMENTS,
    OP_RESULT_AND_CODE,
    OP_COUNT
};

// The root has no parent to be taken from and becomes null instead. In an array the later elements
// move down by one. Unless it is the root, the node's value pointer must not be used afterwards.
void removeNode(const Node& node)
{
    if (!node.parent) {
        *node.value = Json::Value();
    } else if (node.parent->isObject()) {
        node.parent->removeMember(node.member);
    } else {
        Json::Value removed;
        node.parent->removeIndex(node.index, &removed);
    }
}

// The refusals and swaps of the envelope's two status members.
void mutateStatus(Json::Value& envelope, ByteSource& source)
{
    // An earlier round may have turned the envelope into a number or an array, and jsoncpp does
    // not allow member access by name on those.
    if (!envelope.isObject())
        envelope = Json::Value(Json::objectValue);
    switch (source.pick(5)) {
    case 0: {
        // Saved first, because the next line overwrites it. A member that is missing is created as
        // null by the access, so the swap then moves a null.
        Json::Value result = envelope["Result"];
        envelope["Result"] = envelope["Code"];
        envelope["Code"] = result;
        break;
    }
    case 1:
        envelope["Result"] = numberExtreme(source.byte());
        break;
    case 2:
        envelope["Code"] = numberExtreme(source.byte());
        break;
    case 3:
        envelope[source.pick(2) ? "Result" : "Code"] = sampleValue(source.byte());
        break;
    default:
        envelope["Description"] = source.pick(2) ? sampleValue(source.byte()) : Json::Value(longText(source, 100000));
        break;
    }
}

void mutateOnce(Json::Value& root, bool isEnvelope, ByteSource& source, size_t budget)
{
    std::vector<Node> nodes;
    collect(root, nullptr, "", 0, nodes);
    // A copy, so member name and index stay usable while the tree changes.
    const Node node = nodes[source.pick(uint32_t(nodes.size()))];
    Json::Value& value = *node.value;
    switch (Operation(source.pick(OP_COUNT))) {
    case OP_TYPE_SWAP:
        value = sampleValue(source.byte());
        break;
    case OP_REMOVE:
        removeNode(node);
        break;
    case OP_NUMBER:
        // Half the string nodes stay strings and get the digits as text, such as "2147483647",
        // which reaches code that converts text to numbers. Other nodes skip the extra draw.
        if (value.isString() && source.pick(2))
            value = numberExtreme(source.byte()).asString();
        else
            value = numberExtreme(source.byte());
        break;
    case OP_NESTING:
        value = nested(source);
        break;
    case OP_INVALID_UTF8:
        // A node that is not a string is replaced by text made of the invalid bytes alone.
        value = withInvalidUtf8(value.isString() ? value.asString() : "", source);
        break;
    case OP_LONG_TEXT:
        value = longText(source, budget);
        break;
    case OP_MANY_ELEMENTS:
        // A filled array is replaced by copies of one of its own elements, so [1,2] may become
        // [2,2,2,...]. Anything else, an empty array included, becomes an array of copies of
        // itself.
        if (value.isArray() && !value.empty())
            value = manyCopies(value[source.pick(value.size())], source, budget);
        else
            value = manyCopies(value, source, budget);
        break;
    case OP_RESULT_AND_CODE:
        // Works on the root whichever node was picked, since the status members sit at the top of
        // the envelope. In the "Data" tree this is a second chance for a type swap.
        if (isEnvelope)
            mutateStatus(root, source);
        else
            value = sampleValue(source.byte());
        break;
    // pick() stays below OP_COUNT, so this is not reached; it just completes the switch.
    case OP_COUNT:
        break;
    }
}

}  // namespace

std::string writeRawJson(const Json::Value& value)
{
    std::string out;
    writeValue(value, out);
    return out;
}

std::string mutateAnswer(const std::string& realAnswer, ByteSource& source)
{
    // Of 16 modes, 14 returns the remaining bytes as the body, 15 wraps them in an envelope, and 0
    // to 13 mutate the real answer.
    const uint32_t mode = source.pick(16);
    if (mode == 14)
        return source.rest().substr(0, kMaxBodyBytes);
    Json::Value envelope;
    // An answer that cannot be used still gives a run: the mutations then start from an empty
    // object.
    if (!parseJson(realAnswer, envelope) || !envelope.isObject())
        envelope = Json::Value(Json::objectValue);
    if (mode == 15) {
        // An accepted envelope whose "Data" is whatever the rest says.
        envelope["Result"] = 0;
        envelope["Code"] = 0;
        envelope["Data"] = source.rest().substr(0, kMaxBodyBytes / 2);
        return writeRawJson(envelope);
    }
    Json::Value data;
    // Kept as a copy to tell, after the mutations, whether the envelope's own "Data" was touched.
    const Json::Value original = envelope.get("Data", Json::Value());
    const std::string dataText = original.isString() ? original.asString() : "";
    const bool hasData = original.isString() && parseJson(dataText, data);
    // "Data" is text inside the envelope, so its escapes can nearly double it.
    const size_t budget = kMaxBodyBytes / 3;
    const uint32_t count = 1 + source.pick(3);
    for (uint32_t i = 0; i < count; ++i) {
        // With a readable "Data", three rounds in four go there and the rest to the envelope.
        // Without one, no byte is drawn for this choice.
        if (hasData && source.pick(4) != 0)
            mutateOnce(data, false, source, budget);
        else
            mutateOnce(envelope, true, source, budget);
    }
    // Unless a change of the envelope's own replaced "Data" or removed it.
    if (hasData && envelope.isObject() && envelope.get("Data", Json::Value()) == original)
        envelope["Data"] = writeRawJson(data);
    std::string body = writeRawJson(envelope);
    // Several large changes can add up past the limit. The cut falls at a fixed byte, so such a
    // body may end in the middle of a string or number.
    if (body.size() > kMaxBodyBytes)
        body.resize(kMaxBodyBytes);
    return body;
}

}  // namespace screenfuzz
