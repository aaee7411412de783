/*
 * Turns script text into a list of checked ScriptLine records. ScriptParser::parse takes the text
 * line by line, splits each into words, and lets the first word choose which arguments are
 * required. The small converters above it check numbers, ids and names, so a record reaches the
 * list only with values in range. The first bad line ends the parse with a message that names the
 * origin, the line number and the reason.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Carriage returns count as blanks, so a script with Windows line ends parses the same: getline
// leaves the "\r" on the line.
std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// The rest of `text` after its first `count` words, blanks trimmed.
std::string restAfterWords(const std::string& text, size_t count)
{
    // Each round skips blanks, then one word. Blanks inside the rest are kept, unlike when joining
    // words: "action open a  b" with a count of 2 gives "a  b", both spaces included. When the
    // text ends with the last counted word there is no rest, and the result is empty.
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        position = text.find_first_not_of(" \t", position);
        position = text.find_first_of(" \t", position);
        if (position == std::string::npos)
            return "";
    }
    return trim(text.substr(position));
}

// Accepts a word only when strtod uses all of it, so "5s" fails. `value` may be overwritten even
// when the result is false.
bool toNumber(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    // isfinite is needed because strtod also reads "inf" and "nan" as numbers.
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// The messages in parse spell this limit out as 3600, so a change to kMaxSeconds has to change
// them too.
bool toSeconds(const std::string& word, double& seconds)
{
    return toNumber(word, seconds) && seconds >= 0 && seconds <= ScriptLine::kMaxSeconds;
}

// Only the distance from zero is limited, so negative coordinates pass.
bool toCoordinate(const std::string& word, double& value)
{
    return toNumber(word, value) && std::fabs(value) <= ScriptLine::kMaxTapCoordinate;
}

// Goes through a double, so "1e3" and "1000.0" both give 1000, while "1.5" is refused. The range
// is checked before the cast, so the value fits an int. `id` is left as it was on failure.
bool toId(const std::string& word, int& id)
{
    double value = 0;
    if (!toNumber(word, value) || value != std::floor(value) || value < 0 || value > 1000000)
        return false;
    id = int(value);
    return true;
}

// Endpoint names, picture file names and "*": nothing with blanks, quotes or
// path separators, which no target of the service has.
bool isFaultTarget(const std::string& word)
{
    if (word == "*")
        return true;
    if (word.empty() || word.size() > 200 || word[0] == '.')
        return false;
    for (char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

// The pointer leads into `lines` and holds only until that vector changes. A line that clears
// faults counts as a fault line as well.
const ScriptLine* Script::firstFaultLine() const
{
    for (const ScriptLine& line : lines) {
        if (line.kind == ScriptLine::Kind::Fault)
            return &line;
    }
    return nullptr;
}

bool ScriptParser::isPlainPngName(const std::string& name)
{
    // The length test comes first, as size() - 4 would wrap for shorter names; it also refuses a
    // bare ".png". The ending is matched in lower case only.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0 || name[0] == '.')
        return false;
    // Leaving out slashes and backslashes means a name cannot point into another directory.
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

// "up ok 5" becomes the three lines "key up", "key ok" and "key 5". Key names are not checked
// here; an unknown one fails when the text is parsed.
std::string ScriptParser::keysToScript(const std::string& keys)
{
    std::string text;
    for (const std::string& word : words(keys))
        text += "key " + word + "\n";
    return text;
}

// `script` is replaced from the start, so on failure it holds the lines before the bad one, not
// its former content. `error` is written only on failure. Text with nothing but blank lines and
// comments parses to an empty script and succeeds.
bool ScriptParser::parse(const std::string& text, const std::string& origin, Script& script, std::string& error)
{
    script = Script();
    script.origin = origin;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so numbers match the text as
        // written. Monkey inputs are mapped to script lines by the same count, starting at 1.
        ++number;
        const std::string line = trim(raw);
        // A "#" starts a comment only at the beginning of a line; later in a line it is part of
        // the arguments.
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> word = words(line);
        ScriptLine parsed;
        parsed.number = number;
        parsed.text = line;
        // Returns false so that each check can report and leave parse in one statement.
        auto fail = [&](const std::string& why) {
            error = origin + " line " + std::to_string(number) + ": " + why + " (\"" + line + "\")";
            return false;
        };
        const std::string& command = word[0];
        if (command == "wait") {
            if (word.size() != 2 || !toSeconds(word[1], parsed.seconds))
                return fail("wait needs a number of seconds from 0 to 3600");
            parsed.kind = ScriptLine::Kind::Wait;
        } else if (command == "key") {
            // "other" is refused before the lookup, whether or not keyCodeFromName knows it.
            if (word.size() != 2 || word[1] == "other" || !stage::keyCodeFromName(word[1].c_str(), parsed.key))
                return fail("key needs one of up, down, left, right, ok, back, 0 to 9");
            parsed.kind = ScriptLine::Kind::Key;
        } else if (command == "tap") {
            double x = 0;
            double y = 0;
            if (word.size() != 3 || !toCoordinate(word[1], x) || !toCoordinate(word[2], y))
                return fail("tap needs X and Y in design coordinates");
            parsed.kind = ScriptLine::Kind::Tap;
            parsed.x = float(x);
            parsed.y = float(y);
        } else if (command == "action") {
            if (word.size() < 2)
                return fail("action needs a name");
            parsed.kind = ScriptLine::Kind::Action;
            parsed.name = word[1];
            // Taken from the line rather than from the split words, so the data keeps its inner
            // blanks. It is empty when only a name is given.
            parsed.data = restAfterWords(line, 2);
        } else if (command == "screenshot") {
            if (word.size() != 2 || !isPlainPngName(word[1]))
                return fail("screenshot needs a plain file name ending in .png");
            parsed.kind = ScriptLine::Kind::Screenshot;
            parsed.name = word[1];
        } else if (command == "texts") {
            if (word.size() != 1)
                return fail("texts takes nothing after it");
            parsed.kind = ScriptLine::Kind::Texts;
        } else if (command == "step") {
            // A step without a name is accepted, with an empty name.
            parsed.kind = ScriptLine::Kind::Step;
            parsed.name = restAfterWords(line, 1);
        } else if (command == "until") {
            if (word.size() < 2)
                return fail("until needs screen ID, dialog ID or idle");
            // Index of the word where the optional time limit would stand, which depends on how
            // many words the condition takes.
            size_t secondsAt = 0;
            if (word[1] == "screen" || word[1] == "dialog") {
                if (word.size() < 3 || !toId(word[2], parsed.id))
                    return fail("until " + word[1] + " needs an id");
                parsed.kind = word[1] == "screen" ? ScriptLine::Kind::UntilScreen : ScriptLine::Kind::UntilDialog;
                secondsAt = 3;
            } else if (word[1] == "idle") {
                parsed.kind = ScriptLine::Kind::UntilIdle;
                secondsAt = 2;
            } else {
                return fail("until needs screen ID, dialog ID or idle");
            }
            parsed.seconds = ScriptLine::kDefaultUntilSeconds;
            // For "until screen 5 20" secondsAt is 3 and there are 4 words, so word 3 sets the
            // limit to 20. With 3 words the default stays, and a fifth is refused.
            if (word.size() > secondsAt + 1 ||
                (word.size() == secondsAt + 1 && !toSeconds(word[secondsAt], parsed.seconds)))
                return fail("until takes at most a number of seconds (up to 3600) after its condition");
        } else if (command == "fault") {
            const char* usage = "fault needs TARGET cut, garbage, endless, status CODE, delay MS or clear, or just clear";
            parsed.kind = ScriptLine::Kind::Fault;
            // Tested before the target form, since "fault clear" has no target. With three words,
            // as in "fault clear cut", "clear" is read as a target name.
            if (word.size() == 2 && word[1] == "clear") {
                parsed.fault = ScriptLine::FaultKind::ClearAll;
            } else if (word.size() < 3 || !isFaultTarget(word[1])) {
                return fail(usage);
            } else {
                parsed.name = word[1];
                const std::string& what = word[2];
                if (what == "cut" && word.size() == 3) {
                    parsed.fault = ScriptLine::FaultKind::Cut;
                } else if (what == "garbage" && word.size() == 3) {
                    parsed.fault = ScriptLine::FaultKind::Garbage;
                } else if (what == "endless" && word.size() == 3) {
                    parsed.fault = ScriptLine::FaultKind::Endless;
                } else if (what == "clear" && word.size() == 3) {
                    parsed.fault = ScriptLine::FaultKind::Clear;
                } else if (what == "status" && word.size() == 4) {
                    // The status code shares the `id` field with screen ids and, below, with the
                    // delay in milliseconds; `fault` tells which one it holds.
                    if (!toId(word[3], parsed.id) || parsed.id < 100 || parsed.id > 599)
                        return fail("fault status needs an HTTP status from 100 to 599");
                    parsed.fault = ScriptLine::FaultKind::Status;
                } else if (what == "delay" && word.size() == 4) {
                    // Longer than the simulator waits for an answer would only
                    // turn the delay into a missing answer.
                    if (!toId(word[3], parsed.id) || parsed.id > 60000)
                        return fail("fault delay needs milliseconds from 0 to 60000");
                    parsed.fault = ScriptLine::FaultKind::Delay;
                } else {
                    return fail(usage);
                }
            }
        } else {
            return fail("unknown command " + command);
        }
        // Reached only when every check for the command has passed, so no half-filled record gets
        // into the script.
        script.lines.push_back(std::move(parsed));
    }
    return true;
}
