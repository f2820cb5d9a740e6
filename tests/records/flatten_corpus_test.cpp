// Every top-level level-01 and level-77 record of every program of the NIST
// corpus, flattened with the default options and with FILLER and REDEFINES
// included: no exception, unique columns in each record, sizes of at least
// 1, and paths that run from the record down to the field through data
// items of the record, none of them a level-77 item.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corpus.h"
#include "records/layout.h"
#include "records/layout_test_util.h"
#include "parsers/parser.h"

namespace {

using namespace trellan::records;
using trellan::models::CobolDataItem;
using trellan::models::CobolProgram;

// Bytes are read unchanged, and an unreadable file gives an empty string rather than an exception.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// The qualified names of the data items of `record` reached through no
// level-77 item below the record.
std::unordered_set<std::string> item_paths(const CobolDataItem& record) {
    // A set, so items that share a path, such as two FILLERs of one group, leave a single entry.
    std::unordered_set<std::string> out;
    // An explicit stack takes the place of recursion, so deep nesting costs heap and not call
    // stack. The pointers are borrowed: the record must outlive the walk.
    std::vector<std::pair<const CobolDataItem*, std::string>> stack{{&record, record.name}};
    while (!stack.empty()) {
        // The entry is moved into locals before pop_back destroys it. A reference into the vector
        // would also dangle once emplace_back below reallocates.
        auto [item, path] = std::move(stack.back());
        stack.pop_back();
        out.insert(path);
        for (const auto& child : item->children()) {
            // Children that are not data items turn into null here and are skipped.
            const auto* c = dynamic_cast<const CobolDataItem*>(child.get());
            // Skipping a level-77 item skips its whole subtree, since nothing below it is pushed.
            if (c && c->level != 77) stack.emplace_back(c, path + "." + c->name);
        }
    }
    return out;
}

// The root comes first, then programs contained at any depth, the last contained one being visited
// before its siblings. The caller doesn't depend on that order.
std::vector<const CobolProgram*> programs_of(const CobolProgram& root) {
    std::vector<const CobolProgram*> out;
    std::vector<const CobolProgram*> stack{&root};
    while (!stack.empty()) {
        const CobolProgram* p = stack.back();
        stack.pop_back();
        out.push_back(p);
        for (const CobolProgram* c : p->contained_programs()) stack.push_back(c);
    }
    return out;
}

TEST(FlattenCorpus, EveryTopLevelRecordOfEveryProgram) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    DataGeneratorOptions defaults;
    DataGeneratorOptions all;
    all.include_filler = true;
    all.include_redefines = true;
    std::size_t records = 0, fields_default = 0, fields_all = 0;
    for (const std::string& file : files) {
        const auto result = trellan::parsers::parse_cobol(read_file(file), file);
        // A file without a tree is passed over rather than failed; the minimum record count at the
        // end keeps this from emptying the test unnoticed.
        if (!result.ast) continue;
        for (const CobolProgram* program : programs_of(*result.ast)) {
            for (const CobolDataItem* record : layout_test::top_level_items(*program)) {
                if (record->level != 1 && record->level != 77) continue;
                ++records;
                // Built once per record and used for both option sets, as it depends on the tree
                // alone.
                const auto paths = item_paths(*record);
                for (const DataGeneratorOptions* opts : {&defaults, &all}) {
                    std::vector<FieldSpec> fields;
                    // Catching here ties the failure to a file and record and lets the run go on
                    // with the next option set.
                    try {
                        fields = flatten_record(*record, opts);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << file << ": " << record->name << ": " << e.what();
                        continue;
                    }
                    (opts == &all ? fields_all : fields_default) += fields.size();
                    std::unordered_set<std::string> columns;
                    for (const FieldSpec& f : fields) {
                        // insert reports false in second when the column is already there, so each
                        // repeated header fails on its own.
                        EXPECT_TRUE(columns.insert(f.column).second) << file << ": " << f.column;
                        EXPECT_GE(f.size, 1) << file << ": " << f;
                        // Must be fatal: front() and back() below are undefined on an empty path.
                        ASSERT_FALSE(f.path.empty()) << file << ": " << f;
                        EXPECT_EQ(f.path.front(), record->name) << file << ": " << f;
                        EXPECT_EQ(f.path.back(), f.name) << file << ": " << f;
                        EXPECT_TRUE(paths.contains(f.qualified_name())) << file << ": " << f;
                        // Subscripts and a parenthesis in the header go together: CITY(1) has
                        // both, CITY neither. A name that itself contains a parenthesis is the
                        // exception, and is expected to have no subscripts.
                        EXPECT_EQ(f.subscripts.empty(), f.column.find('(') == std::string::npos ||
                                                            f.name.find('(') != std::string::npos)
                            << file << ": " << f;
                    }
                }
            }
        }
    }
    // A floor against an empty pass: if parsing or record selection broke, the loops would check
    // little and still succeed.
    EXPECT_GT(records, 1000u);
    EXPECT_GT(fields_all, fields_default);
}

}  // namespace
