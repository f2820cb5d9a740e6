/*
 * Turns COBOL copybook text into record trees and then into rows of generated cell values. Text
 * that is no whole program is first wrapped in a program skeleton, because the parser reads
 * programs; the root entries of the parsed tree become the records, and loose lower-level entries
 * are gathered under a made-up level 01. The generator picks one record, flattens it into a plan
 * of fields with a seed, and draws the rows from that plan one by one. Records are handed on as
 * raw pointers into the parse result, so that result has to outlive their use. The PICTURE scaling
 * found by one helper shapes both the planned digit counts and the drawn values, and the two must
 * stay in step.
 */
#include "records/copybook.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "records/values.h"
#include "parsers/parser.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/fixed_format.h"
#include "lexer/lexer.h"

namespace trellan::records {

namespace {

// A keyword counts when only white space stands before it on its line, or a
// sequence area of 6 characters, a blank indicator and blanks.
const platform::Regex& program_re() {
    // Built on the first call and shared afterwards. "000100 IDENTIFICATION DIVISION." matches
    // through the second alternative, while "000100*IDENTIFICATION DIVISION." does not, because an
    // asterisk stands where the blank indicator is required.
    static const platform::Regex re(R"(^(?:\s*|[^\r\n]{6} +)IDENTIFICATION\s+DIVISION\s*\.)",
                                    platform::Regex::IGNORECASE | platform::Regex::MULTILINE);
    return re;
}

const platform::Regex& program_id_re() {
    // The closing period is part of the pattern, so a line that starts with "PROGRAM-ID PIC X(8)."
    // does not make the text a program.
    static const platform::Regex re(R"(^(?:\s*|[^\r\n]{6} +)PROGRAM-ID\s*\.)",
                                    platform::Regex::IGNORECASE | platform::Regex::MULTILINE);
    return re;
}

const platform::Regex& free_form_level_re() {
    // Up to five blanks, one or two digits, then a blank or a period: "01 REC" and "  05 X" match.
    // A sequence number such as "000100" does not, since a third digit follows where the blank or
    // period must stand.
    static const platform::Regex re(R"(^ {0,5}\d{1,2}[ .])");
    return re;
}

bool is_blank(std::string_view s) { return platform::strip(s).empty(); }

// True for an empty string as well; the caller tests for emptiness itself.
bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The scaling positions of a PICTURE: P symbols after its last digit
// (99PPP: `trailing` 3, values in thousands) or before its first one (PP99:
// `leading` 2, values below 0.01), with the digit positions (9s) it holds.
struct PictureScale {
    std::int64_t digits = 0;
    std::int64_t leading = 0;
    std::int64_t trailing = 0;
};

// Gives nothing for a picture without P or with a symbol other than 9, P, S and V, and the field
// is then left unscaled. S9(3)P(2) yields digits 3 and trailing 2.
std::optional<PictureScale> picture_scale(std::string_view picture) {
    PictureScale scale;
    bool any_p = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        std::int64_t count = 1;
        // A symbol followed by a parenthesis stands for that many copies, so 9(3) counts like 999.
        // An unclosed parenthesis makes the whole picture unusable.
        if (i + 1 < picture.size() && picture[i + 1] == '(') {
            const std::size_t close = picture.find(')', i + 2);
            if (close == std::string_view::npos) return std::nullopt;
            count = 0;
            for (std::size_t j = i + 2; j < close; ++j) {
                // The size test runs before the next digit is added, so an accepted count can
                // reach 10009 at most and the multiplication cannot overflow.
                if (picture[j] < '0' || picture[j] > '9' || count > 1000) return std::nullopt;
                count = count * 10 + (picture[j] - '0');
            }
            // Leaves the index on the closing parenthesis; the loop's own increment then steps
            // past it.
            i = close;
        }
        if (c == 'P') {
            any_p = true;
            (scale.digits == 0 ? scale.leading : scale.trailing) += count;
        } else if (c == '9') {
            if (scale.trailing != 0) return std::nullopt;  // P between digits: no valid scale
            scale.digits += count;
        } else if (c != 'S' && c != 'V') {
            return std::nullopt;
        }
    }
    if (!any_p || scale.digits == 0) return std::nullopt;
    return scale;
}

// A drawn number of a P-scaled field brought to its scale: the scaled
// positions become zeros (12345 for 99PPP is 12000; 0.1234 for PP99 is
// 0.0034).
void apply_scale(std::string& cell, const PictureScale& scale) {
    // Skips a minus sign, so that it is neither counted as a digit nor overwritten. "-12345" with
    // trailing 3 has start 1, end 6 and length 5, and becomes "-12000".
    const std::size_t start = !cell.empty() && cell[0] == '-' ? 1 : 0;
    const std::size_t point = cell.find('.');
    if (scale.trailing > 0) {
        const std::size_t end = point == std::string::npos ? cell.size() : point;
        const std::size_t len = end - start, k = static_cast<std::size_t>(scale.trailing);
        // When the scaled positions cover the whole integer part, a single zero replaces it: "123"
        // with trailing 3 becomes "0", not "000".
        if (len <= k)
            cell.replace(start, len, "0");
        else
            cell.replace(end - k, k, k, '0');
    } else if (point != std::string::npos) {
        // Capped at the decimals present, so the replacement adds no characters: "0.1" with
        // leading 2 has one decimal to clear and becomes "0.0".
        const std::size_t k = std::min(static_cast<std::size_t>(scale.leading), cell.size() - point - 1);
        cell.replace(point + 1, k, k, '0');
    }
    // Clearing digits can leave only zeros behind a minus sign; the sign is then dropped, so "-0"
    // is written as "0".
    if (start == 1 && cell.find_first_of("123456789") == std::string::npos) cell.erase(0, 1);
}

// "Line N: ..." of the wrapped text as the line of the fragment itself.
void unwrap_line_number(std::string& warning) {
    constexpr std::string_view kLine = "Line ";
    constexpr long kHeadLines = 4;
    if (!warning.starts_with(kLine)) return;
    std::size_t end = kLine.size();
    long n = 0;
    // The bound stops the reading at nine digits, which still fit a 32-bit long.
    while (end < warning.size() && warning[end] >= '0' && warning[end] <= '9' && n < 100000000)
        n = n * 10 + (warning[end++] - '0');
    // A message without a number, or one about the skeleton's own head, has no line in the
    // fragment and stays as it is.
    if (end == kLine.size() || n <= kHeadLines) return;
    warning.replace(kLine.size(), end - kLine.size(), std::to_string(n - kHeadLines));
}

}  // namespace

