// The layout index of every program of the NIST corpus that parses to a
// tree: it builds, every resolved field refers to a record listed under its
// section, every key is upper-cased, no list is empty, and a record's
// fields_under are its own fields in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "corpus.h"
#include "records/layout_index.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace {

using namespace trellan::records;
using trellan::models::CobolDataItem;

// A key passes when upper-casing it changes nothing. Both checks are non-fatal, so one run reports
// every bad key of a program rather than the first. Any map will do whose values have empty().
template <class Map>
void expect_keys_upper_and_lists_filled(const Map& map, const std::string& what, const std::string& file) {
    for (const auto& [key, list] : map) {
        EXPECT_EQ(key, trellan::platform::upper(key)) << file << ": " << what;
        EXPECT_FALSE(list.empty()) << file << ": " << what << " " << key;
    }
}

TEST(LayoutIndexCorpus, InvariantsHoldForEveryProgram) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    // These two counters are asserted at the end, because a loop that skips everything would
    // otherwise pass without checking anything.
    std::size_t indexed = 0;
    std::size_t records_checked = 0;
    for (const std::string& file : files) {
        const trellan::parsers::ParseResult result = trellan::parsers::parse_cobol_file(file);
        if (!result.ast) continue;
        // An exception from build is recorded as a failure that names the program, and a
        // default-constructed index is returned so that ix can still be initialized in one
        // expression.
        ProgramLayoutIndex ix = [&] {
            try {
                return ProgramLayoutIndex::build(*result.ast);
            } catch (const std::exception& e) {
                ADD_FAILURE() << file << ": " << e.what();
                return ProgramLayoutIndex();
            }
        }();
        ++indexed;

        // Four keys are expected whatever the program declares, so a section without records must
        // still have its entry. The assertion is fatal and ends the test for the remaining
        // programs too.
        ASSERT_EQ(ix._section_records().size(), 4u);
        // Inverts the section map. Records are told apart by address, since two of them may carry
        // the same name.
        std::unordered_map<const CobolDataItem*, std::string> section_of_record;
        for (const auto& [key, records] : ix._section_records())
            for (const CobolDataItem* r : records) section_of_record.emplace(r, key);

        // ASSERT_NE returns from this lambda only, which protects the dereference below and lets
        // the caller go on to the next field.
        auto check_field = [&](const ResolvedField* f, const std::string& what) {
            auto it = section_of_record.find(&f->record());
            ASSERT_NE(it, section_of_record.end()) << file << ": " << what << " " << f->description().qualified_name();
            EXPECT_EQ(it->second, f->section()) << file << ": " << what;
        };
        for (const auto& [key, fields] : ix._name_index())
            for (const ResolvedField* f : fields) check_field(f, "_name_index");
        for (const auto& [key, entries] : ix._condition_index())
            for (const auto& e : entries) check_field(e.field, "_condition_index");

        // Shows that the name index and the section index hold the same records: insert catches
        // one listed twice, at() throws for one that no section lists, and the size comparison
        // catches one that has no name entry.
        std::unordered_set<const CobolDataItem*> by_name;
        for (const auto& [key, entries] : ix._records_by_name())
            for (const auto& [section, record] : entries) {
                EXPECT_TRUE(by_name.insert(record).second) << file << ": record listed twice";
                EXPECT_EQ(section_of_record.at(record), section) << file;
                EXPECT_EQ(key, trellan::platform::upper(record->name)) << file;
            }
        EXPECT_EQ(by_name.size(), section_of_record.size()) << file;

        expect_keys_upper_and_lists_filled(ix._name_index(), "_name_index", file);
        expect_keys_upper_and_lists_filled(ix._condition_index(), "_condition_index", file);
        expect_keys_upper_and_lists_filled(ix._records_by_name(), "_records_by_name", file);
        expect_keys_upper_and_lists_filled(ix._records_by_file(), "_records_by_file", file);
        for (const auto& [key, facts] : ix._file_facts()) {
            EXPECT_EQ(key, trellan::platform::upper(key)) << file;
            EXPECT_EQ(facts.file_name, key) << file;
        }

        // A record whose name is its own: fields_under gives every field
        // indexed for it, in indexing order.
        std::unordered_map<const CobolDataItem*, std::vector<const ResolvedField*>> fields_of_record;
        // The walk follows the order of the name keys, so each collected list still has to be
        // sorted before it is compared.
        for (const auto& [key, fields] : ix._name_index())
            for (const ResolvedField* f : fields) fields_of_record[&f->record()].push_back(f);
        for (const auto& [key, entries] : ix._records_by_name()) {
            // A name shared by several records does not say which record's fields are meant, so it
            // is skipped.
            if (entries.size() != 1) continue;
            std::vector<const ResolvedField*> expected = fields_of_record[entries.front().second];
            // Address order of the descriptions stands in for indexing order, so the comparison
            // relies on a record's descriptions lying in memory in the order they were indexed.
            std::sort(expected.begin(), expected.end(), [](const ResolvedField* a, const ResolvedField* b) {
                return &a->description() < &b->description();
            });
            // None when the name is also a group or a field elsewhere.
            const std::vector<const ResolvedField*> under = ix.fields_under(key);
            if (under.empty()) continue;
            EXPECT_EQ(under, expected) << file << ": " << key;
            ++records_checked;
        }
    }
    EXPECT_GT(indexed, 0u);
    EXPECT_GT(records_checked, 0u);
}

}  // namespace
