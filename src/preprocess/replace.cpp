#include "preprocess/replace.h"

#include <optional>
#include <unordered_map>

#include "preprocess/replace_scanner.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

// The active pairs, indexed by the comparison key of their first find word.
class PairIndex {
public:
    explicit PairIndex(const std::vector<ReplacePair>& pairs) : pairs_(pairs) {
        std::string key;
        keys_.resize(pairs.size());
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k].find_tokens.empty()) continue;
            std::vector<std::string> keys;
            keys.reserve(pairs[k].find_tokens.size());
            for (const std::string& t : pairs[k].find_tokens) {
                word_key(t, key);
                keys.push_back(key);
            }
            by_first_[keys.front()].push_back(k);
            keys_[k] = std::move(keys);
            usable_ = true;
        }
    }

    bool usable() const { return usable_; }
    const std::vector<std::size_t>* candidates(const std::string& first_key) const {
        const auto it = by_first_.find(first_key);
        return it == by_first_.end() ? nullptr : &it->second;
    }
    const std::vector<std::string>& keys(std::size_t k) const { return keys_[k]; }
    const ReplacePair& pair(std::size_t k) const { return pairs_[k]; }

private:
    const std::vector<ReplacePair>& pairs_;
    std::unordered_map<std::string, std::vector<std::size_t>> by_first_;
    std::vector<std::vector<std::string>> keys_;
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
    const std::vector<TextWord> words = tokenize_text_words(segment);
    const std::size_t n = words.size();
    std::string key;
    std::size_t p = 0;
    std::size_t w = 0;
    while (w < n) {
        word_key(words[w].text, key);
        const std::vector<std::size_t>* candidates = index.candidates(key);
        std::size_t matched_len = 0;
        std::size_t matched_pair = 0;
        if (candidates) {
            for (std::size_t k : *candidates) {
                const std::vector<std::string>& keys = index.keys(k);
                const std::size_t len = keys.size();
                if (w + len > n) continue;
                bool all = true;
                for (std::size_t i = 1; i < len && all; ++i) {
                    word_key(words[w + i].text, key);
                    all = key == keys[i];
                }
                if (all) {
                    matched_len = len;
                    matched_pair = k;
                    break;
                }
            }
        }
        if (matched_len == 0) {
            ++w;
            continue;
        }
        const std::size_t span_start = words[w].start;
        const std::size_t span_end = words[w + matched_len - 1].end;
        scan::append_keeping_lines(out, segment.substr(p, span_start - p));
        append_replacement(out, index.pair(matched_pair).replace_text,
                           scan::count_line_breaks(segment.substr(span_start, span_end - span_start)));
        p = span_end;
        w += matched_len;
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

std::string apply_twindles(std::string_view source, std::vector<std::string>* warnings) {
    TRELLAN_PROFILE_SCOPE("preprocess.apply_twindles");
    if (!scan::contains_icase(source, "REPLACE")) return std::string(source);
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
    if (statements.empty()) return std::string(source);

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

}  // namespace trellan::preprocess