bool _looks_like_program(std::string_view source) {
    return program_re().contains(source) || program_id_re().contains(source);
}

// Lets each non-blank line vote by its first six columns: blank or all digits speaks for fixed
// format, anything else for free. A line starting "MOVE A" is a vote for free form.
bool _looks_fixed_format(std::string_view source) {
    std::size_t fixed = 0, free = 0;
    for (std::string_view raw : platform::split_lines(source)) {
        // Tabs are expanded first because the vote depends on column positions.
        const std::string line = preprocess::expand_tabs(raw);
        if (is_blank(line)) continue;
        // A short level number in the sequence area: free form, at once.
        if (free_form_level_re().match(line)) return false;
        const std::string_view area = platform::strip(std::string_view(line).substr(0, 6));
        if (!area.empty() && !all_digits(area))
            ++free;
        else
            ++fixed;
    }
    // A tie counts as fixed, and so does text with no votes at all.
    return fixed >= free;
}

std::string _wrap_fragment(std::string_view source) { return _wrap_fragment(source, _looks_fixed_format(source)); }

std::string _wrap_fragment(std::string_view source, bool fixed_format) {
    std::string out;
    out.reserve(kWrapperHead.size() + source.size() + kWrapperTail.size() + 1);
    out.append(kWrapperHead);
    const std::size_t body_start = out.size();
    if (fixed_format) {
        // Copied unchanged, since the columns of fixed-format text carry meaning.
        out.append(source);
    } else {
        bool first = true;
        for (std::string_view line : platform::split_lines(source)) {
            if (!first) out.push_back('\n');
            first = false;
            // A line of white space loses its blanks but keeps its line break, so the lines after
            // it keep their distance from the head.
            if (!is_blank(line)) out.append(line);
        }
    }
    // Keeps the tail on a line of its own. The test for an empty body is needed because the last
    // character would otherwise be the head's, not the fragment's.
    if (out.size() == body_start || out.back() != '\n') out.push_back('\n');
    out.append(kWrapperTail);
    return out;
}

