#include "preprocess/copy_stripper.h"

#include <algorithm>

#include "preprocess/copy_statement_lexer.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

std::string strip_unexpanded_copy_statements(std::string_view source, std::vector<std::string>* warnings) {
    TRELLAN_PROFILE_SCOPE("preprocess.strip_unexpanded_copy_statements");
    if (!scan::contains_icase(source, "COPY")) return std::string(source);

    CopyStatementLexer lexer{std::string(source), "<main>"};
    std::vector<CopyStatement> records = lexer.tokenize_copy_statements();
    const auto forward_lexer_warnings = [&] {
        if (!warnings) return;
        for (const std::string& w : lexer.warnings()) warnings->push_back(w);
    };
    if (records.empty()) {
        forward_lexer_warnings();
        return std::string(source);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const CopyStatement& a, const CopyStatement& b) { return a.start_byte < b.start_byte; });

    std::string out;
    out.reserve(source.size());
    std::size_t cursor = 0;
    for (const CopyStatement& rec : records) {
        if (rec.start_byte < cursor) continue;
        out.append(source.substr(cursor, rec.start_byte - cursor));
        scan::append_blanked(out, source.substr(rec.start_byte, rec.end_byte - rec.start_byte));
        cursor = rec.end_byte;
        if (warnings) {
            warnings->push_back("COPY " + rec.member_name +
                                " was not expanded; its content is omitted from the parsed program");
        }
    }
    out.append(source.substr(cursor));
    forward_lexer_warnings();
    return out;
}

}  // namespace trellan::preprocess
