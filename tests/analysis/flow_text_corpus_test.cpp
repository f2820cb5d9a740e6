// Condition texts and statement summaries over every program of the
// real-world corpus: no failure, summaries within their length, and the
// same tree always giving the same text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "analysis/program_flow/condition_text.h"
#include "analysis/program_flow/statement_summary.h"
#include "corpus.h"
#include "models/statements/control.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {
namespace {

namespace st = models::statements;

// A file that can't be opened gives an empty string rather than an exception.
std::string read_file(const std::string& path) {
    // Binary mode keeps line ends and non-ASCII bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Counts {
    // The totals overlap: an EVALUATE subject that is an expression counts as a condition and as a
    // subject.
    std::size_t statements = 0, conditions = 0, subjects = 0, arms = 0;
};

// Renders the same tree twice, so a text that depends on state left by the first call is caught.
void check_condition(const st::CobolExpression* tree, const std::string& where, Counts& counts) {
    const std::string first = render_condition_text(tree);
    EXPECT_EQ(render_condition_text(tree), first) << where;
    EXPECT_TRUE(platform::is_valid_utf8(first)) << where;
    ++counts.conditions;
}

void check_arm(const st::StatementList& arm, const std::string& where, Counts& counts) {
    const std::optional<std::string> summary = summarize_arm(arm);
    // An arm has a summary exactly when it holds a statement; an empty arm must give none, not an
    // empty text.
    EXPECT_EQ(summary.has_value(), !arm.empty()) << where;
    if (summary) {
        // Length is measured in code points, not bytes, and the limit itself is allowed.
        EXPECT_LE(platform::count_code_points(*summary), _MAX_SUMMARY_LEN) << where << ": " << *summary;
    }
    ++counts.arms;
}

TEST(FlowTextCorpusTest, EveryConditionAndStatementOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    Counts counts;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(read_file(file), options);
        // A file that yields no tree is passed over without a failure. The minimum counts at the
        // end keep the test from passing when that happens to too many.
        if (!result.ast) continue;
        for (const st::CobolStatement* stmt : *result.ast->get_all_statements()) {
            const std::string where = file + ":" + (stmt->location ? std::to_string(stmt->location->line) : "?");
            std::string summary;
            // Declared outside the macro because the text is needed after it. A throw ends the
            // whole test, not just this file.
            ASSERT_NO_THROW(summary = summarize_statement(*stmt)) << where;
            EXPECT_LE(platform::count_code_points(summary), _MAX_SUMMARY_LEN) << where << ": " << summary;
            EXPECT_EQ(summarize_statement(*stmt), summary) << where;
            ++counts.statements;
            if (const auto* branch = dynamic_cast<const st::IfStatement*>(stmt)) {
                if (branch->condition) check_condition(branch->condition.get(), where, counts);
                check_arm(branch->then_statements(), where, counts);
                // Checked even when the IF has no ELSE: the list is then empty and must have no
                // summary. Each IF therefore adds two to the arm count.
                check_arm(branch->else_statements(), where, counts);
            }
            if (const auto* eval = dynamic_cast<const st::EvaluateStatement*>(stmt)) {
                for (const st::EvaluateSubject& subject : eval->subjects)
                    if (const auto* node = std::get_if<std::unique_ptr<st::CobolExpression>>(&subject)) {
                        check_condition(node->get(), where, counts);
                        ++counts.subjects;
                    }
                for (const st::WhenClause* when : eval->when_clauses()) check_arm(when->statements(), where, counts);
                // The default arm is held apart from the list above and may be null.
                if (const st::WhenClause* other = eval->default_when()) check_arm(other->statements(), where, counts);
            }
            if (const auto* perform = dynamic_cast<const st::PerformStatement*>(stmt))
                if (perform->until_condition) check_condition(perform->until_condition.get(), where, counts);
        }
    }
    // The corpus is full of IF statements; a walk that found none is broken.
    EXPECT_GT(counts.statements, 10000u);
    EXPECT_GT(counts.conditions, 1000u);
    // Arms have a minimum of their own because a loss of branches would not show in the statement
    // count.
    EXPECT_GT(counts.arms, 1000u);
}

}  // namespace
}  // namespace trellan::analysis::program_flow