// ---- record roots -------------------------------------------------------------

std::vector<models::CobolDataItem*> _all_data_items(models::CobolProgram& ast) {
    std::vector<models::CobolDataItem*> out;
    const models::NodeListPtr nodes = ast.find_all_by_type("DataItem");
    out.reserve(nodes->size());
    for (models::ASTNode* n : *nodes)
        if (auto* item = dynamic_cast<models::CobolDataItem*>(n)) out.push_back(item);
    return out;
}

// Collects the descendants of the entries first and keeps what is in no one's set. For 01 A
// holding 05 B holding 10 C, the children of A bring in both B and C, and only A remains.
std::vector<models::CobolDataItem*> _top_level_items(models::CobolProgram& ast) {
    const std::vector<models::CobolDataItem*> items = _all_data_items(ast);
    std::unordered_set<const models::CobolDataItem*> nested;
    nested.reserve(items.size());
    for (const models::CobolDataItem* item : items) {
        // The descendants of a nested entry were gathered with its ancestor's.
        if (nested.count(item)) continue;
        for (const models::CobolDataItem* child : item->get_all_children()) nested.insert(child);
    }
    // A separate pass, because an entry is known to be a root only once the set is complete. The
    // order of the tree search is kept.
    std::vector<models::CobolDataItem*> out;
    for (models::CobolDataItem* item : items)
        if (!nested.count(item)) out.push_back(item);
    return out;
}

// Builds a COBOL-style name from the last path component: "copy/cust_rec.cpy" loses its directory
// and extension, becomes CUST-REC and gives CUST-REC-RECORD.
std::string _record_name_for(std::string_view filename) {
    std::string_view component = filename;
    if (const std::size_t slash = component.rfind('/'); slash != std::string_view::npos)
        component = component.substr(slash + 1);
    // Dots at the front do not start an extension. In ".cpy" the only dot is at 0, below
    // leading_dots 1, so the name is kept and becomes CPY-RECORD.
    const std::size_t leading_dots = std::min(component.find_first_not_of('.'), component.size());
    if (const std::size_t dot = component.rfind('.'); dot != std::string_view::npos && dot >= leading_dots)
        component = component.substr(0, dot);
    const std::string upper = platform::upper(component);
    std::string stem;
    stem.reserve(upper.size());
    // Everything outside A-Z and 0-9 turns into a hyphen, and a run of such characters into one,
    // so "a__b" becomes "A-B".
    for (char c : upper) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep)
            stem.push_back(c);
        else if (stem.empty() || stem.back() != '-')
            stem.push_back('-');
    }
    // Hyphens at either end are trimmed. If nothing else is left, the name falls back to
    // COPYBOOK-RECORD.
    const std::size_t b = stem.find_first_not_of('-');
    stem = b == std::string::npos ? std::string() : stem.substr(b, stem.find_last_not_of('-') - b + 1);
    return (stem.empty() ? std::string("COPYBOOK") : stem) + "-RECORD";
}

