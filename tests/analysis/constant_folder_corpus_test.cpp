// The constant folder over every program of the real-world corpus that
// parses to a tree, seeded with every field's VALUE: no exception, every
// known value fits its field, and a second fold gives the same values in
// the same order, also from one prepared fold between other seeds.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/constant_folder.h"
#include "corpus.h"
#include "parsers/parser.h"
#include "platform/decimal.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;

TEST(ConstantFolderCorpusTest, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t folded = 0, values = 0;
    for (const std::string& file : files) {
        const std::string text = parsers::read_cobol_source(file);
        parsers::ParserOptions options;
        options.filename = file;
        parsers::ParseResult result = parsers::parse_cobol(text, options);
        if (!result.ast) continue;
        std::unique_ptr<ProgramLayoutIndex> index;
        try {
            index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*result.ast));
        } catch (const std::exception&) {
            continue;  // a record the layout cannot flatten: no index, nothing to fold
        }
        // Seeds: each elementary field's VALUE literal, as an input cell.
        ConstantFolder::Seeds seeds;
        for (const auto& [name, fields] : index->_name_index())
            for (const records::ResolvedField* rf : fields) {
                const auto& v = rf->description().value_clause;
                if (v) seeds.emplace_back(rf->description().qualified_name(), *v);
            }
        ConstantFoldResult first, second;
        ASSERT_NO_THROW(first = ConstantFolder().fold(*result.ast, *index, seeds)) << file;
        ASSERT_NO_THROW(second = ConstantFolder().fold(*result.ast, *index, seeds)) << file;
        EXPECT_EQ(first.known, second.known) << file;
        // One prepared fold for several sets of seeds agrees with a fold each.
        PreparedFold prepared(*result.ast, *index);
        EXPECT_EQ(prepared.fold(seeds).known, first.known) << file;
        EXPECT_EQ(prepared.fold({}).known, ConstantFolder().fold(*result.ast, *index, {}).known) << file;
        EXPECT_EQ(prepared.fold(seeds).known, first.known) << file;
        for (const auto& [name, value] : first.known) {
            const records::ResolvedField* rf = index->resolve(name);
            ASSERT_TRUE(rf) << file << ": " << name;
            const records::FieldSpec& layout_field = rf->description();
            if (layout_field.category == records::FieldCategory::NUMERIC) {
                const auto d = platform::Decimal::parse(value);
                ASSERT_TRUE(d) << file << ": " << name << " = " << value;
                EXPECT_TRUE(folding::_fits_exactly(*d, layout_field)) << file << ": " << name << " = " << value;
            } else {
                EXPECT_LE(static_cast<std::int64_t>(value.size()), layout_field.size) << file << ": " << name;
            }
        }
        ++folded;
        values += first.known.size();
    }
    ASSERT_GT(folded, files.size() / 2);
    std::cout << "constant folder: " << folded << " programs folded, " << values << " known values\n";
}

}  // namespace
}  // namespace trellan::analysis
