/*
 * Turns the text of a run script into a Script of Commands, one line at a time. SplitLine breaks a
 * line into words, handling quoted texts, escapes and '#' comments. Parse handles "seed" and
 * "clock real" itself, as options for the whole script that must come before any command, and
 * hands every other line to Parser::ParseCommand. That parser reads the remaining words through a
 * Words cursor, and conditions through the recursive ParseCondition. Any error clears the commands
 * and reports the message with its line number, and every path word must pass ParsePath.
 */
#include "RunScript.h"

#include "KEvent.h"

#include <charconv>
#include <map>

namespace RunScript {

namespace {

// The keys a run may press, by the name it uses.
const std::map<std::string, uint32_t, std::less<>>& KeyNames() {
    // Built once, on the first call, by the lambda. The letter, digit and function-key loops rely
    // on K_VK_A, K_VK_0 and K_VK_F1 starting runs of consecutive codes.
    static const std::map<std::string, uint32_t, std::less<>> names = [] {
        std::map<std::string, uint32_t, std::less<>> table = {
            {"space", K_VK_SPACE}, {"return", K_VK_RETURN},  {"escape", K_VK_ESCAPE},
            {"tab", K_VK_TAB},     {"backspace", K_VK_BACK}, {"left", K_VK_LEFT},
            {"right", K_VK_RIGHT}, {"up", K_VK_UP},          {"down", K_VK_DOWN},
        };
        // Example: i = 2 gives the name "c" and the code K_VK_A + 2.
        for (uint32_t i = 0; i < 26; i++)
            table[std::string(1, char('a' + i))] = K_VK_A + i;
        for (uint32_t i = 0; i < 10; i++)
            table[std::string(1, char('0' + i))] = K_VK_0 + i;
        // i = 0 gives "f1" with K_VK_F1, and i = 11 gives "f12" with K_VK_F1 + 11.
        for (uint32_t i = 0; i < 12; i++)
            table["f" + std::to_string(i + 1)] = K_VK_F1 + i;
        return table;
    }();
    return names;
}

// The root names allowed before a path's colon. std::less<> lets find take a string_view substring
// without building a std::string.
const std::map<std::string, Root, std::less<>> kRoots = {
    {"work", Root::Work}, {"prefs", Root::Prefs}, {"profile", Root::Profile}};

// The whole word must be a decimal integer within [low, high]. from_chars rejects a leading '+' or
// space and reports overflow as an error. The at == end test rejects trailing text such as "12x",
// and an empty word fails. "007" with low 0 yields 7.
bool Number(const std::string& word, long long low, long long high, long long& value) {
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && at == end && value >= low && value <= high;
}

// Example: "work:saves/a.txt" gives root Work and relative "saves/a.txt". path is written before
// the checks below, so it may hold partial values when false is returned.
bool ParsePath(const std::string& word, Path& path) {
    const size_t colon = word.find(':');
    if (colon == std::string::npos)
        return false;
    const auto root = kRoots.find(std::string_view(word).substr(0, colon));
    if (root == kRoots.end())
        return false;
    path.root = root->second;
    path.relative = word.substr(colon + 1);
    // An empty name, a name starting with '/' and an embedded NUL are all refused.
    if (path.relative.empty() || path.relative.front() == '/' ||
        path.relative.find('\0') != std::string::npos)
        return false;
    // No part may climb out of the folder.
    for (size_t start = 0; start <= path.relative.size();) {
        size_t slash = path.relative.find('/', start);
        if (slash == std::string::npos)
            slash = path.relative.size();
        if (path.relative.compare(start, slash - start, "..") == 0)
            return false;
        start = slash + 1;
    }
    return true;
}

// The words of a command after its name, with the error to give when they do not fit.
class Words {
public:
    // Holds a reference to the caller's vector, which must outlive this cursor. first is 1 in
    // Parse, which skips the command name.
    Words(const std::vector<std::string>& words, size_t first) : words(words), at(first) {}
    bool Empty() const { return at >= words.size(); }
    // Parse uses this to find the first unconsumed word when it reports an extra word.
    size_t Left() const { return words.size() - at; }
    bool Next(std::string& word) {
        if (Empty())
            return false;
        word = words[at++];
        return true;
    }
    bool Peek(const char* word) const { return !Empty() && words[at] == word; }

private:
    const std::vector<std::string>& words;
    size_t at;
};

// error keeps the message of the most recent Fail. Each helper returns false through Fail, so
// helpers chain with &&, which stops at the first failure and keeps its message.
struct Parser {
    std::string error;