std::unique_ptr<models::CobolDataItem> _synthesise_record(const std::vector<models::CobolDataItem*>& items,
                                                          const std::string& filename) {
    // The made-up record takes the position of its first entry when that has one, and a default
    // position otherwise.
    models::SourceLocation location;
    if (!items.empty() && items.front()->location) location = *items.front()->location;
    auto record = std::make_unique<models::CobolDataItem>(_record_name_for(filename), 1, location);
    for (models::CobolDataItem* item : items) record->adopt(item);
    return record;
}

// The order matters: the format is decided on the raw source, tabs are expanded next, and only
// then is a fragment wrapped. Errors collected by the parser do not stop the work as long as it
// returned a tree.
CopybookRecords parse_copybook_records(std::string_view source, const std::string& filename,
                                       std::optional<int> tab_width) {
    if (is_blank(source)) throw CopybookLayoutError(filename + ": copybook is empty");
    std::string wrapped;
    bool free_form = false;
    // The tabs are read here, once, with the width the file takes: the
    // skeleton a fragment is wrapped in would count in that choice.
    std::vector<std::string> tab_warnings;
    // Declared at function level because `source` may become a view of it and is read until the
    // parse is done.
    std::string expanded;
    const bool program = _looks_like_program(source);
    // In a whole program a free-format directive outweighs the detection by columns; a fragment is
    // judged by the line vote alone.
    const bool fixed = program ? !preprocess::declares_free_format(source) && preprocess::_detect_fixed_format(source)
                               : _looks_fixed_format(source);
    if (fixed && source.find('\t') != std::string_view::npos) {
        expanded = preprocess::expand_file_tabs(source, "", tab_width, tab_warnings);
        source = expanded;
    }
    if (!program) {
        wrapped = _wrap_fragment(source, fixed);
        free_form = !fixed;
    }
    // An empty `wrapped` means a whole program: wrapping always adds at least a line break, so a
    // wrapped fragment is never empty.
    const std::string_view text = wrapped.empty() ? source : std::string_view(wrapped);
    parsers::ParseResult parsed = parsers::parse_cobol(
        text, {.filename = filename, .error_recovery = models::ErrorRecoveryMode::COLLECT_ALL, .free_form = free_form,
               .line_map = nullptr, .reading = {}});
    if (!parsed.ast) {
        const std::string detail = parsed.errors.empty() ? "no AST produced" : parsers::error_text(parsed.errors.front());
        throw CopybookLayoutError(filename + ": could not parse copybook (" + detail + ")");
    }
    CopybookRecords result;
    result.ast = std::move(parsed.ast);
    result.warnings = std::move(tab_warnings);
    // Only warnings about dropped text are passed on, after those from the tab expansion.
    for (std::string& w : parsed.warnings) {
        if (!preprocess::is_dropped_text_warning(w)) continue;
        if (!wrapped.empty() && !free_form) unwrap_line_number(w);
        result.warnings.push_back(std::move(w));
    }
    result.decimal_point_comma = lexer::declares_decimal_point_comma(text);
    std::vector<models::CobolDataItem*> roots = _top_level_items(*result.ast);
    // An entry with no name, no PICTURE, no USAGE of its own and nothing below
    // it describes no storage: it is what a level-like number of procedure
    // text (MOVE 1 TO X) leaves behind, never a record.
    std::erase_if(roots, [](const models::CobolDataItem* item) {
        return item->name.starts_with("ANONYMOUS-") && item->picture_clause == nullptr && !item->usage_given &&
               !item->value_clause && item->get_all_children().empty();
    });
    // Only a named level 01 or 77 root is a record by itself. A level 01 FILLER is left out here,
    // and also below, where levels 2 to 49 are taken.
    for (models::CobolDataItem* item : roots)
        if ((item->level == 1 || item->level == 77) && !item->is_filler) result.records.push_back(item);
    if (!result.records.empty()) return result;
    std::vector<models::CobolDataItem*> subordinate;
    for (models::CobolDataItem* item : roots)
        if (item->level >= 2 && item->level <= 49) subordinate.push_back(item);
    if (subordinate.empty()) throw CopybookLayoutError(filename + ": no level-01 record layout found in copybook");
    result.synthesised = _synthesise_record(subordinate, filename);
    // Points at the object held by `result.synthesised`, so `records` always has at least one
    // entry on return and stays valid only with the result.
    result.records.push_back(result.synthesised.get());
    return result;
}

