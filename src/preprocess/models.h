// Records of the preprocessing stage: one dissected COPY statement with its
// REPLACING operand pairs and its SUPPRESS option. They are built once by the
// COPY statement lexer and read by copybook expansion and COPY blanking.
//
// This CopyStatement is the preprocessing record; the program tree has a
// COPY statement node of the same name in models/statements, and nothing
// converts one into the other.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/json.h"
#include "preprocess/conditional_compilation.h"

namespace trellan::preprocess {

// One REPLACING operand pair: the texts without their pseudo-text or literal
// delimiters. `mode` is "ALL", "LEADING" or "TRAILING".
struct ReplacingClause {
    std::string find_text;
    std::string replace_text;
    std::string mode = "ALL";

    bool operator==(const ReplacingClause&) const = default;
};

// The SUPPRESS option of a COPY statement: everything, or the given line
// ranges (first, last) and single lines.
struct SuppressClause {
    bool suppress_all = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> line_ranges;
    std::vector<std::int64_t> single_lines;

    SuppressClause() = default;
    explicit SuppressClause(bool all) : suppress_all(all) {}
    SuppressClause(bool all, std::vector<std::pair<std::int64_t, std::int64_t>> ranges,
                   std::vector<std::int64_t> singles)
        : suppress_all(all), line_ranges(std::move(ranges)), single_lines(std::move(singles)) {}

    bool operator==(const SuppressClause&) const = default;
};

// Where a COPY keyword stands: the source label, its 1-based line and its
// 1-based column (in characters).
struct CopySourceLocation {
    std::string source_file;
    std::int64_t line = 0;
    std::int64_t column = 0;

    bool operator==(const CopySourceLocation&) const = default;
};

// One COPY statement as the lexer found it in the text it scanned.
//
// `start_index` and `end_index` are character (code point) offsets of the
// statement in the scanned text, from the C of COPY up to just past the
// terminating period; `start_byte` and `end_byte` are the same span as byte
// offsets into the UTF-8 text, for callers that slice or splice it.
struct CopyStatement {
    std::string member_name;
    std::optional<std::string> library_qualifier;
    // Never an empty list: no REPLACING phrase gives none.
    std::optional<std::vector<ReplacingClause>> replacing_clauses;
    std::optional<SuppressClause> suppress_clause;
    CopySourceLocation source_location;
    std::string original_text;
    std::size_t start_index = 0;
    std::size_t end_index = 0;
    std::size_t start_byte = 0;
    std::size_t end_byte = 0;
    // An EXEC SQL INCLUDE member END-EXEC block rather than a COPY statement:
    // the span runs from EXEC through END-EXEC, and there is no library,
    // REPLACING or SUPPRESS.
    bool sql_include = false;

    bool operator==(const CopyStatement&) const = default;
};

// ---------------------------------------------------------------------------
// Copybook expansion records.

// Default size limits of one copybook and of all copybook text taken into
// one expansion, in UTF-8 bytes.
inline constexpr std::int64_t MAX_COPYBOOK_SIZE_BYTES = 10LL * 1024 * 1024;
inline constexpr std::int64_t MAX_TOTAL_EXPANSION_BYTES = 100LL * 1024 * 1024;
// Default capacity of an expansion's cache of expanded copybooks.
inline constexpr std::int64_t DEFAULT_MAX_CACHE_ENTRIES = 512;

// How every file of one run is read, whichever road reads it: the member
// extensions tried after the built-in ones, and the tab width. With no width
// given, tabs stop every 8 columns, except in a file whose lines would pass
// column 72 at 8 but none would at 4: that file is read at 4.
struct SourceReading {
    std::vector<std::string> copybook_extensions;  // ".inc" or "inc"
    std::optional<int> tab_width;                  // 1 to 12

    bool operator==(const SourceReading&) const = default;
};

// Where and how copybooks are found and read.
struct CopybookSearchPath {
    std::vector<std::string> directories;
    std::int64_t max_nesting_depth = 100;
    std::int64_t max_file_size = MAX_COPYBOOK_SIZE_BYTES;  // per copybook, enforced by the resolver
    std::int64_t max_total_size = MAX_TOTAL_EXPANSION_BYTES;
    std::optional<std::string> encoding;                   // none (or empty): detect per file
    std::string encoding_errors = "replace";               // "replace" or "strict"
    std::int64_t max_cache_entries = DEFAULT_MAX_CACHE_ENTRIES;
    SourceReading reading;
};

// Where one line of an expanded text came from: an index into the
// expansion's file table and a 1-based line of that file.
struct LineOrigin {
    std::uint32_t file = 0;
    std::uint32_t line = 0;