    bool Fail(const std::string& message) {
        error = message;
        return false;
    }
    // Reads the number as a long long, checks the range, then narrows it to int. This is exact
    // only while high stays within int, as every call here keeps it.
    bool Int(Words& w, long long low, long long high, const char* what, int& value) {
        std::string word;
        long long number = 0;
        if (!w.Next(word) || !Number(word, low, high, number))
            return Fail(std::string("expected ") + what);
        value = int(number);
        return true;
    }
    // A number from 0 to the largest signed 64-bit one.
    bool Unsigned(Words& w, const char* what, uint64_t& value) {
        std::string word;
        long long number = 0;
        // Number parses into a long long, so the cast to uint64_t below never sees a negative
        // value.
        if (!w.Next(word) || !Number(word, 0, INT64_MAX, number))
            return Fail(std::string("expected ") + what + " from 0 to 9223372036854775807");
        value = uint64_t(number);
        return true;
    }
    bool Word(Words& w, const char* what, std::string& value) {
        // A quoted "" yields an empty word, and that counts as missing here.
        if (!w.Next(value) || value.empty())
            return Fail(std::string("expected ") + what);
        return true;
    }
    bool PathWord(Words& w, Path& path) {
        std::string word;
        if (!w.Next(word) || !ParsePath(word, path))
            return Fail("expected a path: work:, prefs: or profile: and a name without \"..\"");
        return true;
    }
    bool Frames(Words& w, int& frames) {
        return Int(w, 1, MAX_FRAMES, "a frame count from 1 to 10000000", frames);
    }
    // "within" and a frame limit.
    bool Within(Words& w, int& frames) {
        std::string within;
        if (!w.Next(within) || within != "within")
            return Fail("expected \"within\" and a frame limit");
        return Frames(w, frames);
    }

