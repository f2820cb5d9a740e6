// The byte layout over every program of the NIST corpus: every record
// without a DEPENDING ON table has the length the data item model gives it,
// and every document is whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "records/byte_layout.h"
#include "records/layout_test_util.h"
#include "models/data_item.h"
#include "parsers/parser.h"

namespace {

using trellan::models::CobolDataItem;
namespace gd = trellan::records;

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Walks the record and everything below it with a stack of its own instead of recursion. Children
// that are not data items are skipped, and an empty DEPENDING ON name counts as none.
bool has_depending_on(const CobolDataItem& record) {
    std::vector<const CobolDataItem*> stack{&record};
    while (!stack.empty()) {
        const CobolDataItem* d = stack.back();
        stack.pop_back();
        if (d->occurs_clause && d->occurs_clause->depending_on && !d->occurs_clause->depending_on->empty())
            return true;
        for (const auto& c : d->children())
            if (const auto* sub = dynamic_cast<const CobolDataItem*>(c.get())) stack.push_back(sub);
    }
    return false;
}

TEST(ByteLayoutCorpus, RecordLengthsAreTheModelsSizes) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t records = 0, items = 0;
    for (const std::string& file : files) {
        const auto result = trellan::parsers::parse_cobol(read_file(file), file);
        // Programs without a syntax tree are passed over; the totals at the end keep the test from
        // passing on too few.
        if (!result.ast) continue;
        const gd::ProgramLayout doc = gd::compute_program_layout(*result.ast);
        items += doc.items.size();
        for (const gd::LayoutItem& e : doc.items)
            EXPECT_EQ(!e.byte_offset.has_value(), e.offset_ambiguous) << file << ": " << e.qualified_name;
        for (const CobolDataItem* record : layout_test::top_level_items(*result.ast)) {
            // Left out are records with a DEPENDING ON table and those with misnested level 77
            // items, for which the two lengths are not compared.
            if (has_depending_on(*record) || !gd::_find_misnested_level_77_items(*record).empty()) continue;
            ++records;
            const auto layout = gd::compute_record_layout(*record);
            // The first layout item is the record itself, so its length is that of the whole.
            EXPECT_EQ(layout.front().byte_length, record->calculate_size()) << file << ": " << record->name;
        }
    }
    // Without this lower bound the test would also pass if hardly any record were compared.
    EXPECT_GT(records, 1000u);
    EXPECT_GT(items, records);
}

}  // namespace
