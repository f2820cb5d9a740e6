/*
 * Turns command-line words into typed field values by a declared set of arguments, and lays out
 * usage, help and error text in the form of Python's argparse. Arguments are declared on an
 * ArgumentParser first, with nested parsers added through a SubparserGroup, and parse comes after.
 * It hands over to parse_into, which stores defaults, classifies the words, acts on them in order,
 * and calls the subcommand's own parse_into for the words after its name. All levels share one
 * Args, one list of unrecognized words and one ParseOutcome. A bad word raises no exception: fail
 * fills the outcome and the callers return.
 */
#include "cli/args/arg_parser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/text.h"

namespace trellan::cli {

namespace {

constexpr int kWidth = 78;            // terminal width 80 less 2, as argparse uses
// The help column is capped here, so one long invocation does not squeeze the help of all the
// others; a header too long for the column gets a line of its own.
constexpr int kMaxHelpPosition = 24;

// Counts UTF-8 characters by skipping continuation bytes (those of the form 10xxxxxx), so a
// two-byte "é" counts as 1. Column arithmetic must use this and not size(), or accented text would
// be padded and wrapped too early.
int display_len(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A negative count gives an empty string; without the test the cast to an unsigned size would ask
// for a huge one.
std::string spaces(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0u, ' '); }

// A fixed ASCII set compared by value, so the result depends neither on the locale nor on whether
// char is signed.
bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// White-space runs collapsed to one blank, ends stripped.
std::string collapse_ws(std::string_view text) {
    std::string out;
    bool pending = false;
    for (char c : text) {
        if (is_ascii_space(c)) {
            // A blank is owed only once something has been written, which drops leading white
            // space, and it is paid only before the next character, which drops trailing white
            // space: "  a \n b " gives "a b".
            pending = !out.empty();
        } else {
            if (pending) out += ' ';
            pending = false;
            out += c;
        }
    }
    return out;
}

// Bytes from 0x80 up count as word characters, here and in is_letter, so that a multi-byte UTF-8
// character is not taken for a word boundary. The parameter is unsigned because the cctype
// functions are undefined for negative values other than EOF.
bool is_word_char(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }
bool is_letter(unsigned char c) { return c >= 0x80 || std::isalpha(c) || c == '_'; }
bool is_word_punct(unsigned char c) {
    return is_word_char(c) || c == '!' || c == '"' || c == '\'' || c == '&' || c == '.' ||
           c == ',' || c == '?';
}

// Chunks of a text for wrapping: white-space runs, words, and the pieces of
// hyphenated words (each piece keeps its hyphen), as Python's textwrap cuts them.
std::vector<std::string> wrap_chunks(const std::string& t) {
    // The chunks joined together give back the text unchanged; dropping blanks at line ends is
    // left to wrap_text. "dead-code now" becomes "dead-", "code", " ", "now", and "foo--bar"
    // becomes "foo", "--", "bar".
    std::vector<std::string> chunks;
    const std::size_t n = t.size();
    // Reading past the end gives 0, which is neither a letter nor a hyphen, so the look-ahead
    // tests below need no bounds checks of their own.
    auto at = [&](std::size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(t[i]) : 0; };
    auto em_dash_at = [&](std::size_t i) {  // "--"+ followed by a word character
        if (at(i) != '-' || at(i + 1) != '-') return false;
        std::size_t k = i;
        while (at(k) == '-') ++k;
        return k < n && is_word_char(at(k));
    };
    std::size_t i = 0;
    while (i < n) {
        if (is_ascii_space(t[i])) {
            std::size_t j = i;
            while (j < n && is_ascii_space(t[j])) ++j;
            chunks.push_back(t.substr(i, j - i));
            i = j;
            continue;
        }
        // Dashes form a chunk of their own only directly after a word character or punctuation.
        // After a blank or at the start of the text they stay with the word, so "--help" remains
        // one chunk.
        if (i > 0 && is_word_punct(at(i - 1)) && em_dash_at(i)) {
            std::size_t j = i;
            while (at(j) == '-') ++j;
            chunks.push_back(t.substr(i, j - i));
            i = j;
            continue;
        }
        // Starting one past i means that each chunk holds at least one byte, so the outer loop
        // always advances.
        std::size_t j = i + 1;
        for (;; ++j) {
            // A hyphen that splits a word: after two letters (or letter-hyphen-letter),
            // before a letter, an optional hyphen and a letter.
            if (at(j) == '-') {
                bool behind = (j >= 2 && is_letter(at(j - 2)) && is_letter(at(j - 1))) ||
                              (j >= 3 && is_letter(at(j - 3)) && at(j - 2) == '-' && is_letter(at(j - 1)));
                bool ahead = is_letter(at(j + 1)) &&
                             (is_letter(at(j + 2)) || (at(j + 2) == '-' && is_letter(at(j + 3))));
                // In "dead-code" the hyphen at 4 has "ad" behind it and "co" ahead, so the chunk
                // ends after it. The leading hyphens of "--dry-run" have no letters behind them,
                // so only the later one splits: "--dry-" and "run".
                if (behind && ahead) {
                    ++j;
                    break;
                }
            }
            if (j >= n || is_ascii_space(t[j])) break;
            if (is_word_punct(at(j - 1)) && em_dash_at(j)) break;
        }
        chunks.push_back(t.substr(i, j - i));
        i = j;
    }
    return chunks;
}

// Lines of at most `width` characters, as textwrap.wrap gives them.
std::vector<std::string> wrap_text(const std::string& text, int width) {
    std::vector<std::string> chunks = wrap_chunks(text);
    // Reversed so that the next chunk sits at the back, where it can be taken off without shifting
    // the rest.
    std::reverse(chunks.begin(), chunks.end());
    std::vector<std::string> lines;
    auto blank = [](const std::string& s) { return collapse_ws(s).empty(); };
    while (!chunks.empty()) {
        std::vector<std::string> cur;
        int cur_len = 0;
        // White space at a line break is dropped, but leading white space on the very first line
        // is kept. Text that is empty or all blank gives no lines at all, and callers must allow
        // for that.
        if (blank(chunks.back()) && !lines.empty()) chunks.pop_back();
        while (!chunks.empty()) {
            int l = display_len(chunks.back());
            if (cur_len + l <= width) {
                cur.push_back(chunks.back());
                chunks.pop_back();
                cur_len += l;
            } else {
                break;
            }
        }
        if (!chunks.empty() && display_len(chunks.back()) > width) {
            // A word longer than a whole line: cut it, at its last hyphen when there is one.
            std::string& chunk = chunks.back();
            int space_left = std::max(width - cur_len, 1);
            std::size_t cut = platform::byte_offset_of(chunk, static_cast<std::size_t>(space_left));
            // The search starts at cut - 1, so a hyphen that is found lies within the piece that
            // stays on this line.
            std::size_t hyphen = chunk.rfind('-', cut == 0 ? 0 : cut - 1);
            // A hyphen is a fit place to cut only when something other than hyphens comes before
            // it; otherwise a long "--name" would be torn apart just after its dashes.
            if (hyphen != std::string::npos && hyphen > 0 && hyphen < cut &&
                chunk.find_first_not_of('-') < hyphen) {
                cut = hyphen + 1;
            }
            cur.push_back(chunk.substr(0, cut));
            // The remainder stays at the back of the list and is considered again for the next
            // line, so a very long word may be cut several times.
            chunk = chunk.substr(cut);
        }
        if (!cur.empty() && blank(cur.back())) cur.pop_back();
        if (!cur.empty()) {
            std::string line;
            for (auto& c : cur) line += c;
            lines.push_back(line);
        }
    }
    return lines;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string quoted_choices(const std::vector<std::string>& choices) {
    std::vector<std::string> q;
    for (auto& c : choices) q.push_back(platform::repr(c));
    return join(q, ", ");
}

std::string upper_ascii(std::string s) {
    for (char& c : s) c = platform::ascii_upper(c);
    return s;
}

// The first long spelling gives the field name, with hyphens turned to underscores: {"-o",
// "--out-dir"} gives "out_dir". With short spellings only, the first one loses its dashes, so "-v"
// gives "v". An empty list gives an empty name, which the callers that declare positionals and
// subcommand groups then replace.
std::string dest_from_spellings(const std::vector<std::string>& spellings) {
    std::string pick;
    for (auto& s : spellings) {
        if (s.size() > 2 && s[0] == '-' && s[1] == '-') {
            pick = s.substr(2);
            break;
        }
    }
    if (pick.empty() && !spellings.empty()) {
        pick = spellings.front();
        pick.erase(0, pick.find_first_not_of('-'));
    }
    std::replace(pick.begin(), pick.end(), '-', '_');
    return pick;
}

// Lets parse_into keep such a word as a value when it matches no declared option. "-5", "-1.5" and
// "-.5" pass; "-", "-5." and "-1e5" do not, as a point needs digits after it and no exponent is
// read.
bool looks_negative_number(std::string_view w) {
    // -<digits> or -<digits>.<digits> (digits before the point optional)
    if (w.size() < 2 || w[0] != '-') return false;
    std::size_t i = 1, d1 = 0, d2 = 0;
    while (i < w.size() && platform::ascii_digit(w[i])) ++i, ++d1;
    if (i == w.size()) return d1 > 0;
    if (w[i] != '.') return false;
    ++i;
    while (i < w.size() && platform::ascii_digit(w[i])) ++i, ++d2;
    return i == w.size() && d2 > 0;
}

// Digits with single underscores between them, as Python's int() and float() accept.
bool strip_digit_underscores(std::string_view s, std::string& out) {
    // "1_000" gives "1000", while "_1", "1_" and "1__0" fail because each underscore needs a digit
    // on both sides. Characters other than underscores are copied unchecked; judging them is the
    // caller's part. On failure out may hold a partial result.
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_') {
            if (i == 0 || i + 1 >= s.size() || !platform::ascii_digit(s[i - 1]) ||
                !platform::ascii_digit(s[i + 1]))
                return false;
            continue;
        }
        out += s[i];
    }
    return true;
}

// Returns a view into the caller's characters, not a copy, so it must not outlive them.
std::string_view strip_ascii_ws(std::string_view s) {
    while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

bool convert_int(std::string_view word, std::int64_t& out) {
    std::string digits;
    if (!strip_digit_underscores(strip_ascii_ws(word), digits)) return false;
    return platform::parse_int64(digits, out);
}

// Checks the whole spelling by hand before strtod sees it, because strtod by itself would also
// take hexadecimal forms and would stop quietly at trailing junk.
bool convert_float(std::string_view word, double& out) {
    std::string_view s = strip_ascii_ws(word);
    std::string body;
    // An empty body is refused here because the next steps read its first character.
    if (!strip_digit_underscores(s, body) || body.empty()) return false;
    std::string_view b = body;
    std::size_t i = 0;
    if (b[0] == '+' || b[0] == '-') ++i;
    // The sign is left out and the case folded, so "-Inf", "+infinity" and "NaN" are all
    // recognized. The sign is applied to infinity but not to NaN.
    std::string rest = upper_ascii(std::string(b.substr(i)));
    bool neg = !b.empty() && b[0] == '-';
    if (rest == "INF" || rest == "INFINITY") {
        out = neg ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (rest == "NAN") {
        out = std::nan("");
        return true;
    }
    // decimal digits, optional point, optional exponent; no hexadecimal forms
    std::size_t k = i, digits = 0;
    while (k < b.size() && platform::ascii_digit(b[k])) ++k, ++digits;
    if (k < b.size() && b[k] == '.') {
        ++k;
        while (k < b.size() && platform::ascii_digit(b[k])) ++k, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "+" are not.
    if (digits == 0) return false;
    if (k < b.size() && (b[k] == 'e' || b[k] == 'E')) {
        ++k;
        if (k < b.size() && (b[k] == '+' || b[k] == '-')) ++k;
        std::size_t e = 0;
        while (k < b.size() && platform::ascii_digit(b[k])) ++k, ++e;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (e == 0) return false;
    }
    if (k != b.size()) return false;
    errno = 0;
    // A value beyond the range of double is not an error: "1e999" comes back as HUGE_VAL and
    // counts as converted.
    out = std::strtod(body.c_str(), nullptr);
    return true;
}

// Meant for Help and Version only, since any kind other than Help gets the version text; help_text
// tests the kind before it calls this.
const char* help_of(const Argument::Kind k) {
    return k == Argument::Kind::Help ? "show this help message and exit"
                                     : "show program's version number and exit";
}

}  // namespace

// ---------------------------------------------------------------- Args

const ArgValue* Args::find(std::string_view dest) const {
    // Null means the field was never set. The pointer leads into fields_, so it should not be held
    // across a later set, which may add an entry.
    for (auto& [k, v] : fields_)
        if (k == dest) return &v;
    return nullptr;
}

void Args::set(const std::string& dest, ArgValue value) {
    // Replacing in place keeps one entry per field name. parse_into relies on this: it stores each
    // default first and overwrites it when a word supplies a value.
    for (auto& [k, v] : fields_) {
        if (k == dest) {
            v = std::move(value);
            return;
        }
    }
    fields_.emplace_back(dest, std::move(value));
}

// A missing field and a field of another type both read as false. The other getters follow the
// same pattern, giving an empty optional or an empty list, so a misspelled field name causes no
// error here.
bool Args::flag(std::string_view dest) const {
    const ArgValue* v = find(dest);
    if (!v) return false;
    if (auto b = std::get_if<bool>(v)) return *b;
    return false;
}

// An argument with no default and no value holds monostate, which also comes back as an empty
// optional.
std::optional<std::string> Args::text(std::string_view dest) const {
    const ArgValue* v = find(dest);
    if (!v) return std::nullopt;
    if (auto s = std::get_if<std::string>(v)) return *s;
    return std::nullopt;
}

std::optional<std::int64_t> Args::integer(std::string_view dest) const {
    const ArgValue* v = find(dest);
    if (!v) return std::nullopt;
    if (auto i = std::get_if<std::int64_t>(v)) return *i;
    return std::nullopt;
}

std::optional<double> Args::real(std::string_view dest) const {
    const ArgValue* v = find(dest);
    if (!v) return std::nullopt;
    if (auto d = std::get_if<double>(v)) return *d;
    // An integer is widened, so a default given as a whole number can still be read as a real. The
    // reverse does not hold: integer() gives nothing for a double.
    if (auto i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
    return std::nullopt;
}

std::vector<std::string> Args::list(std::string_view dest) const {
    const ArgValue* v = find(dest);
    if (!v) return {};
    if (auto l = std::get_if<std::vector<std::string>>(v)) return *l;
    return {};
}

// ---------------------------------------------------------------- declaration

ArgumentParser& SubparserGroup::add_parser(const std::string& name, const std::string& help) {
    // The full name of the nested parser, such as "trellan parse", is what its own usage and error
    // lines begin with.
    auto p = std::make_unique<ArgumentParser>(owner_->prog() + " " + name);
    ArgumentParser& ref = *p;
    // names_, helps_ and parsers_ run in parallel: one index means one subcommand in all three,
    // and both lookup and the help listing depend on it. The returned reference stays good as more
    // parsers are added, because each one lives in its own allocation.
    names_.push_back(name);
    helps_.push_back(help);
    parsers_.push_back(std::move(p));
    return ref;
}

ArgumentParser::ArgumentParser(std::string prog) : prog_(std::move(prog)) {
    // Added in the constructor, so every parser answers -h and lists it first among its options.
    add(Argument::Kind::Help, {"-h", "--help"});
}

Argument& ArgumentParser::add(Argument::Kind kind, std::vector<std::string> spellings) {
    auto a = std::make_unique<Argument>();
    a->kind_ = kind;
    // The field name has to be worked out before the next line moves the spellings away.
    a->dest_ = dest_from_spellings(spellings);
    a->spellings_ = std::move(spellings);
    // A flag that is not given must read as false and a repeatable option as an empty list, so
    // these two kinds get a typed default; the other kinds keep the one Argument starts with.
    if (kind == Argument::Kind::Flag) a->default_ = false;
    if (kind == Argument::Kind::Append) a->default_ = std::vector<std::string>{};
    // The Argument is on the heap, so this reference and the pointers parse_into collects survive
    // growth of args_.
    Argument& ref = *a;
    args_.push_back(std::move(a));
    return ref;
}

Argument& ArgumentParser::add_positional(const std::string& name) {
    // Having no spellings is what marks an argument as positional for is_option, and it leaves the
    // field name empty, so the name is filled in afterwards.
    Argument& a = add(Argument::Kind::Positional, {});
    a.dest_ = name;
    return a;
}

Argument& ArgumentParser::add_option(std::vector<std::string> spellings) {
    return add(Argument::Kind::Store, std::move(spellings));
}

Argument& ArgumentParser::add_flag(std::vector<std::string> spellings) {
    return add(Argument::Kind::Flag, std::move(spellings));
}

Argument& ArgumentParser::add_repeatable(std::vector<std::string> spellings) {
    return add(Argument::Kind::Append, std::move(spellings));
}

Argument& ArgumentParser::add_version(std::string text) {
    Argument& a = add(Argument::Kind::Version, {"--version"});
    a.version_text_ = std::move(text);
    return a;
}

SubparserGroup& ArgumentParser::add_subparsers(const std::string& dest, std::optional<std::string> help,
                                               bool required) {
    // A second group is a mistake in the declarations and not in the user's words, so it throws
    // instead of going through fail.
    if (subparsers_) throw std::logic_error("a parser has at most one subcommand group");
    subparsers_ = std::make_unique<SubparserGroup>();
    // A plain pointer back to this parser, which add_parser follows for the program name; the
    // parser must stay at this address while subcommands are being added.
    subparsers_->owner_ = this;
    subparsers_->dest_ = dest;
    subparsers_->help_ = std::move(help);
    subparsers_->required_ = required;
    // The group is also entered in args_ as an argument, which gives it a place in the declaration
    // order, in the usage line and in the check for required arguments.
    Argument& a = add(Argument::Kind::Subcommands, {});
    a.dest_ = dest;
    if (subparsers_->help_) a.help_ = *subparsers_->help_;
    a.required_ = required;
    return *subparsers_;
}

const ArgumentParser* ArgumentParser::subparser(std::string_view name) const {
    // Null stands both for a parser without subcommands and for a name it does not have. The match
    // is exact, including case.
    if (!subparsers_) return nullptr;
    for (std::size_t i = 0; i < subparsers_->names_.size(); ++i)
        if (subparsers_->names_[i] == name) return subparsers_->parsers_[i].get();
    return nullptr;
}

// ---------------------------------------------------------------- formatting

struct ArgumentParser::Run {
    // The metavar text of an argument: its value name, else its choices in
    // braces, else the default (the field name; capitals for options).
    static std::string metavar(const ArgumentParser& p, const Argument& a) {
        if (a.kind_ == Argument::Kind::Subcommands) {
            if (a.metavar_) return *a.metavar_;
            return "{" + join(p.subparsers_->names_, ",") + "}";
        }
        if (a.metavar_) return *a.metavar_;
        if (!a.choices_.empty()) return "{" + join(a.choices_, ",") + "}";
        return a.kind_ == Argument::Kind::Positional ? a.dest_ : upper_ascii(a.dest_);
    }

    static bool takes_value(const Argument& a) {
        return a.kind_ == Argument::Kind::Store || a.kind_ == Argument::Kind::Append;
    }

    // Positionals and the subcommand group have no spellings; usage, help and parsing all tell
    // them from options by that.
    static bool is_option(const Argument& a) { return !a.spellings_.empty(); }

    // Usage parts of one argument (a positional subcommand group gives two).
    static std::vector<std::string> usage_parts(const ArgumentParser& p, const Argument& a) {
        // An option and its value name are returned as one part, such as "[--out FILE]", so that
        // line wrapping cannot separate them. Brackets mark what may be left out, and only the
        // first spelling is shown.
        if (is_option(a)) {
            std::string part = a.spellings_.front();
            if (takes_value(a)) part += " " + metavar(p, a);
            if (!a.required_) part = "[" + part + "]";
            return {part};
        }
        std::string m = metavar(p, a);
        switch (a.kind_) {
            case Argument::Kind::Subcommands:
                return {m, "..."};
            default:
                break;
        }
        switch (a.nargs_) {
            case Argument::Nargs::Optional: return {"[" + m + "]"};
            case Argument::Nargs::ZeroOrMore: return {"[" + m + " ...]"};
            // One or more is written as a required name and an optional repeat, "FILE" and "[FILE
            // ...]". As they are two parts, a line may break between them.
            case Argument::Nargs::OneOrMore: return {m, "[" + m + " ...]"};
            default: return {m};
        }
    }

    // The invocation shown in the help listing.
    static std::string invocation(const ArgumentParser& p, const Argument& a) {
        // An option that takes a value repeats the value name after each spelling, as in "-o FILE,
        // --out FILE"; a flag just lists its spellings.
        if (!is_option(a)) return metavar(p, a);
        if (!takes_value(a)) return join(a.spellings_, ", ");
        std::vector<std::string> parts;
        std::string m = metavar(p, a);
        for (auto& s : a.spellings_) parts.push_back(s + " " + m);
        return join(parts, ", ");
    }

    static std::string help_text(const Argument& a) {
        if (a.kind_ == Argument::Kind::Help || a.kind_ == Argument::Kind::Version)
            return a.help_ ? *a.help_ : help_of(a.kind_);
        return a.help_ ? *a.help_ : std::string();
    }

    static void format_action(std::string& out, const std::string& header, const std::string& help,
                              int indent, int help_position) {
        int help_width = std::max(kWidth - help_position, 11);
        // The 2 is the gap between header and help. With indent 2 and help at column 24, a header
        // may have up to 20 characters and still share its line: 2 + 20 + 2 = 24. A longer one
        // stands alone and its help starts on the next line.
        int action_width = help_position - indent - 2;
        std::string text = collapse_ws(help);
        if (text.empty()) {
            out += spaces(indent) + header + "\n";
            return;
        }
        std::vector<std::string> lines = wrap_text(text, help_width);
        if (display_len(header) <= action_width) {
            out += spaces(indent) + header + spaces(action_width - display_len(header)) + "  ";
            out += lines.empty() ? std::string() : lines[0];
            out += "\n";
        } else {
            out += spaces(indent) + header + "\n";
            if (!lines.empty()) out += spaces(help_position) + lines[0] + "\n";
        }
        for (std::size_t i = 1; i < lines.size(); ++i) out += spaces(help_position) + lines[i] + "\n";
    }
};

std::string ArgumentParser::usage_body() const {
    const std::string prefix = "usage: ";
    // Options and positionals are gathered apart because usage shows all options first, whatever
    // the order of declaration.
    std::vector<std::string> opt_parts, pos_parts;
    for (auto& a : args_) {
        auto parts = Run::usage_parts(*this, *a);
        auto& dst = Run::is_option(*a) ? opt_parts : pos_parts;
        dst.insert(dst.end(), parts.begin(), parts.end());
    }
    std::vector<std::string> all{prog_};
    all.insert(all.end(), opt_parts.begin(), opt_parts.end());
    all.insert(all.end(), pos_parts.begin(), pos_parts.end());
    std::string usage = join(all, " ");
    const int text_width = kWidth;
    // "usage: " takes 7 of the 78 columns, so program name and arguments stay on one line up to 71
    // characters.
    if (display_len(prefix) + display_len(usage) <= text_width) return usage;

    auto get_lines = [&](const std::vector<std::string>& parts, const std::string& indent,
                         const std::string* pfx) {
        std::vector<std::string> lines;
        std::vector<std::string> line;
        int indent_len = display_len(indent);
        // Each part adds its length plus one for a blank, so the count starts one short to make up
        // for the first part, which has no blank before it: with an indent of 7, a first part of 5
        // gives 6 + 5 + 1 = 12. When pfx is given, the first line begins after that prefix instead
        // of after the indent.
        int line_len = pfx ? display_len(*pfx) - 1 : indent_len - 1;
        for (auto& part : parts) {
            // The test for a non-empty line lets an overlong part stand alone on its line instead
            // of pushing out an empty one.
            if (line_len + 1 + display_len(part) > text_width && !line.empty()) {
                lines.push_back(indent + join(line, " "));
                line.clear();
                line_len = indent_len - 1;
            }
            line.push_back(part);
            line_len += display_len(part) + 1;
        }
        if (!line.empty()) lines.push_back(indent + join(line, " "));
        // The caller prints "usage: " in front of the first line, so the indent is taken off there
        // and stays on the lines that follow.
        if (pfx && !lines.empty()) lines[0] = lines[0].substr(indent.size());
        return lines;
    };

    std::vector<std::string> lines;
    // A program name of up to 51 characters (7 + 51 = 58, under 58.5) leaves enough room to align
    // the other lines behind it; for "trellan" the indent is 7 + 7 + 1 = 15. A longer name gets a
    // line to itself, with the arguments below at 7 blanks.
    if (display_len(prefix) + display_len(prog_) <= 0.75 * text_width) {
        std::string indent = spaces(display_len(prefix) + display_len(prog_) + 1);
        std::vector<std::string> first{prog_};
        if (!opt_parts.empty()) {
            first.insert(first.end(), opt_parts.begin(), opt_parts.end());
            lines = get_lines(first, indent, &prefix);
            // Once usage has to wrap, positionals start on a fresh line and do not fill up the
            // last line of options.
            auto more = get_lines(pos_parts, indent, nullptr);
            lines.insert(lines.end(), more.begin(), more.end());
        } else if (!pos_parts.empty()) {
            first.insert(first.end(), pos_parts.begin(), pos_parts.end());
            lines = get_lines(first, indent, &prefix);
        } else {
            lines = {prog_};
        }
    } else {
        std::string indent = spaces(display_len(prefix));
        std::vector<std::string> parts = opt_parts;
        parts.insert(parts.end(), pos_parts.begin(), pos_parts.end());
        lines = get_lines(parts, indent, nullptr);
        // Below a long program name, options and positionals share one line if they fit; if not,
        // each group is laid out again from its own fresh line.
        if (lines.size() > 1) {
            lines = get_lines(opt_parts, indent, nullptr);
            auto more = get_lines(pos_parts, indent, nullptr);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        lines.insert(lines.begin(), prog_);
    }
    return join(lines, "\n");
}

std::string ArgumentParser::format_usage() const { return "usage: " + usage_body() + "\n"; }

std::string ArgumentParser::format_help() const {
    // Help column: two past the longest invocation, at most 24.
    int max_len = 0;
    for (auto& a : args_) {
        // The 2 is the indent of a listed argument. Subcommand names are indented by 4, hence the
        // larger figure for them below. With only "-h, --help" (10 characters) this gives 12, and
        // help starts at column 14.
        max_len = std::max(max_len, display_len(Run::invocation(*this, *a)) + 2);
        if (a->kind_ == Argument::Kind::Subcommands)
            for (auto& n : subparsers_->names_) max_len = std::max(max_len, display_len(n) + 4);
    }
    const int help_position = std::min(max_len + 2, kMaxHelpPosition);

    auto text_block = [&](const std::string& text) {
        if (text.empty()) return std::string();
        // Raw text keeps its own line breaks and is not wrapped, though the squeeze of line ends
        // at the close of this method applies to it too.
        if (raw_text_) return text + "\n\n";
        std::string body;
        for (auto& l : wrap_text(collapse_ws(text), kWidth)) body += l + "\n";
        if (!body.empty()) body.pop_back();
        return body + "\n\n";
    };

    std::string positional, optional;
    for (auto& a : args_) {
        std::string& dst = Run::is_option(*a) ? optional : positional;
        Run::format_action(dst, Run::invocation(*this, *a), Run::help_text(*a), 2, help_position);
        // Subcommands are listed right under their group, indented two further but with help in
        // the same column.
        if (a->kind_ == Argument::Kind::Subcommands) {
            for (std::size_t i = 0; i < subparsers_->names_.size(); ++i)
                Run::format_action(dst, subparsers_->names_[i], subparsers_->helps_[i], 4, help_position);
        }
    }

    // The sections add line ends freely at both ends, since the pass below reduces them. That way
    // an empty description or epilog leaves no gap, and no section needs to know its neighbours.
    std::string help = "\nusage: " + usage_body() + "\n\n";
    help += text_block(description_);
    if (!positional.empty()) help += "\npositional arguments:\n" + positional + "\n";
    if (!optional.empty()) help += "\noptions:\n" + optional + "\n";
    help += text_block(epilog_);
    help += "\n";
    // Runs of three or more line ends become one blank line; one line end at the end.
    std::string collapsed;
    for (std::size_t i = 0; i < help.size();) {
        if (help[i] == '\n') {
            std::size_t j = i;
            while (j < help.size() && help[j] == '\n') ++j;
            // Two line ends in a row make one blank line, so longer runs are cut to two and
            // shorter ones are kept. A line holding blanks interrupts a run.
            collapsed.append(std::min<std::size_t>(j - i, 2), '\n');
            i = j;
        } else {
            collapsed += help[i++];
        }
    }
    std::size_t b = collapsed.find_first_not_of('\n');
    std::size_t e = collapsed.find_last_not_of('\n');
    if (b == std::string::npos) return "\n";
    // With the ends stripped, the text starts at "usage:" and closes with exactly one line end.
    return collapsed.substr(b, e - b + 1) + "\n";
}

// ---------------------------------------------------------------- parsing

void ArgumentParser::fail(ParseOutcome& outcome, const std::string& message) const {
    // Records a usage error but does not leave the caller, which must return at once. The usage
    // and name shown are those of the parser it is called on, so a mistake after a subcommand
    // shows that subcommand's usage. Any output already set is discarded.
    outcome.exit = true;
    outcome.status = 2;
    outcome.out.clear();
    outcome.err = format_usage() + prog_ + ": error: " + message + "\n";
}

namespace {

// What one word was found to be, before anything is done with it. An empty explicit_value means no
// value was attached, which differs from an attached empty one: "--out=" holds an empty string and
// does not take the next word.
struct Classified {
    enum Kind { Positional, Option, Marker } kind = Positional;
    const Argument* action = nullptr;  // null for an unknown option
    std::string spelling;
    std::optional<std::string> explicit_value;
};

// How messages name an argument: its spellings joined by "/", else its value
// name, else its field name.
std::string action_name(const Argument& a, const std::vector<std::string>* sub_names = nullptr) {
    // sub_names matters only for a subcommand group that has neither a value name nor a field
    // name; the braces list then stands in for it.
    if (!a.spellings().empty()) return join(a.spellings(), "/");
    if (a.metavar_text()) return *a.metavar_text();
    if (!a.get_dest().empty()) return a.get_dest();
    if (sub_names) return "{" + join(*sub_names, ",") + "}";
    return {};
}

// How to give a file whose name begins with "-", which reads as an option.
std::string dash_led_file_hint(const std::string& word) {
    return "(a file whose name begins with '-' goes after '--', or is written './" + word + "')";
}

// Whether an unrecognized word after the subcommand is most likely a file
// name: it begins with one "-" and holds a "." or a "/".
bool looks_like_dash_led_file(const std::string& word) {
    // "-a.txt" and "-dir/a" pass. A lone "-" and words with two dashes do not, as those are more
    // likely something other than a file.
    return word.size() > 1 && word[0] == '-' && word[1] != '-' && word.find_first_of("./") != std::string::npos;
}

}  // namespace

ParseOutcome ArgumentParser::parse(const std::vector<std::string>& words) const {
    ParseOutcome outcome;
    std::vector<std::pair<std::size_t, std::string>> extras;
    // The 0 is the offset of these words in the full command line; parse_into raises it for a
    // subcommand, so the indexes in extras always refer to this list.
    parse_into(words, outcome.args, extras, 0, outcome);
    if (outcome.exit) return outcome;
    if (!extras.empty()) {
        // Within one parser, unknown options are recorded before leftover positionals, and a
        // subcommand adds its own in between; sorting by index brings back the order in which they
        // were typed.
        std::sort(extras.begin(), extras.end(),
                  [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<std::string> w;
        for (auto& e : extras) w.push_back(e.second);
        std::string message = "unrecognized arguments: " + join(w, " ");
        // Within a subcommand, "--" ends its options; before one it would
        // end the subcommand's name as well.
        if (const std::optional<std::string>& command = outcome.args.command()) {
            // The command was itself taken from these words, so the search finds it.
            const auto at = std::find(words.begin(), words.end(), *command);
            const std::size_t command_index = static_cast<std::size_t>(at - words.begin());
            for (auto& e : extras) {
                if (e.first > command_index && looks_like_dash_led_file(e.second)) {
                    message += " " + dash_led_file_hint(e.second);
                    // The hint is given once, for the first such word, even when several were not
                    // recognized.
                    break;
                }
            }
        }
        fail(outcome, message);
    }
    return outcome;
}

void ArgumentParser::parse_into(const std::vector<std::string>& words, Args& args,
                                std::vector<std::pair<std::size_t, std::string>>& extras,
                                std::size_t index_base, ParseOutcome& outcome) const {
    // Defaults first.
    for (auto& a : args_) {
        // Afterwards each argument except Help and Version has an entry in args, so a field nobody
        // gave reads as its default. A zero-or-more positional without a default gets an empty
        // list, the same type it has when filled.
        switch (a->kind_) {
            case Argument::Kind::Help:
            case Argument::Kind::Version:
                break;
            case Argument::Kind::Subcommands:
                args.set(a->dest_, std::monostate{});
                break;
            case Argument::Kind::Positional:
                if (a->nargs_ == Argument::Nargs::ZeroOrMore &&
                    std::holds_alternative<std::monostate>(a->default_))
                    args.set(a->dest_, std::vector<std::string>{});
                else
                    args.set(a->dest_, a->default_);
                break;
            default:
                args.set(a->dest_, a->default_);
        }
    }
    // A subcommand runs through this same line later, so its handler, if it has one, replaces that
    // of the parser above.
    if (handler_) args.set_handler(handler_);

    // Every option spelling, in declaration order.
    std::vector<std::pair<const std::string*, const Argument*>> spellings;
    for (auto& a : args_)
        for (auto& s : a->spellings_) spellings.emplace_back(&s, a.get());
    // Also used with the part before "=", which is why it takes a view. It returns the argument
    // declared first if two share a spelling.
    auto exact = [&](std::string_view w) -> const Argument* {
        for (auto& [s, a] : spellings)
            if (*s == w) return a;
        return nullptr;
    };

    // Classify every word before acting on any, so an ambiguous prefix is
    // reported whatever precedes it.
    std::vector<Classified> cls(words.size());
    bool only_positionals = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        Classified& c = cls[i];
        // An entry starts out as Positional, so passing over a word makes it one. After the first
        // "--" this holds for all words, a further "--" included.
        if (only_positionals) continue;
        if (w == "--") {
            c.kind = Classified::Marker;
            only_positionals = true;
            continue;
        }
        if (w.empty() || w[0] != '-') continue;
        // An exact spelling is tried before any prefix, so "--out" is accepted even when
        // "--output" exists too.
        if (const Argument* a = exact(w)) {
            c = {Classified::Option, a, w, std::nullopt};
            continue;
        }
        // A lone "-" counts as a value, by common usage a name for standard input or output.
        if (w.size() == 1) continue;
        std::size_t eq = w.find('=');
        if (eq != std::string::npos) {
            // The cut is at the first "=", so "--out=a=b" gives the value "a=b". Short options
            // come this way as well: "-o=x" gives "x" and not "=x".
            if (const Argument* a = exact(std::string_view(w).substr(0, eq))) {
                c = {Classified::Option, a, w.substr(0, eq), w.substr(eq + 1)};
                continue;
            }
        }
        std::vector<Classified> matches;
        // A long option may be shortened to any prefix that fits one spelling: "--verb=3" matches
        // "--verbose" with the value "3". Matches are counted by spelling and not by argument.
        if (w.size() > 1 && w[1] == '-') {
            std::string prefix = w;
            std::optional<std::string> value;
            if (eq != std::string::npos) {
                prefix = w.substr(0, eq);
                value = w.substr(eq + 1);
            }
            for (auto& [s, a] : spellings)
                if (s->rfind(prefix, 0) == 0) matches.push_back({Classified::Option, a, *s, value});
        } else {
            // After one dash, the first two characters may be a short option with its value
            // attached: "-ofile" is "-o" with "file". The word may also be the start of a longer
            // one-dash spelling. Flags are not bundled: "-vq" reads as "-v" with the value "q",
            // which a flag then refuses.
            std::string short_prefix = w.substr(0, 2);
            std::string short_value = w.substr(2);
            for (auto& [s, a] : spellings) {
                if (*s == short_prefix)
                    matches.push_back({Classified::Option, a, *s, short_value});
                else if (s->rfind(w, 0) == 0)
                    matches.push_back({Classified::Option, a, *s, std::nullopt});
            }
        }
        if (matches.size() > 1) {
            std::vector<std::string> names;
            for (auto& m : matches) names.push_back(m.spelling);
            fail(outcome, "ambiguous option: " + w + " could match " + join(names, ", "));
            return;
        }
        if (matches.size() == 1) {
            c = matches.front();
            continue;
        }
        // Left as Positional so that "-5" can be a value, either for a slot or for the option
        // before it. As the declared options were tried first, one spelled like a number would
        // still win.
        if (looks_negative_number(w)) continue;
        // A word with a blank in it is taken for text that happens to begin with a dash, not for a
        // mistyped option.
        if (w.find(' ') != std::string::npos) continue;
        c = {Classified::Option, nullptr, w, std::nullopt};
    }

    // Checks one word against the argument's type and choices. On false the outcome already holds
    // the message, so the caller has nothing to do but return.
    auto convert = [&](const Argument& a, const std::string& word, ArgValue& out) -> bool {
        switch (a.type_) {
            case ArgType::Int: {
                std::int64_t v = 0;
                if (!convert_int(word, v)) {
                    fail(outcome, "argument " + action_name(a) + ": invalid int value: " + platform::repr(word));
                    return false;
                }
                out = v;
                break;
            }
            case ArgType::Float: {
                double v = 0;
                if (!convert_float(word, v)) {
                    fail(outcome, "argument " + action_name(a) + ": invalid float value: " + platform::repr(word));
                    return false;
                }
                out = v;
                break;
            }
            case ArgType::Text:
                out = word;
                break;
        }
        // Choices are compared with the word as typed and not with the converted value, so an
        // integer choice "8" does not admit "08".
        if (!a.choices_.empty() &&
            std::find(a.choices_.begin(), a.choices_.end(), word) == a.choices_.end()) {
            fail(outcome, "argument " + action_name(a) + ": invalid choice: " + platform::repr(word) +
                              " (choose from " + quoted_choices(a.choices_) + ")");
            return false;
        }
        return true;
    };

    // Positional slots, in order; the subcommand group ends them.
    std::vector<const Argument*> slots;
    const Argument* sub_slot = nullptr;
    for (auto& a : args_) {
        if (a->kind_ == Argument::Kind::Positional) slots.push_back(a.get());
        if (a->kind_ == Argument::Kind::Subcommands) {
            sub_slot = a.get();
            // The subcommand's parser takes all that follows its name, so a positional declared
            // after the group would be given no words.
            break;
        }
    }
    const std::size_t slots_before_sub = slots.size();

    std::vector<std::pair<std::size_t, std::string>> positional_words;
    std::vector<const Argument*> seen;
    std::vector<std::string> unknown_options;
    bool sub_chosen = false;

    for (std::size_t i = 0; i < words.size(); ++i) {
        const Classified& c = cls[i];
        if (c.kind == Classified::Marker) continue;
        if (c.kind == Classified::Positional) {
            // Once as many positional words have come as there are slots before the group, the
            // next one must be a subcommand name. With no such slots, that is the first positional
            // word.
            if (sub_slot && positional_words.size() == slots_before_sub) {
                const std::string& name = words[i];
                const ArgumentParser* sub = subparser(name);
                if (!sub) {
                    fail(outcome, "argument " + action_name(*sub_slot, &subparsers_->names_) + ": invalid choice: " +
                                      platform::repr(name) + " (choose from " +
                                      quoted_choices(subparsers_->names_) + ")");
                    return;
                }
                args.set(sub_slot->dest_, name);
                args.command_ = name;
                std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
                // The word at k in rest is the word at i + 1 + k here, hence the new base. The
                // subcommand writes into the same args and stores its defaults first, so a field
                // name used at both levels loses the value set at this one.
                sub->parse_into(rest, args, extras, index_base + i + 1, outcome);
                if (outcome.exit) return;
                sub_chosen = true;
                // The remaining words now belong to the subcommand. The checks after the loop
                // still run for this parser's own slots and required options.
                break;
            }
            positional_words.emplace_back(i, words[i]);
            continue;
        }
        if (!c.action) {
            // An unknown option is kept for later and not reported at once. Whether it wanted a
            // value cannot be told, so the word after it is treated like any other.
            extras.emplace_back(index_base + i, words[i]);
            unknown_options.push_back(words[i]);
            continue;
        }
        const Argument& a = *c.action;
        // Remembers that the option was given, for the check of required ones; a value in args
        // would not show this, as it may be the default.
        seen.push_back(&a);
        switch (a.kind_) {
            case Argument::Kind::Help:
            case Argument::Kind::Version:
            case Argument::Kind::Flag:
                if (c.explicit_value) {
                    fail(outcome, "argument " + action_name(a) + ": ignored explicit argument " +
                                      platform::repr(*c.explicit_value));
                    return;
                }
                // Help, like the version below, ends the parse as soon as it is reached, so "-h"
                // works even when required arguments are missing.
                if (a.kind_ == Argument::Kind::Help) {
                    outcome.exit = true;
                    outcome.status = 0;
                    outcome.out = format_help();
                    return;
                }
                if (a.kind_ == Argument::Kind::Version) {
                    outcome.exit = true;
                    outcome.status = 0;
                    outcome.out = a.version_text_ + "\n";
                    return;
                }
                args.set(a.dest_, true);
                break;
            case Argument::Kind::Store:
            case Argument::Kind::Append: {
                std::string word;
                if (c.explicit_value) {
                    word = *c.explicit_value;
                } else if (i + 1 < words.size() && cls[i + 1].kind == Classified::Positional) {
                    word = words[++i];
                } else {
                    fail(outcome, "argument " + action_name(a) + ": expected one argument");
                    return;
                }
                ArgValue v;
                if (!convert(a, word, v)) return;
                if (a.kind_ == Argument::Kind::Store) {
                    args.set(a.dest_, std::move(v));
                } else {
                    std::vector<std::string> l = args.list(a.dest_);
                    // The conversion served as a check; the list keeps the words as typed,
                    // whatever the declared type. New words go after those already in the list, a
                    // default included.
                    l.push_back(word);
                    args.set(a.dest_, std::move(l));
                }
                break;
            }
            default:
                break;
        }
    }

    // Hand the positional words to the slots in order: each slot takes what
    // it can while leaving enough for the required slots after it.
    std::vector<std::string> missing_positional;
    std::size_t pos = 0;
    const std::size_t m = positional_words.size();
    const std::vector<const Argument*>& filled_slots = slots;
    std::vector<const Argument*> unfilled;
    for (std::size_t k = 0; k < filled_slots.size(); ++k) {
        const Argument& a = *filled_slots[k];
        std::size_t min_after = 0;
        for (std::size_t j = k + 1; j < filled_slots.size(); ++j) {
            // Only slots that must have a word are counted, at one word each; optional ones get
            // what is left.
            auto n = filled_slots[j]->nargs_;
            if (n == Argument::Nargs::One || n == Argument::Nargs::OneOrMore) ++min_after;
        }
        // Compared before subtracting because the sizes are unsigned. With slots FILE (one or
        // more) and DEST (one) and three words, FILE has 3 - 0 - 1 = 2 to take and DEST gets the
        // last. With a single word FILE gets none and is reported missing, while DEST takes it.
        std::size_t available = m > pos + min_after ? m - pos - min_after : 0;
        std::size_t take = 0;
        switch (a.nargs_) {
            case Argument::Nargs::One:
            case Argument::Nargs::Optional: take = std::min<std::size_t>(available, 1); break;
            default: take = available;
        }
        bool needs = a.nargs_ == Argument::Nargs::One || a.nargs_ == Argument::Nargs::OneOrMore;
        // An optional slot left without words keeps the default stored at the start.
        if (take == 0) {
            if (needs) unfilled.push_back(&a);
            continue;
        }
        if (a.nargs_ == Argument::Nargs::One || a.nargs_ == Argument::Nargs::Optional) {
            ArgValue v;
            if (!convert(a, positional_words[pos].second, v)) return;
            args.set(a.dest_, std::move(v));
        } else {
            // Slots that may hold several words are checked word by word but, like repeatable
            // options, store the text.
            std::vector<std::string> l;
            for (std::size_t j = 0; j < take; ++j) {
                ArgValue v;
                if (!convert(a, positional_words[pos + j].second, v)) return;
                l.push_back(positional_words[pos + j].second);
            }
            args.set(a.dest_, std::move(l));
        }
        pos += take;
    }
    // Words no slot could take join the unknown options, and parse reports them together.
    for (; pos < m; ++pos) extras.emplace_back(index_base + positional_words[pos].first, positional_words[pos].second);

    // Required arguments that did not come, in declaration order.
    std::vector<std::string> missing;
    for (auto& a : args_) {
        if (a->kind_ == Argument::Kind::Positional) {
            // A positional counts as missing only if the filling loop above put it in unfilled.
            if (std::find(unfilled.begin(), unfilled.end(), a.get()) == unfilled.end()) continue;
            // A file whose name begins with "-" reads as an option: that
            // option, not the file it leaves missing, is what to mend.
            if (!unknown_options.empty()) {
                const std::string& word = unknown_options.front();
                fail(outcome, "unknown option: " + word + " " + dash_led_file_hint(word));
                return;
            }
            missing.push_back(action_name(*a));
        } else if (a->kind_ == Argument::Kind::Subcommands) {
            if (a->required_ && !sub_chosen) missing.push_back(action_name(*a, &subparsers_->names_));
        } else if (a->required_ && std::find(seen.begin(), seen.end(), a.get()) == seen.end()) {
            missing.push_back(action_name(*a));
        }
    }
    if (!missing.empty()) {
        // All missing arguments are named in one message. It takes precedence over unrecognized
        // words, since parse looks at those only when the outcome has no error yet.
        fail(outcome, "the following arguments are required: " + join(missing, ", "));
        return;
    }
}

}  // namespace trellan::cli
