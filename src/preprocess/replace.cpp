#include "preprocess/replace.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

#include "preprocess/replace_scanner.h"
#include "preprocess/text_scan.h"
#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

std::uint64_t key_hash(std::string_view key) { return platform::short_text_hash(key); }

// key_hash(k) of the word's comparison key k, computed without building it.
std::uint64_t word_hash(std::string_view word) {
    if (!word.empty() && word[0] != '\'' && word[0] != '"') return platform::short_text_hash_upper(word);
    return key_hash(word);
}

struct KeyHasher {
    std::size_t operator()(const std::string& key) const { return static_cast<std::size_t>(key_hash(key)); }
};

// Base of the rolling hash over word sequences (odd, so powers never vanish
// modulo 2^64).
constexpr std::uint64_t kSequenceBase = 0x9E3779B97F4A7C15ull;

// The active pairs, indexed by the comparison key of their first find word.
// A small bit filter over the key hashes turns most words of a program away
// before the table is consulted, and a rolling hash of each pattern's words
// lets a candidate be rejected without comparing its words one by one, so a
// long pattern over a text that repeats its beginning costs no more than a
// short one.
class PairIndex {
public:
    explicit PairIndex(const std::vector<ReplacePair>& pairs)
        : pairs_(pairs), patterns_(pairs.size()), filter_(kFilterWords, 0) {
        std::string key;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k].find_tokens.empty()) continue;
            Pattern& pat = patterns_[k];
            pat.keys.reserve(pairs[k].find_tokens.size());
            pat.power = 1;
            for (const std::string& t : pairs[k].find_tokens) {
                word_key(t, key);
                pat.sequence_hash = pat.sequence_hash * kSequenceBase + key_hash(key);
                pat.power *= kSequenceBase;
                pat.keys.push_back(key);
            }
            const std::uint64_t h = key_hash(pat.keys.front()) & kFilterMask;
            filter_[h >> 6] |= 1ull << (h & 63);
            by_first_[pat.keys.front()].push_back(k);
            usable_ = true;
        }
    }

    struct Pattern {
        std::vector<std::string> keys;
        std::uint64_t sequence_hash = 0;
        std::uint64_t power = 1;  // kSequenceBase to the number of words
    };

    bool usable() const { return usable_; }
    // The pairs whose first find word equals `word`, whose key hash is
    // `hash`; `key` is scratch.
    const std::vector<std::size_t>* candidates(std::string_view word, std::uint64_t hash, std::string& key) const {
        const std::uint64_t h = hash & kFilterMask;
        if ((filter_[h >> 6] & (1ull << (h & 63))) == 0) return nullptr;
        word_key(word, key);
        const auto it = by_first_.find(key);
        return it == by_first_.end() ? nullptr : &it->second;
    }
    const Pattern& pattern(std::size_t k) const { return patterns_[k]; }
    const ReplacePair& pair(std::size_t k) const { return pairs_[k]; }

private:
    static constexpr std::size_t kFilterBits = 1u << 16;
    static constexpr std::uint64_t kFilterMask = kFilterBits - 1;
    static constexpr std::size_t kFilterWords = kFilterBits / 64;

    const std::vector<ReplacePair>& pairs_;
    std::vector<Pattern> patterns_;
    std::unordered_map<std::string, std::vector<std::size_t>, KeyHasher> by_first_;
    std::vector<std::uint64_t> filter_;
    bool usable_ = false;
};

// Appends the replacement of a span that held `span_breaks` line breaks so
// that the output keeps exactly that many.
void append_replacement(std::string& out, std::string_view replacement, std::size_t span_breaks) {
    std::size_t kept = 0;
    std::size_t i = 0;
    std::size_t copied = 0;
    while (i < replacement.size()) {
        const std::size_t br =
            scan::may_start_line_break(replacement[i]) ? scan::line_break_length(replacement, i) : 0;
        if (br == 0) {
            ++i;
            continue;
        }
        if (kept < span_breaks) {
            ++kept;
        } else {
            out.append(replacement.substr(copied, i - copied));
            out.push_back(' ');
            copied = i + br;
        }
        i += br;
    }
    scan::append_keeping_lines(out, replacement.substr(copied));
    if (span_breaks > kept) scan::append_keeping_lines(out, std::string(span_breaks - kept, '\n'));
}

