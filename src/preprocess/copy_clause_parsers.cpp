/*
 * Reads the text of a SUPPRESS or a REPLACING phrase into clause objects by searching it with
 * regular expressions, so words that fit no pattern are passed over without an error. The SUPPRESS
 * reader works in two passes, ranges first and then single numbers in what the ranges leave over.
 * Both passes turn digits into values through one helper that rejects numbers too large to hold.
 * The REPLACING reader makes one clause of each match, in text order.
 */
#include "preprocess/copy_clause_parsers.h"

#include <string>

#include <unicode/uchar.h>

#include "platform/regex.h"
#include "platform/text.h"

namespace trellan::preprocess {

namespace {

// Value of a run of decimal digits (any script); false when it does not fit.
bool digits_value(std::string_view digits, std::int64_t& out) {
    std::string ascii;
    ascii.reserve(digits.size());
    std::size_t i = 0;
    while (i < digits.size()) {
        const platform::Utf8Char d = platform::decode_utf8(digits, i);
        // A byte that cannot be decoded may report length 0; stepping by one keeps the loop
        // moving.
        i += d.len == 0 ? 1 : d.len;
        if (d.cp >= '0' && d.cp <= '9') {
            ascii.push_back(static_cast<char>(d.cp));
            continue;
        }
        // ICU gives -1 for a character that is no digit, which makes the whole run fail.
        const int value = u_charDigitValue(static_cast<UChar32>(d.cp));
        if (value < 0 || value > 9) return false;
        ascii.push_back(static_cast<char>('0' + value));
    }
    return platform::parse_int64(ascii, out);
}

}  // namespace

SuppressClause parse_suppress_clause(std::optional<std::string_view> suppress_text) {
    if (!suppress_text || platform::strip(*suppress_text).empty()) return SuppressClause(true);
    static const platform::Regex range_re(R"((\d+)\s+(?:THRU|THROUGH)\s+(\d+))", platform::Regex::IGNORECASE);
    static const platform::Regex single_re(R"(\b(\d+)\b)");
    const std::string_view text = platform::strip(*suppress_text);

    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::string remainder;
    std::size_t last = 0;
    for (const platform::RegexMatch& m : range_re.find_all(text)) {
        // Text between ranges is gathered without the ranges, so their bounds are not counted
        // again: "10 THRU 20 35" leaves " 35", giving the range 10 to 20 and the single 35.
        remainder.append(text.substr(last, m.start() - last));
        last = m.end();
        std::int64_t first = 0, second = 0;
        // A range is dropped whole when either bound does not fit, and since its text is already
        // cut out, the other bound does not turn up as a single number.
        if (digits_value(m.group(1), first) && digits_value(m.group(2), second)) ranges.emplace_back(first, second);
    }
    remainder.append(text.substr(last));

    std::vector<std::int64_t> singles;
    for (const platform::RegexMatch& m : single_re.find_all(remainder)) {
        std::int64_t value = 0;
        if (digits_value(m.group(1), value)) singles.push_back(value);
    }
    return SuppressClause(false, std::move(ranges), std::move(singles));
}

std::vector<ReplacingClause> parse_replacing_clause(std::string_view replacing_text) {
    // Group 1 is the mode, 2 or 3 the search text, 4 or 5 the replacement, so the two delimiter
    // forms may be mixed in one pair. Search text needs at least one character, replacement text
    // none: "==A== BY ====" is a valid pair.
    static const platform::Regex clause_re(
        R"((LEADING|TRAILING)?\s*(?:==([^=]+)==|:([^:]+):)\s+BY\s+(?:==([^=]*)==|:([^:]*):))",
        platform::Regex::IGNORECASE | platform::Regex::DOTALL);
    std::vector<ReplacingClause> clauses;
    for (const platform::RegexMatch& m : clause_re.find_all(replacing_text)) {
        std::string mode = m.matched(1) ? platform::upper(m.group(1)) : std::string("ALL");
        const std::string_view find = m.matched(2) ? m.group(2) : m.group(3);
        std::string_view replacement;
        if (m.matched(4)) {
            replacement = m.group(4);
        } else if (m.matched(5)) {
            replacement = m.group(5);
        }
        clauses.push_back(ReplacingClause{std::string(platform::strip(find)), std::string(platform::strip(replacement)),
                                          std::move(mode)});
    }
    return clauses;
}

}  // namespace trellan::preprocess