    bool operator==(const LineOrigin&) const = default;
};

// One entry of the splice map: line `expanded_line` (1-based) of the
// expanded text is line `original_line` of `source_file` ("<main>" for the
// program text, else the copybook's path).
struct SourceMapEntry {
    std::int64_t expanded_line = 0;
    std::string source_file;
    std::int64_t original_line = 0;

    bool operator==(const SourceMapEntry&) const = default;
    platform::Json to_dict() const;
};

// A copybook's fully expanded text with the origin of each of its lines
// (one per line of `text` as platform::split_lines counts them).
struct ExpandedCopybook {
    std::string text;
    std::vector<LineOrigin> origins;
    // Every line break of `text` is "\n", so it splices in as one piece.
    bool lf_only = false;
};

// State shared by every level of one expansion.
class ExpansionContext {
public:
    ExpansionContext() = default;
    ExpansionContext(std::string current_file, std::vector<std::string> expansion_stack, std::int64_t current_depth,
                     SymbolTable defined_symbols);

    std::string current_file = "<main>";
    std::int64_t current_depth = 0;
    SymbolTable defined_symbols;
    std::int64_t total_bytes = 0;
    std::int64_t max_cache_size = DEFAULT_MAX_CACHE_ENTRIES;
    // The splice map, filled when source locations are asked for.
    std::vector<SourceMapEntry> source_maps;
    // The program text and its copybooks are in free reference format: no
    // column cut, comment blanking, continuation merge or re-prefixing.
    bool free_form = false;

    // The files whose expansion is in progress, outermost first.
    const std::vector<std::string>& expansion_stack() const { return stack_; }
    bool stack_contains(const std::string& file) const { return on_stack_.count(file) > 0; }
    void stack_push(const std::string& file);
    void stack_pop();

    // A key that differs whenever the path or the REPLACING clauses differ.
    static std::string get_cache_key(const std::string& path,
                                     const std::optional<std::vector<ReplacingClause>>& replacing_clauses);
    // The cached expansion, or null; a hit makes the entry the most recent.
    std::shared_ptr<const ExpandedCopybook> cache_get(const std::string& key);
    // Stores an expansion, evicting the least recently used entry when the
    // cache holds max_cache_size entries.
    void cache_put(const std::string& key, std::shared_ptr<const ExpandedCopybook> value);
    std::size_t cache_size() const { return cache_.size(); }

    // File table of the line origins.
    std::uint32_t intern_file(const std::string& file);
    const std::string& file_name(std::uint32_t id) const { return files_[id]; }

private:
    std::vector<std::string> stack_;
    std::unordered_multiset<std::string> on_stack_;
    using Entry = std::pair<std::string, std::shared_ptr<const ExpandedCopybook>>;
    std::list<Entry> cache_;  // least recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> cache_index_;
    std::vector<std::string> files_;
    std::unordered_map<std::string, std::uint32_t> file_ids_;
};

// Counts and warnings of one expansion.
struct ExpansionStatistics {
    std::int64_t file_count = 0;
    std::int64_t total_bytes_processed = 0;
    std::int64_t total_lines = 0;
    double parse_time_ms = 0.0;
    std::vector<std::string> warnings;

    platform::Json to_dict() const;
};

class LineMap;  // preprocess/line_map.h

// The result of expanding one program text.
struct CopybookExpansion {
    std::string expanded_source;
    std::vector<std::string> included_copybooks;
    std::int64_t max_depth_reached = 0;
    std::optional<std::vector<SourceMapEntry>> source_location_map;
    ExpansionStatistics statistics;
    // Where each line of `expanded_source` really is; set only when it was
    // asked for and a copybook was spliced in. Not part of the document.
    std::shared_ptr<const LineMap> line_map;

    // "expanded_source", "included_copybooks", "max_depth_reached",
    // "source_location_map" (a list of entries, or null), "statistics".
    platform::Json to_dict() const;
};

}  // namespace trellan::preprocess