// Appends `segment` rewritten with the pairs of `index`. A segment without
// usable pairs is copied without being tokenized.
void append_segment(std::string& out, std::string_view segment, const PairIndex& index) {
    if (!index.usable()) {
        out.append(segment);
        return;
    }
    // The words from the current one on, read as far ahead as a pattern
    // needs; the text is never cut into a list of all its words. Each word
    // carries the rolling hash of all words up to and including it.
    struct Entry {
        TextWord word;
        std::uint64_t hash;
        std::uint64_t prefix;
    };
    TextWordScanner scanner(segment);
    std::deque<Entry> window;
    std::uint64_t last_prefix = 0;    // prefix hash through the last word read
    std::uint64_t before_front = 0;   // prefix hash through the word before the front
    std::string key;
    TextWord next;
    const auto fill = [&](std::size_t need) {
        while (window.size() < need && scanner.next(next)) {
            const std::uint64_t h = word_hash(next.text);
            last_prefix = last_prefix * kSequenceBase + h;
            window.push_back(Entry{next, h, last_prefix});
        }
        return window.size() >= need;
    };
    const auto drop = [&](std::size_t count) {
        before_front = window[count - 1].prefix;
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(count));
    };
    std::size_t p = 0;
    while (fill(1)) {
        const std::vector<std::size_t>* candidates =
            index.candidates(window.front().word.text, window.front().hash, key);
        std::size_t matched_len = 0;
        std::size_t matched_pair = 0;
        if (candidates) {
            for (std::size_t k : *candidates) {
                const PairIndex::Pattern& pat = index.pattern(k);
                const std::size_t len = pat.keys.size();
                if (!fill(len)) continue;  // the pattern must fit in the words left
                if (window[len - 1].prefix - before_front * pat.power != pat.sequence_hash) continue;
                bool all = true;
                for (std::size_t i = 1; i < len && all; ++i) {
                    word_key(window[i].word.text, key);
                    all = key == pat.keys[i];
                }
                if (all) {
                    matched_len = len;
                    matched_pair = k;
                    break;
                }
            }
        }
        if (matched_len == 0) {
            drop(1);
            continue;
        }
        const std::size_t span_start = window.front().word.start;
        const std::size_t span_end = window[matched_len - 1].word.end;
        scan::append_keeping_lines(out, segment.substr(p, span_start - p));
        append_replacement(out, index.pair(matched_pair).replace_text,
                           scan::count_line_breaks(segment.substr(span_start, span_end - span_start)));
        p = span_end;
        drop(matched_len);
    }
    scan::append_keeping_lines(out, segment.substr(p));
}

}  // namespace

std::string blank_span(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    scan::append_blanked(out, text);
    return out;
}

std::string apply_pairs_to_segment(std::string_view segment, const std::vector<ReplacePair>& pairs) {
    const PairIndex index(pairs);
    std::string out;
    out.reserve(segment.size());
    append_segment(out, segment, index);
    return out;
}

namespace {

// The word REPLACE, in any case, stands somewhere in `s`. It holds no I or
// S (the letters other characters upper-case to), so only its ASCII
// spelling matches; the scan looks for its rarer part PLACE, then for the
// RE before it.
bool mentions_replace(std::string_view s) {
    for (std::size_t i = scan::find_icase(s, 0, "PLACE"); i != std::string_view::npos;
         i = scan::find_icase(s, i + 1, "PLACE"))
        if (i >= 2 && (s[i - 2] | 0x20) == 'r' && (s[i - 1] | 0x20) == 'e') return true;
    return false;
}

// The text with its REPLACE statements applied, or nothing when it holds
// none (the caller then goes on with its own text).
std::optional<std::string> replaced_text(std::string_view source, std::vector<std::string>* warnings) {
    TRELLAN_PROFILE_SCOPE("preprocess.apply_twindles");
    if (!mentions_replace(source)) return std::nullopt;
    ReplaceScanner scanner(source);
    const std::vector<ReplaceStatement> statements = scanner.scan();
    if (warnings) {
        std::size_t pos = 0;
        std::size_t line = 1;
        for (const MalformedReplace& m : scanner.malformed()) {
            scan::advance_line_counter(source, pos, line, m.keyword_byte);
            warnings->push_back("REPLACE statement at line " + std::to_string(line) + " was ignored: " + m.reason);
        }
    }
    if (statements.empty()) return std::nullopt;

    std::string out;
    out.reserve(source.size());
    static const std::vector<ReplacePair> no_pairs;
    const std::vector<ReplacePair>* active = &no_pairs;
    std::optional<PairIndex> index(std::in_place, *active);
    std::size_t cursor = 0;
    for (const ReplaceStatement& stmt : statements) {
        append_segment(out, source.substr(cursor, stmt.start - cursor), *index);
        scan::append_blanked(out, source.substr(stmt.start, stmt.end - stmt.start));
        active = stmt.is_off ? &no_pairs : &stmt.pairs;
        index.emplace(*active);
        cursor = stmt.end;
    }
    append_segment(out, source.substr(cursor), *index);
    if (!active->empty() && warnings) warnings->emplace_back(REPLACE_STILL_ACTIVE_MESSAGE);
    return out;
}

}  // namespace

std::string apply_replace_statements(std::string_view source, std::vector<std::string>* warnings) {
    std::optional<std::string> replaced = replaced_text(source, warnings);
    return replaced ? std::move(*replaced) : std::string(source);
}

void apply_replace_statements_in_place(std::string& text, std::vector<std::string>* warnings) {
    if (std::optional<std::string> replaced = replaced_text(text, warnings)) text = std::move(*replaced);
}

}  // namespace trellan::preprocess
