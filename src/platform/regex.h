// Thin wrapper over PCRE2 (UTF + UCP, JIT with interpreter fall-back).
// Compile each pattern once, e.g. as a function-local static:
//     static const Regex re(R"(^\s*COPY\b)", Regex::IGNORECASE);
// In patterns, \s means the white-space set of platform/text.h and \d a
// decimal digit. Offsets are byte offsets into the subject.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::platform {

class RegexMatch {
public:
    // Group 0 is the whole match. A group that did not take part gives ""
    // and matched(g) false.
    std::string_view group(std::size_t g = 0) const;
    std::string str(std::size_t g = 0) const { return std::string(group(g)); }
    bool matched(std::size_t g) const;
    std::size_t start(std::size_t g = 0) const;  // npos when not matched
    std::size_t end(std::size_t g = 0) const;
    std::size_t group_count() const { return spans_.size() - 1; }  // groups excluding 0
    // Named group; "" when absent.
    std::string_view named(std::string_view name) const;

private:
    friend class Regex;
    std::string_view subject_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    const class Regex* re_ = nullptr;
};

class Regex {
public:
    enum Flags : unsigned {
        NONE = 0,
        IGNORECASE = 1u << 0,
        MULTILINE = 1u << 1,
        DOTALL = 1u << 2,
        VERBOSE = 1u << 3,
    };

    // Throws ValueError on a bad pattern.
    explicit Regex(std::string_view pattern, unsigned flags = NONE);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // First match at or after byte `pos`.
    std::optional<RegexMatch> search(std::string_view subject, std::size_t pos = 0) const;
    // Match anchored at byte `pos`.
    std::optional<RegexMatch> match(std::string_view subject, std::size_t pos = 0) const;
    // Match covering the whole subject.
    std::optional<RegexMatch> full_match(std::string_view subject) const;
    // All non-overlapping matches, left to right (an empty match advances by one character).
    std::vector<RegexMatch> find_all(std::string_view subject) const;
    bool contains(std::string_view subject) const { return search(subject).has_value(); }
    // Replaces every match; the callback returns the replacement text.
    std::string replace_all(std::string_view subject,
                            const std::function<std::string(const RegexMatch&)>& fn) const;
    // Replaces every match with `replacement`, where \1..\9 and \g<name> insert groups.
    std::string replace_all(std::string_view subject, std::string_view replacement) const;
    std::vector<std::string> split(std::string_view subject) const;

    const std::string& pattern() const;
    std::size_t group_count() const;
    int group_index(std::string_view name) const;  // -1 when absent

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<RegexMatch> run(std::string_view subject, std::size_t pos, unsigned options) const;
};

}  // namespace trellan::platform
