// Copybook expansion: every COPY statement of a program text replaced by
// the copybook it names, recursively, within limits of nesting depth, cycles
// and total size.
//
// The program text is prepared the way the COPY scanner needs it (comment
// lines blanked, sequence and identification areas cut, continuation lines
// joined) and its COPY statements are found in that joined text. The
// copybooks are then spliced into the unjoined text, through a map from the
// joined text's offsets back to it, so the program's own continuation lines
// stay as written. Each copybook starts on a line of its own, and text that
// shared a line with a COPY statement stays on a line of its own in its
// original columns; no line grows past column 72. The result is laid out in
// fixed format again (six blanks in front of every non-empty line). A text
// without COPY statements comes back unchanged.
//
// In free reference format nothing is cut, blanked, joined or re-prefixed.
//
// Every copybook is read through the process-wide content cache
// (copybook_reader.h); within one expansion, a copybook copied again with
// the same REPLACING clauses is taken from the expansion's own cache.
// Failures are the errors of preprocess/errors.h and propagate; softer
// problems are collected in the statistics' warnings, in processing order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preprocess/conditional_compilation.h"
#include "preprocess/models.h"
#include "preprocess/path_resolver.h"

namespace trellan::preprocess {

struct ExpansionOptions {
    std::int64_t max_nesting_depth = 100;  // the program text is level 0
    bool preserve_source_locations = false;  // fill the result's splice map
    bool validate_content = true;
    bool validate_levels = false;
    bool process_conditionals = false;  // on the program text and every copybook
    std::optional<SymbolTable> defined_symbols;
    std::int64_t max_file_size = MAX_COPYBOOK_SIZE_BYTES;
    std::int64_t max_total_size = MAX_TOTAL_EXPANSION_BYTES;
    // Used instead of one built from the directories; its own search
    // configuration then supplies directories, limits and decoding settings.
    PathResolver* path_resolver = nullptr;
    std::optional<std::string> encoding;  // codec for every copybook; none detects
    std::string encoding_errors = "replace";
    bool free_form = false;  // reference format of the program and its copybooks
    SourceReading reading;   // member extensions and tab width
    std::string source_name;  // the program text's file, as its warnings name it (none: unnamed)
    // A member that no directory holds is recorded in the result's
    // missing_copybooks and its COPY statement stays in the text as written
    // (for the parse to blank), instead of failing the expansion.
    bool keep_missing_copybooks = false;
    // Build the result's line map when a copybook is spliced in.
    bool trace_lines = false;
};

// A COPY statement whose member no directory holds (keep_missing_copybooks).
struct MissingCopybook {
    std::string message;  // the resolver's "Copybook not found: ..."
    std::string file;     // the text holding the statement ("<main>" or a copybook path)
    std::int64_t line = 0;  // its line in that text
};

// expand_copybooks, with the members that could not be found (empty unless
// options.keep_missing_copybooks).
CopybookExpansion expand_copybooks(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionOptions& options, std::vector<MissingCopybook>& missing);

CopybookExpansion expand_copybooks(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionOptions& options = {});

// The joined text the COPY scanner reads, and where each of its bytes came
// from in the unjoined text it was made of. Joining follows
// normalize_continuation_lines with the indicator at position 0.
struct JoinedText {
    std::string text;
    struct Segment {
        std::size_t joined = 0;    // first byte in `text`
        std::size_t original = 0;  // first byte in the unjoined text
        std::size_t length = 0;
    };
    std::vector<Segment> segments;

    // Offset in the unjoined text of byte `offset` of `text`.
    std::size_t original_offset(std::size_t offset) const;
};
JoinedText join_continuation_lines(std::string_view stripped);

}  // namespace trellan::preprocess
