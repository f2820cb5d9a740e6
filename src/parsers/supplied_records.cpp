/*
 * Adds to a parsed program the records that the DB2 precompiler and the CICS translator would have
 * inserted, so that references to them can find a declaration. The record texts are parsed as a
 * small program of their own, and the resulting items are moved into the real program's tree
 * without locations and marked as supplied. supply_translator_records drives this: it treats SQLCA
 * first, at its INCLUDE, and then the CICS records in the LINKAGE SECTION. A name the program
 * already declares is left alone.
 */
#include "parsers/supplied_records.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "models/data_item.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/section.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace trellan::parsers {

namespace {

using models::CobolDataItem;
using models::CobolSection;

// IBM's SQLCA (136 bytes), as the DB2 precompiler inserts it.
constexpr std::string_view kSqlca =
    "       01 SQLCA.\n"
    "          05 SQLCAID     PIC X(8).\n"
    "          05 SQLCABC     PIC S9(9) COMP.\n"
    "          05 SQLCODE     PIC S9(9) COMP.\n"
    "          05 SQLERRM.\n"
    "             49 SQLERRML PIC S9(4) COMP.\n"
    "             49 SQLERRMC PIC X(70).\n"
    "          05 SQLERRP     PIC X(8).\n"
    "          05 SQLERRD     OCCURS 6 TIMES PIC S9(9) COMP.\n"
    "          05 SQLWARN.\n"
    "             10 SQLWARN0 PIC X.\n"
    "             10 SQLWARN1 PIC X.\n"
    "             10 SQLWARN2 PIC X.\n"
    "             10 SQLWARN3 PIC X.\n"
    "             10 SQLWARN4 PIC X.\n"
    "             10 SQLWARN5 PIC X.\n"
    "             10 SQLWARN6 PIC X.\n"
    "             10 SQLWARN7 PIC X.\n"
    "          05 SQLEXT.\n"
    "             10 SQLWARN8 PIC X.\n"
    "             10 SQLWARN9 PIC X.\n"
    "             10 SQLWARNA PIC X.\n"
    "             10 SQLSTATE PIC X(5).\n";

// The EXEC interface block of the CICS translator.
constexpr std::string_view kDfheiblk =
    "       01 DFHEIBLK.\n"
    "          02 EIBTIME  PIC S9(7) COMP-3.\n"
    "          02 EIBDATE  PIC S9(7) COMP-3.\n"
    "          02 EIBTRNID PIC X(4).\n"
    "          02 EIBTASKN PIC S9(7) COMP-3.\n"
    "          02 EIBTRMID PIC X(4).\n"
    "          02 DFHEIGDI PIC S9(4) COMP.\n"
    "          02 EIBCPOSN PIC S9(4) COMP.\n"
    "          02 EIBCALEN PIC S9(4) COMP.\n"
    "          02 EIBAID   PIC X.\n"
    "          02 EIBFN    PIC X(2).\n"
    "          02 EIBRCODE PIC X(6).\n"
    "          02 EIBDS    PIC X(8).\n"
    "          02 EIBREQID PIC X(8).\n"
    "          02 EIBRSRCE PIC X(8).\n"
    "          02 EIBSYNC  PIC X.\n"
    "          02 EIBFREE  PIC X.\n"
    "          02 EIBRECV  PIC X.\n"
    "          02 EIBSEND  PIC X.\n"
    "          02 EIBATT   PIC X.\n"
    "          02 EIBEOC   PIC X.\n"
    "          02 EIBFMH   PIC X.\n"
    "          02 EIBCOMPL PIC X.\n"
    "          02 EIBSIG   PIC X.\n"
    "          02 EIBCONF  PIC X.\n"
    "          02 EIBERR   PIC X.\n"
    "          02 EIBERRCD PIC X(4).\n"
    "          02 EIBSYNRB PIC X.\n"
    "          02 EIBNODAT PIC X.\n"
    "          02 EIBRESP  PIC S9(8) COMP.\n"
    "          02 EIBRESP2 PIC S9(8) COMP.\n"
    "          02 EIBRLDBK PIC X.\n";

// Seven spaces put the level number in column 8, where area A of the fixed format starts, as in
// the two texts above.
constexpr std::string_view kDfhcommarea = "       01 DFHCOMMAREA PIC X.\n";

void unlocate(models::ASTNode& node) {
    node.location.reset();
    if (auto* item = dynamic_cast<CobolDataItem*>(&node)) item->supplied = true;
    for (const models::NodePtr& c : node.children()) unlocate(*c);
}

// The level-01 records of `entries` (fixed-format data description
// entries), parsed as the WORKING-STORAGE of a program of their own, each
// marked supplied and without a location.
std::vector<std::unique_ptr<CobolDataItem>> supplied_records(std::string_view entries) {
    // The entries are not a program by themselves, so these headers are needed before parse_cobol
    // can read them.
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. SUPPLIED.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n";
    text.append(entries);
    ParseResult parsed = parse_cobol(text, ParserOptions{});
    std::vector<std::unique_ptr<CobolDataItem>> out;
    // A failed parse, like a missing section below, gives an empty list, and the callers' loops
    // then insert nothing.
    if (!parsed.ast) return out;
    models::CobolDivision* data = parsed.ast->data_division();
    models::CobolProcedure* ws = data ? data->get_section_by_name("WORKING-STORAGE") : nullptr;
    auto* section = dynamic_cast<CobolSection*>(ws);
    if (!section) return out;
    // The list is a copy, since remove_child changes the section while the loop runs.
    const std::vector<CobolDataItem*> records = section->data_items();
    for (CobolDataItem* record : records) {
        // Ownership has to leave the temporary tree here, because parsed destroys whatever is
        // still in it on return.
        models::NodePtr owned = section->remove_child(record);
        if (!owned) continue;
        unlocate(*owned);
        // The cast needs no check: owned is the node of record, which is already known to be a
        // data item.
        out.emplace_back(static_cast<CobolDataItem*>(owned.release()));
    }
    return out;
}

// Names are stored in upper case because COBOL names ignore case; lookups must use upper case too.
std::unordered_set<std::string> declared_names(const models::CobolProgram& program) {
    std::unordered_set<std::string> names;
    for (const CobolDataItem* item : program.get_data_items()) names.insert(platform::upper(item->name));
    return names;
}

// The EXEC SQL INCLUDE SQLCA block of the DATA DIVISION, with its section.
std::pair<CobolSection*, const models::ASTNode*> sqlca_include(const models::CobolDivision& data) {
    for (const auto& [key, section] : data.section_map()) {
        for (const models::NodePtr& c : section->children()) {
            const auto* sql = dynamic_cast<const models::sql::ExecSQLStatement*>(c.get());
            if (!sql || sql->sql_type() != models::sql::SQLStatementType::INCLUDE) continue;
            const std::string_view text = platform::strip(sql->sql_text);
            // Skips the 7 letters of INCLUDE: "INCLUDE SQLCA" leaves " SQLCA", stripped to
            // "SQLCA". The min keeps substr from throwing on a shorter text.
            const std::string_view member = platform::strip(text.substr(std::min<std::size_t>(7, text.size())));
            if (platform::upper(member) == "SQLCA") return {section, c.get()};
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

void supply_translator_records(models::CobolProgram& program, bool names_commarea, std::vector<std::string>& notes) {
    models::CobolDivision* data = program.data_division();
    if (!data) return;
    // Filled on the first query and then reused, so a program that needs no lookup does not pay
    // for the walk. Records inserted later are not in it, which is harmless as each name is asked
    // for once.
    std::optional<std::unordered_set<std::string>> declared;
    auto is_declared = [&](std::string_view name) {
        if (!declared) declared = declared_names(program);
        return declared->count(std::string(name)) != 0;
    };

    // The section test comes first, so the names are not gathered when there is no INCLUDE. This
    // step does not depend on CICS.
    if (auto [section, include] = sqlca_include(*data); section && !is_declared("SQLCA")) {
        // The INCLUDE node stays in the section and serves as the position mark for the inserted
        // record.
        for (auto& record : supplied_records(kSqlca)) section->insert_data_item(std::move(record), include);
        std::string note = "EXEC SQL INCLUDE SQLCA";
        if (include->location) note += " at line " + std::to_string(include->location->line);
        note += ": no member SQLCA on the copybook path; IBM's SQLCA record (136 bytes) is supplied, as the DB2 "
                "precompiler does";
        notes.push_back(std::move(note));
    }

    if (!program.has_cics()) return;
    const bool eib = !is_declared("DFHEIBLK");
    // DFHCOMMAREA depends on the caller's flag as well, while the EXEC interface block goes into a
    // CICS program whenever it is undeclared.
    const bool commarea = names_commarea && !is_declared("DFHCOMMAREA");
    // Leaving here keeps an empty LINKAGE SECTION from being created when there is nothing to add.
    if (!eib && !commarea) return;
    auto* linkage = dynamic_cast<CobolSection*>(data->get_section_by_name("LINKAGE"));
    if (!linkage) {
        // A section made here has no line of its own either.
        auto made = std::make_unique<CobolSection>("LINKAGE", models::SourceLocation(1, 1));
        made->location.reset();
        linkage = data->add_section(std::move(made));
    }
    // Taken before the loop, so both records get the same position mark; it is null when the
    // section is empty.
    const models::ASTNode* first = linkage->children().empty() ? nullptr : linkage->children().front().get();
    std::string entries;
    if (eib) entries += kDfheiblk;
    if (commarea) entries += kDfhcommarea;
    // One parse serves both records, and the interface block comes first when both are wanted.
    // Unlike SQLCA, these add no note.
    for (auto& record : supplied_records(entries)) linkage->insert_data_item(std::move(record), first);
}

}  // namespace trellan::parsers
