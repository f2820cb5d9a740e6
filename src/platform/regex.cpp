// Runs regular expressions on PCRE2 with the program's own white-space set. A pattern is
// translated first, so that \s, \S and \Z get their meaning here, then compiled, by JIT where
// possible. Every match goes through Regex::run, which picks the compiled variant, uses the
// calling thread's match state and copies the offsets into a RegexMatch. find_all and replace_all
// step through the subject with each_match, and split builds on find_all. Offsets are in bytes.
// The width macro has to stand before pcre2.h is included, since it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/regex.h"

#include <pcre2.h>

#include <mutex>

#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::platform {

namespace {

// The white-space set of text.h, as the body of a character class.
constexpr std::string_view kSpaceClassBody =
    "\\t\\n\\x0B\\f\\r\\x1C-\\x1F\\x20\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}"
    "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}";

// Copies a \Q...\E run (i at the backslash); returns the index after it.
std::size_t copy_quoted(std::string_view p, std::size_t i, std::string& out) {
    // The run is copied with its \Q and \E, so PCRE2 does the quoting and nothing inside is
    // translated. Without an \E the quoting reaches the end of the pattern.
    std::size_t end = p.find("\\E", i + 2);
    if (end == std::string_view::npos) {
        out.append(p.substr(i));
        return p.size();
    }
    out.append(p.substr(i, end + 2 - i));
    return end + 2;
}

// Translates one character class starting at p[i] == '['. Returns the index
// after the class, or npos when it is not closed.
std::size_t translate_class(std::string_view p, std::size_t i, std::string& out) {
    // The class is gathered in `body` and reaches `out` only once it is known to be closed, so a
    // failed call leaves `out` as it was.
    std::size_t j = i + 1;
    bool negated = false;
    if (j < p.size() && p[j] == '^') {
        negated = true;
        ++j;
    }
    std::string body;
    bool has_non_space = false;
    bool first = true;
    while (j < p.size()) {
        const char c = p[j];
        // A ] in first place is a member, not the end: []a] holds ] and a.
        if (c == ']' && !first) break;
        first = false;
        if (c == '\\' && j + 1 < p.size()) {
            const char e = p[j + 1];
            if (e == 's') {
                body.append(kSpaceClassBody);
                j += 2;
            } else if (e == 'S') {
                // Only noted, since a complement cannot be listed among the members. Leaving it
                // out can bring a ^ to the front, as in [\S^], which is why the body may get a
                // backslash below.
                has_non_space = true;
                j += 2;
            } else if (e == 'Q') {
                j = copy_quoted(p, j, body);
            } else {
                body.append(p.substr(j, 2));
                j += 2;
            }
            continue;
        }
        if (c == '[' && j + 1 < p.size() && (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
            const char kind = p[j + 1];
            const char closing[3] = {kind, ']', '\0'};
            // A POSIX item such as [:alpha:] is copied whole, or its ] would end the class too
            // early. With no closing pair the [ is an ordinary member.
            std::size_t end = p.find(closing, j + 2);
            if (end != std::string_view::npos) {
                body.append(p.substr(j, end + 2 - j));
                j = end + 2;
                continue;
            }
        }
        body.push_back(c);
        ++j;
    }
    if (j >= p.size()) return std::string_view::npos;
    if (!has_non_space) {
        out.push_back('[');
        if (negated) out.push_back('^');
        out += body;
        out.push_back(']');
        return j + 1;
    }
    // A class holding \S cannot take the set inline; spell it as a group.
    if (!body.empty() && body[0] == '^') body.insert(0, "\\");
    std::string space = std::string("[") + std::string(kSpaceClassBody) + "]";
    std::string non_space = std::string("[^") + std::string(kSpaceClassBody) + "]";
    // A union becomes an alternation: [\Sa] is (?:[a]|non-space).
    if (!negated) {
        if (body.empty())
            out += non_space;
        else
            out += "(?:[" + body + "]|" + non_space + ")";
    } else {
        // The complement of "non-space or body" is "space and not in body", so [^\Sa] becomes a
        // lookahead that refuses a, followed by the space class. It still consumes one character.
        if (body.empty())
            out += space;
        else
            out += "(?:(?![" + body + "])" + space + ")";
    }
    return j + 1;
}

// One pass from left to right. Stretches that PCRE2 reads as quoted text or comments are copied
// unchanged, so that a \s or [ in them is not taken for syntax.
std::string translate_pattern(std::string_view p, bool verbose) {
    std::string out;
    out.reserve(p.size() + 16);
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            const char e = p[i + 1];
            if (e == 's') {
                out += "[";
                out += kSpaceClassBody;
                out += "]";
            } else if (e == 'S') {
                out += "[^";
                out += kSpaceClassBody;
                out += "]";
            } else if (e == 'Z') {
                out += "\\z";  // end of subject only, as in the patterns we write
            } else if (e == 'Q') {
                i = copy_quoted(p, i, out);
                continue;
            } else {
                // Both characters are taken together; otherwise the [ of \[ would open a class.
                out.append(p.substr(i, 2));
            }
            i += 2;
            continue;
        }
        if (c == '[') {
            std::size_t next = translate_class(p, i, out);
            if (next == std::string_view::npos) {
                out.append(p.substr(i));  // let the compiler report it
                break;
            }
            i = next;
            continue;
        }
        if (c == '(' && p.substr(i, 3) == "(?#") {
            std::size_t end = p.find(')', i);
            // An unclosed comment takes the rest: end + 1 is then p.size().
            if (end == std::string_view::npos) end = p.size() - 1;
            out.append(p.substr(i, end + 1 - i));
            i = end + 1;
            continue;
        }
        if (verbose && c == '#') {
            // The comment ends at a line feed alone, which agrees with the newline setting in
            // compile(). The line feed itself is copied in the next round.
            std::size_t end = p.find('\n', i);
            if (end == std::string_view::npos) end = p.size();
            out.append(p.substr(i, end - i));
            i = end;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

// Bounds on the work of one match, so that heavy backtracking ends in an error from run() and not
// in an endless search.
constexpr uint32_t kMatchLimit = 100'000'000;
constexpr uint32_t kDepthLimit = 10'000'000;
constexpr uint32_t kHeapLimitKiB = 1024 * 1024;  // 1 GiB
constexpr std::size_t kJitStackStart = 256 * 1024;
constexpr std::size_t kJitStackMax = 64 * 1024 * 1024;

// Per-thread matching state: the match context (limits, JIT stack) and a
// reusable match-data block.
struct ThreadState {
    pcre2_match_context* mctx = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    pcre2_match_data* md = nullptr;
    // Offset pairs `md` has room for, one for each group and one for the whole match.
    uint32_t md_pairs = 0;

    ThreadState() {
        mctx = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(mctx, kMatchLimit);
        pcre2_set_depth_limit(mctx, kDepthLimit);
        pcre2_set_heap_limit(mctx, kHeapLimitKiB);
        jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        // Without a stack of its own, JIT code runs on PCRE2's small default one.
        if (jit_stack) pcre2_jit_stack_assign(mctx, nullptr, jit_stack);
    }
    ~ThreadState() {
        if (md) pcre2_match_data_free(md);
        if (jit_stack) pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(mctx);
    }
    // The block grows but never shrinks, and starts at 16 pairs so that small patterns share it.
    // The next call on this thread may free it, and the next match overwrites it, so results must
    // be copied out first.
    pcre2_match_data* data(uint32_t pairs) {
        if (!md || md_pairs < pairs) {
            if (md) pcre2_match_data_free(md);
            md_pairs = pairs < 16 ? 16 : pairs;
            md = pcre2_match_data_create(md_pairs, nullptr);
        }
        return md;
    }
};

// Each thread has its own state, so matching needs no lock.
ThreadState& thread_state() {
    thread_local ThreadState ts;
    return ts;
}

std::string compile_error_text(int code) {
    PCRE2_UCHAR buf[256];
    pcre2_get_error_message(code, buf, sizeof buf);
    return reinterpret_cast<const char*>(buf);
}

// The caller owns the result. Errors quote the original pattern, not the translated one, which the
// user never wrote.
pcre2_code* compile(const std::string& translated, uint32_t options, const std::string& original) {
    int err = 0;
    PCRE2_SIZE off = 0;
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    // Fixes the line feed as the only line end, whatever default PCRE2 was built with; this
    // governs ^, $, the dot and verbose comments.
    pcre2_set_newline(cctx, PCRE2_NEWLINE_LF);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                                     options, &err, &off, cctx);
    pcre2_compile_context_free(cctx);
    if (!code)
        throw ValueError("bad regular expression " + repr(original) + ": " + compile_error_text(err));
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // the interpreter serves when JIT is unavailable
    return code;
}

}  // namespace

// Owns up to three compiled forms of one pattern. The once flags cannot be moved, but a Regex can,
// since it hands on the pointer to this object.
struct Regex::Impl {
    std::string pattern;
    std::string translated;
    uint32_t options = 0;
    pcre2_code* code = nullptr;
    uint32_t captures = 0;
    // Variants compiled on first use, for anchored and whole-subject matches
    // (match-time anchoring would bypass the JIT).
    mutable std::once_flag anchored_once, full_once;
    mutable pcre2_code* anchored = nullptr;
    mutable pcre2_code* full = nullptr;

