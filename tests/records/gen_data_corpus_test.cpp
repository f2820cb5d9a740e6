// Generated data over every record of the NIST corpus: every cell fits its
// field's PICTURE (digits either side of the point, scale, sign, length).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus.h"
#include "records/copybook.h"
#include "platform/files.h"

namespace {

namespace gd = trellan::records;
using gd::FieldCategory;
using gd::FieldSpec;

// Counts UTF-8 characters, not bytes: a continuation byte is 10xxxxxx, which masks to 0x80 and
// adds nothing, so a two-byte letter counts once.
std::size_t code_points(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// True for an empty string, so misfit tests the integer part for emptiness itself and lets a
// missing fraction through to the length check.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Why `cell` does not fit `f`; empty when it does.
std::string misfit(const FieldSpec& f, const std::string& cell, char point) {
    if (cell.empty()) return "empty";
    if (f.category == FieldCategory::FLOAT) return {};
    const bool number = f.category == FieldCategory::NUMERIC || f.category == FieldCategory::NUMERIC_EDITED;
    // A size of zero or less switches the length check off; otherwise text is measured in code
    // points.
    if (!number) return f.size > 0 && code_points(cell) > static_cast<std::size_t>(f.size) ? "longer than the field" : "";
    std::string_view v = cell;
    if (v.front() == '-') {
        if (!f.is_signed) return "a sign on an unsigned field";
        v.remove_prefix(1);
    }
    // With no point, `at` is npos: `whole` takes the entire rest and `fraction` stays empty.
    const std::size_t at = v.find(point);
    const std::string_view whole = v.substr(0, at);
    const std::string_view fraction = at == std::string_view::npos ? std::string_view() : v.substr(at + 1);
    if (whole.empty() || !all_digits(whole) || !all_digits(fraction)) return "not a number";
    // Zero padding is refused only beside a point: 007 passes, 007.50 does not, and 0.50 passes
    // because a single zero is kept.
    if (whole.size() > 1 && whole.front() == '0' && (f.decimal_digits > 0 || f.integer_digits > 0) &&
        at != std::string_view::npos)
        return "leading zeros";
    // The floor of one digit admits the zero before the point: PIC V99 has no integer digits, yet
    // 0.25 fits.
    if (static_cast<std::int64_t>(whole.size()) > std::max<std::int64_t>(f.integer_digits, 1))
        return "more integer digits than the PICTURE";
    if (static_cast<std::int64_t>(fraction.size()) != f.decimal_digits) return "not the PICTURE's decimal places";
    return {};
}

// A declared literal that is no number stays the text it was, cut to the
// field's size; a figurative constant never does.
bool is_declared_text(const FieldSpec& f, const std::string& cell) {
    std::vector<std::string> declared = f.condition_values;
    if (f.value_clause) declared.push_back(*f.value_clause);
    for (std::string d : declared) {
        if (d.size() >= 2 && (d.front() == '"' || d.front() == '\'') && d.back() == d.front())
            d = d.substr(1, d.size() - 2);
        std::string upper;
        for (char ch : d) upper.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch);
        // Matched as prefixes, so ZEROS and SPACES count too. Clearing `upper` marks the value as
        // one whose spelling can't excuse a cell.
        for (const char* word : {"ZERO", "SPACE", "QUOTE", "HIGH-VALUE", "LOW-VALUE", "ALL ", "X\"", "X'"})
            if (upper.starts_with(word)) upper.clear();
        // The cell may be the front part of the literal: 'ABCDE' in a three-character field gives
        // ABC.
        if (!upper.empty() && d.starts_with(cell)) return true;
    }
    return false;
}

TEST(GenDataCorpus, EveryCellFitsItsPicture) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    const gd::CopybookDataGenerator generator(gd::DataGeneratorOptions({.rows = 3, .seed = 17}));
    std::size_t records = 0, cells = 0;
    for (const std::string& file : files) {
        gd::CopybookRecords parsed;
        try {
            // Only a LayoutError skips the file; another exception escapes and fails the test.
            parsed = gd::parse_copybook_records(trellan::platform::read_file(file), file);
        } catch (const gd::LayoutError&) {
            continue;
        }
        for (const trellan::models::CobolDataItem* record : parsed.records) {
            gd::DatasetPlan plan;
            try {
                plan = generator.plan(*record, parsed.decimal_point_comma);
            } catch (const gd::LayoutError&) {
                continue;  // no generatable field
            }
            ++records;
            generator.generate_rows(plan, [&](const std::vector<std::string>& row) {
                for (std::size_t c = 0; c < row.size(); ++c) {
                    const FieldSpec& f = plan.fields[c];
                    // The comma applies to edited pictures only; a plain numeric cell keeps the
                    // period even when the program declares a decimal comma.
                    const char point =
                        plan.decimal_point_comma && f.category == FieldCategory::NUMERIC_EDITED ? ',' : '.';
                    ++cells;
                    std::string why = misfit(f, row[c], point);
                    if (!why.empty() && is_declared_text(f, row[c])) why.clear();
                    EXPECT_EQ(why, "") << file << ": " << f.qualified_name() << " PIC "
                                       << f.picture.value_or("-") << " cell \"" << row[c] << "\"";
                }
            });
        }
    }
    // These floors keep the skips above from hiding a run that checked almost nothing.
    EXPECT_GT(records, 1000u);
    EXPECT_GT(cells, 10000u);
}

}  // namespace
