// Small fixed-format programs for the analysis tests, written from their
// WORKING-STORAGE entries and procedure lines, and parsed with a check that
// the parse was clean.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/program.h"
#include "parsers/parser.h"

namespace analysis_test {

// IDENTIFICATION with PROGRAM-ID `name`, then `head` as written (an
// ENVIRONMENT and a FILE SECTION, say, ending inside the DATA DIVISION), the
// WORKING-STORAGE entries (from column 8), and the PROCEDURE DIVISION: a
// line that starts with "P-" is a paragraph header (column 8), any other a
// statement (column 12).
inline std::string fixed_program(const std::string& name, const std::vector<std::string>& storage,
                                 const std::vector<std::string>& procedure, const std::string& head = "") {
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name + ".\n" + head;
    if (!storage.empty()) {
        if (head.empty()) s += "       DATA DIVISION.\n";
        s += "       WORKING-STORAGE SECTION.\n";
        for (const auto& line : storage) s += "       " + line + "\n";
    }
    s += "       PROCEDURE DIVISION.\n";
    for (const auto& line : procedure) s += (line.rfind("P-", 0) == 0 ? "       " : "           ") + line + "\n";
    return s;
}

// The tree of `text`, which must parse without an error.
inline std::unique_ptr<trellan::models::CobolProgram> parse_clean(const std::string& text,
                                                                  const std::string& filename = "TEST.cbl") {
    auto result = trellan::parsers::parse_cobol(text, filename);
    EXPECT_TRUE(result.errors.empty()) << result.errors_text() << "\n" << text;
    return std::move(result.ast);
}

}  // namespace analysis_test