    ~Impl() {
        if (code) pcre2_code_free(code);
        if (anchored) pcre2_code_free(anchored);
        if (full) pcre2_code_free(full);
    }
};

Regex::Regex(std::string_view pattern, unsigned flags) : impl_(std::make_unique<Impl>()) {
    impl_->pattern = std::string(pattern);
    impl_->translated = translate_pattern(pattern, (flags & VERBOSE) != 0);
    // Classes such as \w follow Unicode properties, and a subject with invalid UTF-8 is still
    // searched: its bad bytes match nothing and raise no error.
    uint32_t opts = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (flags & IGNORECASE) opts |= PCRE2_CASELESS;
    if (flags & MULTILINE) opts |= PCRE2_MULTILINE;
    if (flags & DOTALL) opts |= PCRE2_DOTALL;
    if (flags & VERBOSE) opts |= PCRE2_EXTENDED;
    impl_->options = opts;
    // A bad pattern throws here, at construction, before any subject is seen.
    impl_->code = compile(impl_->translated, opts, impl_->pattern);
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &impl_->captures);
}

Regex::~Regex() = default;
// A Regex that was moved from holds no Impl, so it can only be destroyed or assigned to.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

const std::string& Regex::pattern() const { return impl_->pattern; }
std::size_t Regex::group_count() const { return impl_->captures; }

