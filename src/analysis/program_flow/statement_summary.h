// Compact one-line summaries of statements ("MOVE WS-A TO WS-B", "IF X = 1",
// "PERFORM 2000-READ THRU 2000-EXIT") and of branch arms (the summary of an
// arm's first statement), for the labels of decision arms in the flow
// reports and flowcharts.
//
// Fields are inserted exactly as stored. A statement whose fields are empty
// gets a shorter text or the generic form (its statement type and
// operands), never an error. Most summaries are cut to _MAX_SUMMARY_LEN
// characters (code points); EXIT, STOP, GOBACK and the bare IF, EVALUATE,
// PERFORM and GO TO forms are not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/statements/base.h"

namespace trellan::analysis::program_flow {

using models::statements::CobolStatement;
using models::statements::StatementList;

// The longest summary that _truncate lets through unchanged.
inline constexpr std::size_t _MAX_SUMMARY_LEN = 48;

// The text itself when it has at most _MAX_SUMMARY_LEN code points;
// otherwise its first _MAX_SUMMARY_LEN - 3 code points without trailing
// white space, followed by "...".
std::string _truncate(std::string_view text);

// The entries with ", " between neighbours; empty entries keep their place.
std::string _join(const std::vector<std::string>& items);

std::string summarize_statement(const CobolStatement& stmt);

// The summary of an EXEC CICS or EXEC IMS / DLI block ("EXEC CICS RETURN"),
// shortened as statements are; none for any other node.
std::optional<std::string> summarize_exec_block(const models::ASTNode& node);

// The summary of an arm's first statement or EXEC block, in body order;
// none for an arm without either.
std::optional<std::string> summarize_arm(const models::NodeList& body);

// The summary of the first statement; none for an empty arm.
std::optional<std::string> summarize_arm(const StatementList& statements);
std::optional<std::string> summarize_arm(const std::optional<StatementList>& statements);

}  // namespace trellan::analysis::program_flow
