/*
 * Captures the clauses of one file description entry and turns them into a JSON mapping, in two
 * passes. The first pass walks the tokens and files each text under the clause word that opened
 * it, without judging what the texts mean. The second pass reads each of these lists by its own
 * rules: numbers by position, options by the presence of a word, names by removing the noise
 * words. The split lets a clause be read as a whole however its words were spread over lines, and
 * a clause word given twice is structured once, from all its texts together.
 */
#include "parsers/divisions/data_fd_clauses.h"

#include <algorithm>

#include "platform/text.h"

namespace trellan::parsers::divisions {

using platform::Json;

namespace {

// The result has one entry per input text at the same index. Callers rely on this: they search the
// upper-cased list and then take the text with its source spelling from the other list at that
// index.
std::vector<std::string> upper_all(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& t : texts) out.push_back(platform::upper(t));
    return out;
}

// The comparison is exact, so the list must come from upper_all and the word must be given in
// upper case.
bool contains(const std::vector<std::string>& upper, std::string_view word) {
    return std::find(upper.begin(), upper.end(), word) != upper.end();
}

std::string join_texts(const std::vector<std::string>& texts) { return platform::join(texts, " "); }

// The texts whose upper-cased form is none of `drop`.
std::vector<std::string> without(const std::vector<std::string>& texts, const std::vector<std::string>& upper,
                                 std::initializer_list<std::string_view> drop) {
    // Texts are tested in upper case but returned as written, so RECORDING MODE IS F is left with
    // F alone and a data name keeps its case.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (std::find(drop.begin(), drop.end(), upper[i]) == drop.end()) out.push_back(texts[i]);
    return out;
}

}  // namespace

bool FileDescriptionClauseParser::_level_starts_record(const ITokenStream& token_stream) {
    // Offset 0 is the level number itself. The first token after it that is no line end decides,
    // and the end of the stream counts as no record.
    for (std::size_t offset = 1;; ++offset) {
        const Token* t = token_stream.peek(offset);
        if (!t) return false;
        if (t->type == TokenType::NEWLINE) continue;
        if (t->type == TokenType::IDENTIFIER) return true;
        return is_word(t, "FILLER");
    }
}

Json FileDescriptionClauseParser::parse_fd_clauses(ITokenStream& token_stream, parsers::framework::ParserHost* host) const {
    RawFdClauses raw;
    // Points into `raw` at the list that takes the next words, and is null until the first clause
    // word. Words met before that are consumed and belong to no clause.
    std::vector<std::string>* current = nullptr;
    std::string current_key;
    while (!token_stream.is_empty()) {
        const Token* t = token_stream.peek();
        if (!t) break;
        if (t->type == TokenType::PERIOD) {
            token_stream.consume();
            break;
        }
        if (DIVISION_TOKEN_TYPES.contains(t->type)) break;
        if (t->type == TokenType::LEVEL_NUMBER) {
            // A count inside a clause can arrive as a level-number token too. Without this test,
            // such a count would end the entry early, or the first record would be swallowed as
            // clause text.
            if (_level_starts_record(token_stream)) break;
            if (current && !t->value.empty()) current->push_back(t->value);
            token_stream.consume();
            continue;
        }
        if (t->type == TokenType::NEWLINE) {
            token_stream.consume();
            continue;
        }
        // The next section or file description begins here: the entry's
        // period is missing, and what follows is not FD text.
        const bool at_header = at_section_header(token_stream);
        if (at_header || is_fd_or_sd(t)) {
            if (host)
                host->add_warning("File description entry has no terminating period: stopped at the " +
                                  (at_header ? keyword_text(t) + " SECTION header" : "next " + keyword_text(t) + " entry") +
                                  at_line(t->location));
            break;
        }
        const std::string up = keyword_text(t);
        // RECORD right after LABEL or DATA is that clause's own word (LABEL
        // RECORD IS STANDARD, DATA RECORD IS IN-REC); once the clause has
        // words, RECORD opens the RECORD clause (LABEL RECORDS ARE STANDARD
        // RECORD CONTAINS 80 CHARACTERS).
        const bool starts = FD_CLAUSE_STARTS().count(up) &&
                            !(up == "RECORD" && (current_key == "LABEL" || current_key == "DATA") && current &&
                              current->empty());
        if (starts) {
            current_key = up;
            auto it = std::find_if(raw.begin(), raw.end(), [&](const auto& e) { return e.first == up; });
            if (it == raw.end()) {
                // Adding an entry may move the ones already in `raw`, so `current` must be set
                // again right after it. The other branch adds nothing, and its pointer stays valid
                // until the next new clause word.
                raw.emplace_back(up, std::vector<std::string>{});
                current = &raw.back().second;
            } else {
                current = &it->second;
            }
        } else if (current && !t->value.empty()) {
            current->push_back(t->value);
        }
        token_stream.consume();
    }
    return _structure_fd_clauses(raw);
}