// ---- the generator --------------------------------------------------------------

GeneratedDataset CopybookDataGenerator::generate_from_file(const std::string& path,
                                                           const std::optional<std::string>& record) const {
    std::string bytes = platform::read_input_file(path);
    if (!platform::is_valid_utf8(bytes)) throw platform::ValueError(path + ": not valid UTF-8");
    // Line ends become a single line feed, so "A\r\nB\rC" is read as three lines. Text without a
    // carriage return is not copied.
    if (bytes.find('\r') != std::string::npos) {
        std::string text;
        text.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                text.push_back('\n');
                // Steps over the line feed of a pair, which would otherwise count as an extra
                // line.
                if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            } else {
                text.push_back(bytes[i]);
            }
        }
        bytes = std::move(text);
    }
    return generate_from_source(bytes, {.filename = path, .record = record});
}

GeneratedDataset CopybookDataGenerator::generate_from_source(std::string_view source,
                                                             const SourceChoice& choice) const {
    // Kept in a local until the rows are made, since the selected record is a reference into it.
    const CopybookRecords parsed = parse_copybook_records(source, choice.filename);
    return generate_from_record(_select_record(parsed.records, choice.record, choice.filename),
                                parsed.decimal_point_comma);
}

// Without a wanted name the first record is taken, so the list must not be empty. Names are
// compared in upper case, and the first of several equal names wins.
const models::CobolDataItem& CopybookDataGenerator::_select_record(
    const std::vector<models::CobolDataItem*>& records, const std::optional<std::string>& record,
    const std::string& filename) {
    if (!record) return *records.front();
    const std::string wanted = platform::upper(*record);
    for (const models::CobolDataItem* r : records)
        if (platform::upper(r->name) == wanted) return *r;
    std::string available;
    for (const models::CobolDataItem* r : records) {
        if (!available.empty()) available += ", ";
        available += r->name;
    }
    throw CopybookLayoutError(filename + ": record '" + *record + "' not found (available: " + available + ")");
}

DatasetPlan CopybookDataGenerator::plan(const models::CobolDataItem& record, bool decimal_point_comma) const {
    DatasetPlan p;
    p.fields = flatten_record(record, &options);
    if (p.fields.empty())
        throw CopybookLayoutError(record.name + ": record has no generatable fields (all FILLER, REDEFINES, or empty)");
    p.record_name = record.name;
    // A fresh seed is stored in the plan and later in the dataset, so a run without a chosen seed
    // can be repeated.
    p.seed = options.seed ? *options.seed : platform::fresh_seed();
    p.decimal_point_comma = decimal_point_comma;
    for (FieldSpec& f : p.fields) {
        // Numeric pictures without P keep the digit counts that flattening gave them.
        if (f.category != FieldCategory::NUMERIC || !f.picture) continue;
        if (const std::optional<PictureScale> scale = picture_scale(*f.picture)) {
            // Digit positions as the value reaches them: 99PPP up to 99000, PP99 below 0.01.
            f.integer_digits = scale->leading > 0 ? 0 : scale->digits + scale->trailing;
            // PP99 gets 2 + 2 = 4 decimals and no integer digits; 99PPP gets 2 + 3 = 5 integer
            // digits and no decimals.
            f.decimal_digits = scale->leading > 0 ? scale->leading + scale->digits : 0;
        }
    }
    if (decimal_point_comma) {
        // An edited picture's comma is then its decimal point: its digits are
        // counted as in the picture with the two symbols exchanged.
        for (FieldSpec& f : p.fields) {
            if (f.category != FieldCategory::NUMERIC_EDITED || !f.picture) continue;
            // The exchange is made on a copy used for counting only; the field keeps its picture
            // as written.
            std::string swapped = *f.picture;
            for (char& c : swapped) c = c == ',' ? '.' : (c == '.' ? ',' : c);
            const models::PictureClause picture(std::move(swapped), models::SourceLocation());
            const DigitCounts digits = _digit_counts(&picture);
            f.integer_digits = digits.integer_digits;
            f.decimal_digits = digits.decimal_digits;
        }
    }
    return p;
}