    bool ParseCondition(Words& w, Condition& c) {
        std::string kind;
        if (!w.Next(kind))
            return Fail("expected a condition");
        // Each "not" toggles negated and parses the rest, so "not not screen menu" ends
        // un-negated.
        if (kind == "not") {
            if (!ParseCondition(w, c))
                return false;
            c.negated = !c.negated;
            return true;
        }
        static const std::map<std::string, ConditionKind, std::less<>> kinds = {
            {"screen", ConditionKind::Screen},
            {"panel", ConditionKind::Panel},
            {"dialog", ConditionKind::Dialog},
            {"button", ConditionKind::Button},
            {"sprite", ConditionKind::Sprite},
            {"profile", ConditionKind::Profile},
            {"qz", ConditionKind::QZ},
            {"file", ConditionKind::File},
            {"text", ConditionKind::Text},
            {"same", ConditionKind::Same},
            {"palaces", ConditionKind::Palaces},
            {"built", ConditionKind::Built},
            {"minigame", ConditionKind::MiniGame},
            {"mgstate", ConditionKind::MgState},
            {"mgtext", ConditionKind::MgText},
            {"mg", ConditionKind::MgValue},
            {"frame", ConditionKind::Frame},
            {"drawable", ConditionKind::Drawable},
            {"log", ConditionKind::QuietLog},
            {"resident", ConditionKind::Resident},
            {"objective", ConditionKind::Strip},
            {"warning", ConditionKind::Warning},
        };
        const auto found = kinds.find(kind);
        if (found == kinds.end())
            return Fail("unknown condition \"" + kind + "\"");
        c.kind = found->second;
        // Reads the arguments each kind needs, after c.kind has been set.
        switch (c.kind) {
        case ConditionKind::Screen:
        case ConditionKind::Panel:
        case ConditionKind::Dialog:
        case ConditionKind::Button:
        case ConditionKind::Sprite:
        case ConditionKind::Built:
        case ConditionKind::MgText:
        case ConditionKind::Frame:
            return Word(w, "a name", c.name);
        case ConditionKind::Drawable:
            return Word(w, "a size", c.name);
        case ConditionKind::Strip:
        case ConditionKind::Warning:
            return Word(w, "a text key", c.name);
        case ConditionKind::Profile:
        case ConditionKind::QZ:
        case ConditionKind::MgValue:
            if (!Word(w, "a field", c.name))
                return false;
            // Unlike Word, this accepts an empty value, such as a quoted "".
            return w.Next(c.value) || Fail("expected a value");
        case ConditionKind::File:
            return PathWord(w, c.path);
        case ConditionKind::Text:
            return PathWord(w, c.path) && (w.Next(c.value) || Fail("expected a text"));
        case ConditionKind::Same:
            return PathWord(w, c.path) && PathWord(w, c.other);
        case ConditionKind::Palaces:
            return Int(w, 0, 99, "a number of palaces", c.number);
        case ConditionKind::MiniGame:
            if (!Word(w, "a mini-game", c.name))
                return false;
            // The name must be one of MINIGAME_NAMES; otherwise the condition is refused here, at
            // parse time.
            for (const char* game : MINIGAME_NAMES) {
                if (c.name == game)
                    return true;
            }
            return Fail("unknown mini-game \"" + c.name + "\"");
        case ConditionKind::MgState:
            return Int(w, -1, 1000, "a state from -1 to 1000", c.number);
        case ConditionKind::QuietLog: {
            std::string quiet;
            return (w.Next(quiet) && quiet == "quiet") || Fail("expected \"log quiet\"");
        }
        case ConditionKind::Resident: {
            std::string below;
            if (!w.Next(below) || below != "below")
                return Fail("expected \"below\" and a number of MB");
            return Int(w, 1, 1'000'000, "a number of MB from 1 to 1000000", c.number);
        }
        }
        return false;
    }

    bool ParseClick(Words& w, Command& c) {
        std::string what;
        if (!w.Next(what))
            return Fail("expected what to click");
        long long number = 0;
        // A first word that is a number in 0..799 makes this a point click, as in "click 100 200".
        // An out-of-range number such as "900" falls through the names below and fails as "cannot
        // click".
        if (Number(what, 0, 799, number)) {
            c.op = Op::ClickPoint;
            c.x = int(number);
            return Int(w, 0, 599, "a y from 0 to 599", c.y);
        }
        if (what == "button") {
            c.op = Op::ClickButton;
            return Word(w, "a label key", c.name);
        }
        if (what == "sprite") {
            c.op = Op::ClickSprite;
            return Word(w, "a sprite name", c.name);
        }
        if (what == "dialog") {
            c.op = Op::ClickDialog;
            return Int(w, 1, 2, "dialog button 1 or 2", c.number);
        }
        if (what == "building") {
            c.op = Op::ClickBuilding;
            return Word(w, "a building's script name", c.name);
        }
        if (what == "pirated") {
            c.op = Op::ClickPirated;
            return true;
        }
        if (what == "potion") {
            c.op = Op::ClickPotion;
            // The optional word "other" is stored in c.name. Without it, c.name is not set here.
            if (w.Peek("other"))
                w.Next(c.name);
            return true;
        }
        return Fail("cannot click \"" + what + "\"");
    }