std::vector<std::int64_t> FileDescriptionClauseParser::_ints(const std::vector<std::string>& tokens) {
    std::vector<std::int64_t> out;
    // Words are skipped, not kept as gaps, so callers can go by position: CONTAINS 1 TO 10 RECORDS
    // gives 1 and 10.
    for (const auto& t : tokens)
        if (auto v = read_integer_text(t)) out.push_back(*v);
    return out;
}

Json FileDescriptionClauseParser::_structure_fd_clauses(const RawFdClauses& raw) {
    Json out = Json::object();
    for (const auto& [word, texts] : raw) {
        const std::vector<std::string> up = upper_all(texts);
        if (word == "GLOBAL" || word == "EXTERNAL") {
            std::string key = platform::lower(word);
            std::replace(key.begin(), key.end(), '-', '_');
            out[key] = true;
        } else if (word == "BLOCK") {
            const auto nums = _ints(texts);
            Json block = Json::object();
            // One number is an upper bound with no lower one: CONTAINS 10 RECORDS gives min null
            // and max 10, while 1 TO 10 gives min 1 and max 10. With no number both are null.
            block["min"] = nums.size() > 1 ? Json(nums.front()) : Json(nullptr);
            block["max"] = !nums.empty() ? Json(nums.back()) : Json(nullptr);
            block["unit"] = contains(up, "RECORDS")      ? Json("RECORDS")
                            : contains(up, "CHARACTERS") ? Json("CHARACTERS")
                                                         : Json(nullptr);
            out["block_contains"] = std::move(block);
        } else if (word == "RECORD" && contains(up, "VARYING")) {
            // The varying form must be tested before the plain RECORD branch, which would
            // otherwise take it. FROM 10 TO 200 DEPENDING ON N OF G gives min 10, max 200 and
            // depending_on "N OF G".
            const auto nums = _ints(texts);
            Json depending = nullptr;
            auto dep = std::find(up.begin(), up.end(), "DEPENDING");
            if (dep != up.end()) {
                for (auto i = static_cast<std::size_t>(dep - up.begin()) + 1; i < texts.size(); ++i) {
                    if (up[i] == "ON") continue;
                    // A qualified object (N OF G, N IN G OF R) is kept whole,
                    // wherever the lines break.
                    std::string name = texts[i];
                    // Each turn needs both the connecting word and a name after it, so a trailing
                    // OF is not added. For N IN G OF R the first turn adds " IN G" and the second
                    // " OF R".
                    while (i + 2 < texts.size() && (up[i + 1] == "OF" || up[i + 1] == "IN")) {
                        name += " " + up[i + 1] + " " + texts[i + 2];
                        i += 2;
                    }
                    depending = std::move(name);
                    break;
                }
            }
            Json record = Json::object();
            record["varying"] = true;
            record["min"] = !nums.empty() ? Json(nums.front()) : Json(nullptr);
            // Unlike the plain RECORD clause, a single number here fills both bounds: with only 80
            // given, min and max are both 80.
            record["max"] = nums.size() > 1 ? Json(nums[1]) : nums.size() == 1 ? Json(nums.front()) : Json(nullptr);
            record["depending_on"] = std::move(depending);
            out["record"] = std::move(record);
        } else if (word == "RECORD") {
            const auto nums = _ints(texts);
            Json record = Json::object();
            record["varying"] = false;
            // RECORD CONTAINS 80 CHARACTERS gives min null and max 80; CONTAINS 20 TO 80 gives 20
            // and 80.
            record["min"] = nums.size() > 1 ? Json(nums.front()) : Json(nullptr);
            record["max"] = !nums.empty() ? Json(nums.back()) : Json(nullptr);
            out["record"] = std::move(record);
        } else if (word == "LABEL") {
            // OMITTED and STANDARD are reported as fixed upper-case words, whatever their spelling
            // and the words around them. Other text is kept whole, and a clause without words sets
            // no key.
            if (contains(up, "OMITTED"))
                out["label_records"] = "OMITTED";
            else if (contains(up, "STANDARD"))
                out["label_records"] = "STANDARD";
            else if (!texts.empty())
                out["label_records"] = join_texts(texts);
        } else if (word == "RECORDING") {
            const auto kept = without(texts, up, {"MODE", "IS"});
            if (!kept.empty()) out["recording_mode"] = kept.front();
        } else if (word == "CODE-SET") {
            const auto kept = without(texts, up, {"IS"});
            if (!kept.empty()) out["code_set"] = kept.front();
        } else if (word == "DATA") {
            // What remains after the noise words is the list of record names, stored as an array
            // even when there is one name.
            const auto kept = without(texts, up, {"RECORD", "RECORDS", "IS", "ARE"});
            if (!kept.empty()) out["data_records"] = kept;
        } else if (word == "LINAGE") {
            out["linage"] = join_texts(texts);
        } else if (word == "VALUE") {
            out["value_of"] = join_texts(texts);
        }
    }
    return out;
}

}  // namespace trellan::parsers::divisions