// The same plan and options give the same rows. Values are drawn row by row and field by field
// from one generator, so changing that order, or adding a draw, changes the data that follow.
void CopybookDataGenerator::generate_rows(
    const DatasetPlan& plan, const std::function<void(const std::vector<std::string>& cells)>& each_row) const {
    platform::MtRng rng(plan.seed);
    ValueFactory factory(rng, options);
    // One buffer serves every row, so a receiver has to copy the cells it wants to keep.
    std::vector<std::string> cells(plan.fields.size());
    // Worked out once per field rather than once per cell.
    std::vector<std::optional<PictureScale>> scales(plan.fields.size());
    for (std::size_t c = 0; c < plan.fields.size(); ++c)
        if (plan.fields[c].category == FieldCategory::NUMERIC && plan.fields[c].picture)
            scales[c] = picture_scale(*plan.fields[c].picture);
    const std::vector<std::pair<std::size_t, std::size_t>> varchars = varchar_pairs(plan.fields);
    for (std::int64_t r = 0; r < options.rows; ++r) {
        for (std::size_t c = 0; c < plan.fields.size(); ++c) {
            const FieldSpec& f = plan.fields[c];
            cells[c] = factory.value_for(f, r);
            // Only a plain number is scaled; an empty cell or one with any other character is left
            // as drawn.
            if (scales[c] && !cells[c].empty() && cells[c].find_first_not_of("-0123456789.") == std::string::npos)
                apply_scale(cells[c], *scales[c]);
            // An edited number writes the program's decimal point.
            if (plan.decimal_point_comma && f.category == FieldCategory::NUMERIC_EDITED)
                std::replace(cells[c].begin(), cells[c].end(), '.', ',');
        }
        // Runs after the row is complete, because it works across cells, and before the row is
        // handed out.
        if (!varchars.empty()) fit_varchar_lengths(plan.fields, varchars, cells);
        each_row(cells);
    }
}

GeneratedDataset CopybookDataGenerator::generate_from_record(const models::CobolDataItem& record,
                                                             bool decimal_point_comma) const {
    DatasetPlan p = plan(record, decimal_point_comma);
    DatasetRows rows(p.fields.size());
    // With no rows requested the dataset still carries its name, fields and seed.
    if (options.rows > 0) {
        std::size_t bytes_per_row = 0;
        // Declared field sizes serve as an estimate of the text per row. The reservation is capped
        // at 1048576 rows, so a huge request does not claim all its memory at once.
        for (const FieldSpec& f : p.fields) bytes_per_row += static_cast<std::size_t>(f.size);
        // Room for the usual rows up front; a larger set grows as it goes.
        rows.reserve(static_cast<std::size_t>(std::min<std::int64_t>(options.rows, 1 << 20)), bytes_per_row);
    }
    generate_rows(p, [&](const std::vector<std::string>& cells) {
        for (const std::string& cell : cells) rows.push_cell(cell);
    });
    // The plan is emptied only here, after generate_rows has finished reading its fields.
    return GeneratedDataset(std::move(p.record_name), std::move(p.fields), std::move(rows), p.seed);
}

}  // namespace trellan::records