    // The command's words after its name into c; false with the error set.
    bool ParseCommand(const std::string& name, Words& w, Command& c) {
        if (name == "clock") {
            c.op = Op::Clock;
            // Int allows anything from 20 to 100, so the second test narrows it to the two clock
            // rates. For example, 50 passes Int but fails here.
            if (!Int(w, 20, 100, "20 or 100 milliseconds", c.number))
                return false;
            return c.number == 20 || c.number == 100 || Fail("expected 20 or 100 milliseconds");
        }
        if (name == "press") {
            c.op = Op::Press;
            std::string key;
            if (!w.Next(key))
                return Fail("expected a key");
            const auto found = KeyNames().find(key);
            if (found == KeyNames().end())
                return Fail("unknown key \"" + key + "\"");
            c.name = key;
            c.key = found->second;
            return true;
        }
        if (name == "click")
            return ParseClick(w, c);
        if (name == "drag") {
            c.op = Op::Drag;
            return Int(w, 0, 799, "an x from 0 to 799", c.x) &&
                   Int(w, 0, 599, "a y from 0 to 599", c.y) &&
                   Int(w, 0, 799, "an x from 0 to 799", c.x2) &&
                   Int(w, 0, 599, "a y from 0 to 599", c.y2);
        }
        if (name == "move") {
            c.op = Op::Move;
            return Int(w, 0, 799, "an x from 0 to 799", c.x) &&
                   Int(w, 0, 599, "a y from 0 to 599", c.y);
        }
        if (name == "play") {
            // play <gestures> within <frames>
            // play until <condition> within <frames>
            c.op = Op::Play;
            // "until" picks the condition form, as in "play until minigame farm within 500".
            // Otherwise a gesture count comes first, as in "play 5 within 500".
            if (w.Peek("until")) {
                std::string skip;
                w.Next(skip);
                return ParseCondition(w, c.condition) && Within(w, c.frames);
            }
            return Int(w, 1, MAX_GESTURES, "a number of gestures from 1 to 100000", c.number) &&
                   Within(w, c.frames);
        }
        if (name == "reseed") {
            c.op = Op::Reseed;
            return Unsigned(w, "a seed", c.seed);
        }
        if (name == "wait") {
            c.op = Op::Wait;
            return Frames(w, c.frames);
        }
        if (name == "until") {
            // until <condition> within <frames>
            c.op = Op::Until;
            return ParseCondition(w, c.condition) && Within(w, c.frames);
        }
        if (name == "expect") {
            c.op = Op::Expect;
            return ParseCondition(w, c.condition);
        }
        if (name == "checkpoint") {
            c.op = Op::Checkpoint;
            if (!PathWord(w, c.path))
                return false;
            // "on-load" is an optional trailing flag. Any other word left over is reported by
            // Parse.
            if (w.Peek("on-load")) {
                std::string skip;
                w.Next(skip);
                c.onLoad = true;
            }
            return true;
        }
        if (name == "copy") {
            c.op = Op::Copy;
            return PathWord(w, c.path) && PathWord(w, c.other);
        }
        if (name == "write") {
            c.op = Op::Write;
            return PathWord(w, c.path) && (w.Next(c.text) || Fail("expected a text"));
        }
        if (name == "cut") {
            c.op = Op::Cut;
            return PathWord(w, c.path);
        }
        if (name == "replace") {
            c.op = Op::Replace;
            if (!PathWord(w, c.path))
                return false;
            // The text to replace must not be empty, while its replacement may be.
            if (!w.Next(c.text) || c.text.empty() || !w.Next(c.text2))
                return Fail("expected the text to replace and its replacement");
            return true;
        }
        if (name == "remove") {
            c.op = Op::Remove;
            return PathWord(w, c.path);
        }
        if (name == "sparse") {
            c.op = Op::Sparse;
            return PathWord(w, c.path) && Unsigned(w, "a size in bytes", c.bytes);
        }
        if (name == "screenshot") {
            c.op = Op::Screenshot;
            return PathWord(w, c.path);
        }
        if (name == "restamp") {
            c.op = Op::Restamp;
            return PathWord(w, c.path);
        }
        if (name == "wm") {
            c.op = Op::WindowManager;
            if (!w.Next(c.name) || (c.name != "fullscreen" && c.name != "windowed"))
                return Fail("expected fullscreen or windowed");
            return true;
        }
        if (name == "display") {
            c.op = Op::Display;
            if (!w.Next(c.name) || (c.name != "end" && c.name != "destroy" && c.name != "kill"))
                return Fail("expected end, destroy or kill");
            return true;
        }
        if (name == "memory") {
            c.op = Op::Memory;
            return w.Next(c.name) || Fail("expected a label");
        }
        // These take no arguments, and extra words are caught by the leftover check in Parse.
        if (name == "quit" || name == "close" || name == "restart") {
            c.op = name == "quit" ? Op::Quit : name == "close" ? Op::Close : Op::Restart;
            return true;
        }
        if (name == "signal") {
            c.op = Op::Signal;
            if (!w.Next(c.name) || (c.name != "TERM" && c.name != "INT" && c.name != "HUP"))
                return Fail("expected TERM, INT or HUP");
            return true;
        }
        if (name == "exits") {
            c.op = Op::Exits;
            return Within(w, c.frames);
        }
        return Fail("unknown command \"" + name + "\"");
    }
};

} // namespace

bool SplitLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        // A '#' outside quotes ends the line; inside quotes it is kept as text.
        if (c == '#')
            break;
        std::string word;
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"' && line[i] != '#')
                word += line[i++];
            words.push_back(word);
            continue;
        }
        for (i++;; i++) {
            if (i >= line.size()) {
                error = "a text without its closing quote";
                return false;
            }
            if (line[i] == '"') {
                i++;
                break;
            }
            if (line[i] != '\\') {
                word += line[i];
                continue;
            }
            // A backslash as the last character, with nothing after it, is treated as an unclosed
            // text.
            if (++i >= line.size()) {
                error = "a text without its closing quote";
                return false;
            }
            switch (line[i]) {
            case 'n':
                word += '\n';
                break;
            case 't':
                word += '\t';
                break;
            case '"':
            case '\\':
                word += line[i];
                break;
            case 'x': {
                unsigned byte = 0;
                const char* digits = line.data() + i + 1;
                // Needs two characters after 'x', and base-16 from_chars must consume exactly
                // both. For example, "\x7e" appends byte 126, while a single digit followed by the
                // closing quote fails.
                if (i + 2 >= line.size() ||
                    std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                word += char(byte);
                // Skips the two digits; the loop's i++ then moves past the second one.
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + line[i];
                return false;
            }
        }
        words.push_back(word);
    }
    return true;
}

