// Small fixed-format programs for the analysis tests, written from their
// WORKING-STORAGE entries and procedure lines, and parsed with a check that
// the parse was clean; and the golden documents the tests compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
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

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Expects `doc` to equal the golden file at `path`. With TRELLAN_UPDATE_GOLDEN
// set in the environment, `doc` is written there first.
inline void expect_golden(const std::string& doc, const std::string& path) {
    if (std::getenv("TRELLAN_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << doc;
    EXPECT_EQ(doc, read_file(path)) << path;
}

}  // namespace analysis_test
