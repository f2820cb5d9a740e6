// The copybook test-data generator: a copybook fragment (or a whole
// program) becomes its record roots, one record is chosen, flattened into
// fields and filled with synthetic rows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/dataset.h"
#include "records/errors.h"
#include "records/options.h"
#include "models/data_item.h"
#include "models/program.h"

namespace trellan::records {

// ---- fragment preparation ---------------------------------------------------

// The program skeleton a fragment is embedded in: the head (4 lines, 122
// characters) before the fragment, the tail (2 lines, 48 characters) after.
inline constexpr std::string_view kWrapperHead =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. COPYBOOK-LAYOUT.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n";
inline constexpr std::string_view kWrapperTail =
    "       PROCEDURE DIVISION.\n"
    "           CONTINUE.\n";

// True when some line opens with IDENTIFICATION DIVISION. or PROGRAM-ID.
// (any letter case) after blanks only, or after a sequence area of 6
// characters, a blank indicator and blanks.
bool _looks_like_program(std::string_view source);
// True when the fragment reads as fixed reference format: no line with a
// short level number in the sequence area, and at least as many lines with
// a blank or numeric sequence area as lines with code before column 7.
bool _looks_fixed_format(std::string_view source);
// The fragment inside the skeleton: a fixed-format one unchanged, a
// free-form one with blank lines emptied and its line ends made LF (it is
// then parsed in free form, so nothing is shifted); one LF is added when
// the body does not end with one.
std::string _wrap_fragment(std::string_view source);
std::string _wrap_fragment(std::string_view source, bool fixed_format);

// ---- record roots -------------------------------------------------------------

// The record roots of one parse, with the tree (and a synthesised record)
// that own them.
struct CopybookRecords {
    std::unique_ptr<models::CobolProgram> ast;
    // The record made for a fragment of subordinate entries only; it owns
    // the entries it adopted from the tree.
    std::unique_ptr<models::CobolDataItem> synthesised;
    // Never empty; in source order.
    std::vector<models::CobolDataItem*> records;
    // The text declares DECIMAL-POINT IS COMMA.
    bool decimal_point_comma = false;
    // The warnings about how its tabs were read and about text the
    // fixed-format reading dropped, "Line N" counted in the text as given (a
    // fragment's skeleton lines not counted).
    std::vector<std::string> warnings;
};

// Throws CopybookLayoutError ("<filename>: copybook is empty", ": could not
// parse copybook (...)", ": no level-01 record layout found in copybook").
// The tabs of a fixed-format text are read at `tab_width` (none: the width
// the file takes, as on every other road; preprocess::file_tab_width).
CopybookRecords parse_copybook_records(std::string_view source, const std::string& filename = "<copybook>",
                                       std::optional<int> tab_width = std::nullopt);

// Every data item of the tree, outermost first, in source order.
std::vector<models::CobolDataItem*> _all_data_items(models::CobolProgram& ast);
// The data items that lie under no other data item.
std::vector<models::CobolDataItem*> _top_level_items(models::CobolProgram& ast);
// The record name made from a file name: its stem, upper-cased, runs of
// other characters than A-Z and 0-9 made one "-", then "-RECORD".
std::string _record_name_for(std::string_view filename);
// A new level-01 group that adopts `items` (taken from their parents).
std::unique_ptr<models::CobolDataItem> _synthesise_record(const std::vector<models::CobolDataItem*>& items,
                                                          const std::string& filename);

// ---- the generator --------------------------------------------------------------

struct SourceChoice {
    std::string filename = "<copybook>";
    std::optional<std::string> record{};
};

// One record ready for generation: its fields, the seed of its rows and how
// its edited numbers write the decimal point.
struct DatasetPlan {
    std::string record_name;
    std::vector<FieldSpec> fields;
    std::int64_t seed = 0;
    bool decimal_point_comma = false;
};

class CopybookDataGenerator {
public:
    CopybookDataGenerator() = default;
    explicit CopybookDataGenerator(DataGeneratorOptions opts) : options(std::move(opts)) {}

    // Reads the file as strict UTF-8 (CR LF and CR read as LF). A missing
    // file throws platform::FileNotFoundError, another read failure
    // platform::IOError, invalid UTF-8 platform::ValueError naming the path.
    GeneratedDataset generate_from_file(const std::string& path,
                                        const std::optional<std::string>& record = std::nullopt) const;
    GeneratedDataset generate_from_source(std::string_view source, const SourceChoice& choice = {}) const;
    // Throws CopybookLayoutError when the record yields no field.
    GeneratedDataset generate_from_record(const models::CobolDataItem& record,
                                          bool decimal_point_comma = false) const;

    // The fields and the seed of `record` (the seed drawn when the options
    // set none); throws CopybookLayoutError when the record yields no field.
    DatasetPlan plan(const models::CobolDataItem& record, bool decimal_point_comma = false) const;
    // The rows of `plan`, drawn one at a time and handed to `each_row` in
    // order: only one row is held at a time, whatever the number of rows.
    void generate_rows(const DatasetPlan& plan,
                       const std::function<void(const std::vector<std::string>& cells)>& each_row) const;

    // The first record when `record` is none, else the first whose name
    // equals it in upper case; CopybookLayoutError when none does.
    static const models::CobolDataItem& _select_record(const std::vector<models::CobolDataItem*>& records,
                                                       const std::optional<std::string>& record,
                                                       const std::string& filename);

    DataGeneratorOptions options{};
};

}  // namespace trellan::records