int Regex::group_index(std::string_view name) const {
    // The copy supplies the terminating zero PCRE2 expects, which a view may lack.
    std::string n(name);
    int rc = pcre2_substring_number_from_name(impl_->code, reinterpret_cast<PCRE2_SPTR>(n.c_str()));
    return rc < 0 ? -1 : rc;
}

// options: 0 = search, 1 = anchored at pos, 2 = whole subject; plus
// PCRE2_NOTEMPTY_ATSTART in the high bits for find_all's step after an empty match.
namespace {
// The two low bits hold the mode and 4 is a flag beside them, so 4 alone is a search that refuses
// an empty match at its start.
constexpr unsigned kModeMask = 3;
constexpr unsigned kNotEmptyAtStart = 4;
}  // namespace

std::optional<RegexMatch> Regex::run(std::string_view subject, std::size_t pos, unsigned options) const {
    // pos == size is allowed, since an empty match can stand at the very end.
    if (pos > subject.size()) return std::nullopt;
    const unsigned mode = options & kModeMask;
    const pcre2_code* code = impl_->code;
    if (mode == 1) {
        // Threads that share this Regex compile the variant once. The groups are the same as in
        // the search form, so `captures` holds for it too.
        std::call_once(impl_->anchored_once, [&] {
            impl_->anchored = compile(impl_->translated, impl_->options | PCRE2_ANCHORED, impl_->pattern);
        });
        code = impl_->anchored;
    } else if (mode == 2) {
        // The end anchor is part of the match, not a check afterwards: a|ab on "ab" goes on to the
        // second branch and succeeds.
        std::call_once(impl_->full_once, [&] {
            impl_->full =
                compile(impl_->translated, impl_->options | PCRE2_ANCHORED | PCRE2_ENDANCHORED, impl_->pattern);
        });
        code = impl_->full;
    }
    uint32_t mopts = (options & kNotEmptyAtStart) ? PCRE2_NOTEMPTY_ATSTART : 0;
    ThreadState& ts = thread_state();
    pcre2_match_data* md = ts.data(impl_->captures + 1);
    auto subj = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // The whole subject is passed with an offset, not cut at pos, so lookbehind and \b still see
    // what comes before.
    int rc = pcre2_match(code, subj, subject.size(), pos, mopts, md, ts.mctx);
    // The JIT stack was too small for this subject. The interpreter keeps its backtracking on the
    // heap and may still finish.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(code, subj, subject.size(), pos, mopts | PCRE2_NO_JIT, md, ts.mctx);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
            rc == PCRE2_ERROR_JIT_STACKLIMIT)
            throw ValueError("regular expression " + repr(impl_->pattern) + " exceeded its match limit");
        throw ValueError("regular expression " + repr(impl_->pattern) + " failed: " + compile_error_text(rc));
    }
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    RegexMatch m;
    m.subject_ = subject;
    // named() looks names up through this pointer, so the Regex must stay alive and in place as
    // long as that is used.
    m.re_ = this;
    m.spans_.resize(impl_->captures + 1);
    // rc is one more than the highest group that took part. For (a)|(b)|(c) on "b" it is 3: group
    // 1 is unset, group 2 has offsets, and group 3 lies past rc.
    for (uint32_t g = 0; g <= impl_->captures; ++g) {
        if (static_cast<int>(g) < rc && ov[2 * g] != PCRE2_UNSET)
            m.spans_[g] = {ov[2 * g], ov[2 * g + 1]};
        else
            m.spans_[g] = {std::string_view::npos, std::string_view::npos};
    }
    return m;
}