Result Parse(std::string_view text) {
    Result result;
    Parser parser;
    std::vector<std::string> words;
    int lineNumber = 0;
    // Clearing the commands means a failed Result never carries a partial script. errorLine is
    // counted from 1.
    auto fail = [&](const std::string& message) {
        result.error = message;
        result.errorLine = lineNumber;
        result.script.commands.clear();
        return result;
    };
    // A final newline adds no empty line, because the loop stops once start reaches the size. A CR
    // before the newline is dropped by SplitLine.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        lineNumber++;
        std::string error;
        if (!SplitLine(line, words, error))
            return fail(error);
        if (words.empty())
            continue;
        Words rest(words, 1);
        // The seed must come before any command. If it appears more than once before them, the
        // last one wins.
        if (words[0] == "seed") {
            long long seed = 0;
            std::string word;
            if (!result.script.commands.empty())
                return fail("the seed comes before the first command");
            if (!rest.Next(word) || !Number(word, 0, INT64_MAX, seed))
                return fail("expected a seed from 0 to 9223372036854775807");
            result.script.seed = uint64_t(seed);
        } else if (words[0] == "clock" && words.size() > 1 && words[1] == "real") {
            if (!result.script.commands.empty())
                return fail("the real clock is chosen before the first command");
            std::string word;
            rest.Next(word);
            result.script.realClock = true;
        } else {
            Command command;
            command.line = lineNumber;
            if (!parser.ParseCommand(words[0], rest, command))
                return fail(words[0] + ": " + parser.error);
            result.script.commands.push_back(std::move(command));
        }
        // Every line must use all its words. words.size() - rest.Left() is the index of the first
        // unused word: "wait 10 20" has 3 words and 1 left, which points at "20".
        if (!rest.Empty())
            return fail(words[0] + ": unexpected \"" + words[words.size() - rest.Left()] + "\"");
    }
    return result;
}

// Gives the reverse of ParsePath: Work and Prefs get their own prefixes, and every other root
// value prints as "profile:".
std::string ToText(const Path& path) {
    const char* root = path.root == Root::Work    ? "work:"
                       : path.root == Root::Prefs ? "prefs:"
                                                  : "profile:";
    return root + path.relative;
}

} // namespace RunScript
