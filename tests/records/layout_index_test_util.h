// Helpers of the layout index tests: a program parsed from free-form text
// and its index, kept together (the index refers to the tree).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout_index.h"
#include "parsers/parser.h"

namespace layout_index_test {

using trellan::records::ProgramLayoutIndex;
using trellan::records::ResolvedField;

struct Indexed {
    trellan::parsers::ParseResult result;
    ProgramLayoutIndex index;
};

// `source`, a whole free-form program, parsed without errors and indexed.
inline std::unique_ptr<Indexed> index_program(const std::string& source) {
    trellan::parsers::ParserOptions options;
    options.filename = "t.cbl";
    options.free_form = true;
    auto out = std::make_unique<Indexed>();
    out->result = trellan::parsers::parse_cobol(source, options);
    EXPECT_TRUE(out->result.errors.empty()) << out->result.errors_text();
    if (out->result.ast) out->index = ProgramLayoutIndex::build(*out->result.ast);
    else ADD_FAILURE() << "no program tree";
    return out;
}

// A free-form program of the given DATA DIVISION sections (each with its
// header) after an optional ENVIRONMENT DIVISION.
inline std::string program(std::string_view data, std::string_view environment = "") {
    std::string s = "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\n";
    if (!environment.empty()) {
        s += "ENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\nFILE-CONTROL.\n";
        s += environment;
        s += '\n';
    }
    if (!data.empty()) {
        s += "DATA DIVISION.\n";
        s += data;
        s += '\n';
    }
    s += "PROCEDURE DIVISION.\n    STOP RUN.\n";
    return s;
}

// A program of WORKING-STORAGE entries alone.
inline std::string working_storage(std::string_view entries) {
    return program(std::string("WORKING-STORAGE SECTION.\n") + std::string(entries));
}

// The dotted path of a resolved field, or "<none>".
inline std::string path_of(const ResolvedField* f) { return f ? f->description().qualified_name() : "<none>"; }

// The keys of a map, sorted.
template <class Map>
std::vector<std::string> sorted_keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

inline std::vector<std::string> names_of(const std::vector<const trellan::models::CobolDataItem*>& records) {
    std::vector<std::string> out;
    for (const auto* r : records) out.push_back(r->name);
    return out;
}

}  // namespace layout_index_test