std::optional<RegexMatch> Regex::search(std::string_view subject, std::size_t pos) const {
    return run(subject, pos, 0);
}
std::optional<RegexMatch> Regex::match(std::string_view subject, std::size_t pos) const {
    return run(subject, pos, 1);
}
std::optional<RegexMatch> Regex::full_match(std::string_view subject) const { return run(subject, 0, 2); }

namespace {

// Calls fn for each non-overlapping match, left to right. After an empty
// match the next one may not be empty at the same place.
template <class Fn>
void each_match(std::string_view subject, Fn&& fn,
                const std::function<std::optional<RegexMatch>(std::size_t, bool)>& step) {
    std::size_t pos = 0;
    bool after_empty = false;
    // Reaches size itself, so that an empty match at the end is found.
    while (pos <= subject.size()) {
        std::optional<RegexMatch> m = step(pos, after_empty);
        if (!m) break;
        fn(*m);
        // Either pos moves on or this flag is set, so the loop ends. With a* on "ab" the matches
        // are "a" at 0, then empty ones at 1 and 2.
        after_empty = m->end() == m->start();
        pos = m->end();
    }
}

}  // namespace

std::vector<RegexMatch> Regex::find_all(std::string_view subject) const {
    std::vector<RegexMatch> out;
    each_match(subject, [&](const RegexMatch& m) { out.push_back(m); },
               [&](std::size_t pos, bool after_empty) {
                   return run(subject, pos, after_empty ? kNotEmptyAtStart : 0);
               });
    return out;
}

std::string Regex::replace_all(std::string_view subject,
                               const std::function<std::string(const RegexMatch&)>& fn) const {
    std::string out;
    // End of the previous match; the text from here to the next match is copied unchanged.
    std::size_t last = 0;
    each_match(subject,
               [&](const RegexMatch& m) {
                   out.append(subject.substr(last, m.start() - last));
                   out += fn(m);
                   last = m.end();
               },
               [&](std::size_t pos, bool after_empty) {
                   return run(subject, pos, after_empty ? kNotEmptyAtStart : 0);
               });
    out.append(subject.substr(last));
    return out;
}

