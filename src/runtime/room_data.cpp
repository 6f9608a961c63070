// Room descriptions: layer look-up, and the settings text that room files give placed
// instances (declared in room_loader.hpp, which reads it out of the maps).
#include "runtime/room_data.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "runtime/room_loader.hpp"

namespace rt {

// When two layers share a name, the first in file order is returned. The pointer goes into
// `layers`, so adding or removing layers can leave it dangling.
RoomLayer* RoomData::layer(const std::string& layer_name) {
    for (RoomLayer& l : layers)
        if (l.name == layer_name) return &l;
    return nullptr;
}

const RoomLayer* RoomData::layer(const std::string& layer_name) const {
    for (const RoomLayer& l : layers)
        if (l.name == layer_name) return &l;
    return nullptr;
}

namespace {

// "'text'" followed by `rest`, built character by character (the usual operator+ chain sets
// off a false overlap warning in some compilers' release builds).
std::string quoted(std::string_view text, std::string_view rest) {
    std::string out;
    out.reserve(text.size() + rest.size() + 2);
    out.push_back('\'');
    out.append(text);
    out.push_back('\'');
    out.append(rest);
    return out;
}

// How deeply skill choices may nest inside each other; deeper text is refused rather than
// risking the stack on a hostile file.
constexpr int kMaxSkillNesting = 8;

// The cast matters: where char is signed, a byte of non-ASCII text is negative, and passing that
// to std::isalpha is undefined behaviour.
bool ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// An upper-case name: starts with a capital, or has no lower-case letter at all (MODE_REST).
bool constant_name(std::string_view name) {
    // The name must not be empty, which holds for names that begin with an ident_start character.
    // "Speed" is a constant by its capital and "_1" for lack of lower-case letters, while "_x1" is
    // a field.
    if (std::isupper(static_cast<unsigned char>(name[0]))) return true;
    for (char c : name)
        if (std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

// A recursive-descent reader over one value's text.
class ValueReader {
  public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit ValueReader(std::string_view s) : s_(s) {}

    // Reads one value and requires nothing but spaces after it.
    bool whole(SettingValue& out, std::string& error) {
        skip_spaces();
        if (!value(out, 0, error)) return false;
        skip_spaces();
        if (pos_ < s_.size()) {
            error = "unexpected '" + std::string(s_.substr(pos_)) + "' after the value";
            return false;
        }
        return true;
    }

  private:
    void skip_spaces() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    // Gives '\0' at the end, so callers can test the next character without a bounds check. A NUL
    // byte inside the text therefore looks like the end too.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

    std::string identifier() {
        const size_t start = pos_;
        while (pos_ < s_.size() && ident_char(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // Chooses the kind of value by its first character and leaves pos_ just behind what it read.
    // It calls skill(), which calls back here for each choice, and `nesting` counts those rounds.
    bool value(SettingValue& out, int nesting, std::string& error) {
        // Clears what an earlier read left in `out`; skill() appends to `choices` and relies on
        // finding it empty.
        out = SettingValue{};
        const char c = peek();
        if (c == '\0') {
            error = "missing value";
            return false;
        }
        if (c == '"') return string(out, error);
        if (digit(c) || c == '-' || c == '+' || c == '.') return number(out, error);
        if (!ident_start(c)) {
            error = std::string("unexpected '") + c + "'";
            return false;
        }
        const std::string name = identifier();
        if (peek() == '.') {
            // A dotted name such as myView.maxDist is accepted as a target by parse_line but
            // refused here as a value.
            if (name != "global") {
                error = "'" + name + ".' in a value: only global.name may have a dot";
                return false;
            }
            ++pos_;
            if (!ident_start(peek())) {
                error = "missing name after 'global.'";
                return false;
            }
            out.type = SettingValue::Type::Global;
            out.text = identifier();
            if (peek() == '.') {
                error = "a global name has no further dot";
                return false;
            }
            return true;
        }
        // Looks past spaces so that "skill (1, 2, 3)" is read as a choice. Without a parenthesis
        // the position goes back, and `skill` is then an ordinary field name.
        const size_t after_name = pos_;
        skip_spaces();
        if (name == "skill" && peek() == '(') return skill(out, nesting, error);
        pos_ = after_name;
        out.type = constant_name(name) ? SettingValue::Type::Constant : SettingValue::Type::Field;
        out.text = name;
        return true;
    }

    bool number(SettingValue& out, std::string& error) {
        const size_t start = pos_;
        if (peek() == '-' || peek() == '+') ++pos_;
        // Counts digits on both sides of the dot, so "5." and ".5" pass while "-" and "." are
        // refused below.
        size_t digits = 0;
        while (digit(peek())) ++pos_, ++digits;
        if (peek() == '.') {
            ++pos_;
            while (digit(peek())) ++pos_, ++digits;
        }
        if (digits > 0 && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (peek() == '-' || peek() == '+') ++pos_;
            if (!digit(peek())) {
                error = "missing exponent in '" + std::string(s_.substr(start, pos_ - start)) + "'";
                return false;
            }
            while (digit(peek())) ++pos_;
        }
        std::string_view text = s_.substr(start, pos_ - start);
        if (digits == 0) {
            error = quoted(text, " is not a number");
            return false;
        }
        if (text[0] == '+') text.remove_prefix(1);  // from_chars takes no plus sign
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Catches values such as 1e999. Comparing `end` also makes sure that from_chars consumed
        // the same characters as the scan above.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
            error = quoted(text, " is out of range");
            return false;
        }
        out.type = SettingValue::Type::Number;
        out.number = v;
        return true;
    }

    bool string(SettingValue& out, std::string& error) {
        ++pos_;  // the opening quote
        std::string text;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') {
                out.type = SettingValue::Type::String;
                out.text = std::move(text);
                return true;
            }
            if (c == '\\') {
                const char e = peek();
                // A backslash at the very end of the text lands here as well, since peek() then
                // gives '\0', and is reported as an unknown escape.
                if (e != '"' && e != '\\') {
                    error = "unknown escape in a string (only \\\" and \\\\)";
                    return false;
                }
                ++pos_;
                text += e;
            } else {
                text += c;
            }
        }
        error = "unterminated string";
        return false;
    }

    bool skill(SettingValue& out, int nesting, std::string& error) {
        // whole() starts at 0 and each choice is read at nesting + 1, so eight skill(...) inside
        // one another are read and a ninth is refused.
        if (nesting >= kMaxSkillNesting) {
            error = "skill choices nested too deeply";
            return false;
        }
        ++pos_;  // the opening parenthesis
        out.type = SettingValue::Type::Skill;
        while (true) {
            skip_spaces();
            SettingValue choice;
            if (!value(choice, nesting + 1, error)) return false;
            out.choices.push_back(std::move(choice));
            skip_spaces();
            const char c = peek();
            // This may step past the end of the text; c is then '\0' and the whole read fails
            // before pos_ is used again.
            ++pos_;
            if (c == ')') break;
            if (c != ',') {
                error = c == '\0' ? "missing ')' after the skill values"
                                  : std::string("unexpected '") + c + "' in skill(...)";
                return false;
            }
        }
        // Counted only once the list is closed, so "skill(1, 2)" is told it has 2 values. An empty
        // "skill()" fails earlier, when value() meets the ')'.
        if (out.choices.size() != 3) {
            error =
                "skill(...) needs exactly three values, not " + std::to_string(out.choices.size());
            return false;
        }
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Shortens the view without copying. It also drops a '\r', so lines ending in "\r\n" read like
// those ending in "\n".
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads `target = value` from one trimmed, non-empty line.
bool parse_line(std::string_view line, Setting& out, std::string& error) {
    // The `name` lambda moves this shared position, and the target is whatever lies before it. For
    // "myView.maxDist = 12" it stops at 14, then moves to the '=', and the reader gets " 12".
    size_t pos = 0;
    auto name = [&](const char* what) {
        if (pos >= line.size() || !ident_start(line[pos])) {
            error = std::string("missing ") + what;
            return false;
        }
        while (pos < line.size() && ident_char(line[pos])) ++pos;
        return true;
    };
    if (!name("target before '='")) return false;
    if (pos < line.size() && line[pos] == '.') {
        ++pos;
        if (!name("field name after '.'")) return false;
        if (pos < line.size() && line[pos] == '.') {
            error = "a target has at most one dot";
            return false;
        }
    }
    out.target = std::string(line.substr(0, pos));
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') {
        error = "expected '=' after '" + out.target + "'";
        return false;
    }
    ValueReader reader(line.substr(pos + 1));
    if (!reader.whole(out.value, error)) {
        error = out.target + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

// Unlike parse_settings, this does not trim the text first: the reader skips only spaces and tabs,
// so a trailing newline is an error.
bool parse_setting_value(const std::string& text, SettingValue& out, std::string& error) {
    ValueReader reader(text);
    return reader.whole(out, error);
}

// A bad line adds to `errors` and reading goes on, so the good lines are still returned. `errors`
// is not cleared first; read_object passes an empty list and drops the instance if it gains an
// entry.
std::vector<Setting> parse_settings(const std::string& text,
                                    std::vector<std::pair<int, std::string>>& errors) {
    std::vector<Setting> out;
    std::string_view rest(text);
    int line_no = 0;
    while (!rest.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // lines of the text, starting from 1.
        ++line_no;
        const size_t nl = rest.find('\n');
        const std::string_view line = trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        // Only a whole line can be a comment. In "hits = 3 // x" the reader stops after the 3 and
        // reports the rest as unexpected.
        if (line.empty() || line.substr(0, 2) == "//") continue;
        Setting s;
        std::string error;
        if (parse_line(line, s, error)) {
            s.line = line_no;
            out.push_back(std::move(s));
        } else {
            errors.emplace_back(line_no, error);
        }
    }
    return out;
}

}  // namespace rt
