/*
 * Matching works on code points in two steps: compile_pattern turns the pattern into a flat list
 * of items, leaving bracket sets to read_set, and match_wildcard walks that list along the decoded
 * name. An item other than a star takes exactly one character, which item_matches decides; stars
 * are handled by the walk itself. The list is rebuilt on each call, so calls share no state.
 */
#include "platform/wildcard.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace trellan::platform {

namespace {

// `ch` counts only for LITERAL, `negate` and `ranges` only for SET. A default item is a LITERAL,
// so an ordinary character needs just `ch`.
struct PatternItem {
    enum Kind { LITERAL, ANY, STAR, SET } kind = LITERAL;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // SET members (single chars as lo == hi)
};

// Reads the set whose members lie in pattern[begin, end) (the text between
// "[" and its closing "]"): an optional leading "!", ranges "a-z" joining the
// last character of one chunk to the first of the next, reversed ranges
// dropped, a trailing "-" literal.
PatternItem read_set(const std::u32string& pat, std::size_t begin, std::size_t end) {
    PatternItem item;
    item.kind = PatternItem::SET;
    std::size_t i = begin;
    if (i < end && pat[i] == U'!') {
        item.negate = true;
        ++i;
    }
    std::vector<std::u32string> chunks;
    std::u32string body = pat.substr(i, end - i);
    if (body.find(U'-') == std::u32string::npos) {
        chunks.push_back(body);
    } else {
        std::size_t start = 0;
        // Starting at 1 keeps a leading "-" as a member and the first chunk non-empty.
        std::size_t k = 1;
        while (true) {
            std::size_t dash = k < body.size() ? body.find(U'-', k) : std::u32string::npos;
            if (dash == std::u32string::npos) break;
            chunks.push_back(body.substr(start, dash - start));
            start = dash + 1;
            // Skips the range's end and the character after it, which cannot be a range dash:
            // "a-z-9" gives chunks "a" and "z-9", hence a to z, "-" and "9". Middle chunks thus
            // hold at least two characters, so front() and back() below stay valid.
            k = dash + 3;
        }
        std::u32string last = body.substr(start);
        if (!last.empty())
            chunks.push_back(last);
        else
            chunks.back() += U'-';
        // A reversed range loses both ends and its chunks merge: "xz-ac" leaves "xc". "z-a" leaves
        // no ranges, so the set matches nothing, or any character when negated. Going from the
        // right, an erase never shifts a pair still to be tested.
        for (std::size_t k2 = chunks.size() - 1; k2 > 0; --k2) {
            if (chunks[k2 - 1].back() > chunks[k2].front()) {
                chunks[k2 - 1] = chunks[k2 - 1].substr(0, chunks[k2 - 1].size() - 1) + chunks[k2].substr(1);
                chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(k2));
            }
        }
    }
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const std::u32string& chunk = chunks[c];
        for (std::size_t j = 0; j < chunk.size(); ++j) {
            // The last character of a chunk opens a range to the next chunk.
            if (j + 1 == chunk.size() && c + 1 < chunks.size()) {
                item.ranges.emplace_back(chunk[j], chunks[c + 1].front());
            } else if (j == 0 && c > 0) {
                continue;  // closed the range begun by the previous chunk
            } else {
                item.ranges.emplace_back(chunk[j], chunk[j]);
            }
        }
    }
    return item;
}

std::vector<PatternItem> compile_pattern(const std::u32string& pat) {
    std::vector<PatternItem> items;
    std::size_t i = 0;
    const std::size_t n = pat.size();
    while (i < n) {
        char32_t c = pat[i++];
        PatternItem item;
        if (c == U'*') {
            if (!items.empty() && items.back().kind == PatternItem::STAR) continue;
            item.kind = PatternItem::STAR;
        } else if (c == U'?') {
            item.kind = PatternItem::ANY;
        } else if (c == U'[') {
            std::size_t j = i;
            if (j < n && pat[j] == U'!') ++j;
            // Passing over this "]" leaves "[]" and "[!]" unclosed, so read_set never gets an
            // empty set.
            if (j < n && pat[j] == U']') ++j;
            while (j < n && pat[j] != U']') ++j;
            if (j >= n) {
                // `i` stays just after the "[", so the rest is read as ordinary pattern: "[a*"
                // gives "[", "a" and a star.
                item.ch = U'[';
            } else {
                item = read_set(pat, i, j);
                i = j + 1;
            }
        } else {
            item.ch = c;
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool item_matches(const PatternItem& item, char32_t c) {
    switch (item.kind) {
        case PatternItem::LITERAL:
            return item.ch == c;
        case PatternItem::ANY:
            return true;
        case PatternItem::SET: {
            bool in = false;
            for (const auto& [lo, hi] : item.ranges)
                if (c >= lo && c <= hi) {
                    in = true;
                    break;
                }
            return in != item.negate;
        }
        case PatternItem::STAR:
            break;
    }
    return false;
}

}  // namespace

bool match_wildcard(std::string_view name, std::string_view pattern) {
    const std::u32string text = platform::to_u32(name);
    const std::vector<PatternItem> items = compile_pattern(platform::to_u32(pattern));
    // Greedy match with back-tracking to the last star: every item other
    // than a star consumes exactly one character.
    std::size_t t = 0, p = 0;
    // Retrying the last star is enough: an earlier one taking more characters would only leave
    // less text for the later items.
    std::size_t star_p = std::u32string::npos, star_t = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == PatternItem::STAR) {
            star_p = p++;
            star_t = t;
        } else if (p < items.size() && item_matches(items[p], text[t])) {
            ++p;
            ++t;
        } else if (star_p != std::u32string::npos) {
            p = star_p + 1;
            // The star takes one more character: for "*ab" on "aab", "b" fails at index 1, so
            // matching resumes there with "a" and succeeds.
            t = ++star_t;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == PatternItem::STAR) ++p;
    // Items left over need characters the name lacks: "ab?" fails on "ab".
    return p == items.size();
}

}  // namespace trellan::platform