std::string Regex::replace_all(std::string_view subject, std::string_view replacement) const {
    return replace_all(subject, [&](const RegexMatch& m) {
        std::string r;
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            if (c != '\\' || i + 1 >= replacement.size()) {
                r.push_back(c);
                continue;
            }
            const char e = replacement[i + 1];
            if (ascii_digit(e)) {
                std::size_t g = static_cast<std::size_t>(e - '0');
                std::size_t k = i + 2;
                // A second digit counts only if such a group exists: with three groups, \12 is
                // group 1 followed by the character 2.
                if (k < replacement.size() && ascii_digit(replacement[k]) &&
                    g * 10 + static_cast<std::size_t>(replacement[k] - '0') <= m.group_count()) {
                    g = g * 10 + static_cast<std::size_t>(replacement[k] - '0');
                    ++k;
                }
                r.append(m.group(g));
                // The loop's own ++i then lands on the first character after the number.
                i = k - 1;
            } else if (e == 'g' && i + 2 < replacement.size() && replacement[i + 2] == '<') {
                std::size_t close = replacement.find('>', i + 3);
                if (close == std::string_view::npos) {
                    // With no closing > the backslash is kept, and the g< follows as plain text.
                    r.push_back(c);
                    continue;
                }
                std::string_view name = replacement.substr(i + 3, close - i - 3);
                std::int64_t num;
                // Digits are a group number; anything else is looked up as a name. A group that is
                // unknown or did not match inserts nothing.
                if (parse_int64(name, num) && num >= 0)
                    r.append(m.group(static_cast<std::size_t>(num)));
                else
                    r.append(m.named(name));
                i = close;
            } else if (e == 'n') {
                r.push_back('\n');
                ++i;
            } else if (e == 't') {
                r.push_back('\t');
                ++i;
            } else if (e == 'r') {
                r.push_back('\r');
                ++i;
            } else if (e == '\\') {
                r.push_back('\\');
                ++i;
            } else {
                // An unknown escape stays as written: the backslash goes out here and its letter
                // in the next round.
                r.push_back(c);
            }
        }
        return r;
    });
}

// Captured groups are put between the pieces: (,) on "a,b" gives "a", ",", "b". A group that did
// not match adds an empty string, and a subject without a match comes back as one piece.
std::vector<std::string> Regex::split(std::string_view subject) const {
    std::vector<std::string> out;
    std::size_t last = 0;
    for (const RegexMatch& m : find_all(subject)) {
        out.emplace_back(subject.substr(last, m.start() - last));
        for (std::size_t g = 1; g <= m.group_count(); ++g) out.emplace_back(m.group(g));
        last = m.end();
    }
    out.emplace_back(subject.substr(last));
    return out;
}

// --- RegexMatch ---------------------------------------------------------

bool RegexMatch::matched(std::size_t g) const {
    // False for a group number out of range too, so the accessors below accept any number.
    return g < spans_.size() && spans_[g].first != std::string_view::npos;
}

std::string_view RegexMatch::group(std::size_t g) const {
    // An empty result may also be a group that matched empty text; matched() tells the two apart.
    if (!matched(g)) return {};
    return subject_.substr(spans_[g].first, spans_[g].second - spans_[g].first);
}

std::size_t RegexMatch::start(std::size_t g) const {
    return matched(g) ? spans_[g].first : std::string_view::npos;
}

std::size_t RegexMatch::end(std::size_t g) const {
    return matched(g) ? spans_[g].second : std::string_view::npos;
}

std::string_view RegexMatch::named(std::string_view name) const {
    // A match that did not come from run() may have no Regex to ask.
    if (!re_) return {};
    int g = re_->group_index(name);
    return g < 0 ? std::string_view{} : group(static_cast<std::size_t>(g));
}

}  // namespace trellan::platform
