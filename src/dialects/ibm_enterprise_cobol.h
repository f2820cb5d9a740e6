// The IBM Enterprise COBOL dialect: its vocabulary tables, the dialect
// object's queries over them, the parsers of EXEC block bodies into the
// dialect's EXEC nodes, the COMP-3 item factory and two advisory
// validators.
//
// The tables are class-level: each is built once, on first use, and never
// changed; they are read through the class without a dialect object
// (IBMEnterpriseCobol::CICS_COMMANDS()) or through any object. Every set
// member and mapping key is upper case; a caller upper-cases a name and
// then tests it exactly.
//
// No subcommand calls the EXEC parsers, the factory or the validators:
// they are library operations. The EXEC parsers are advisory: the CICS and
// IMS parsers split the body at blanks (a blank inside parentheses or a
// quoted value splits an option), and the SQL host-variable scan also finds
// names inside literals and comments. The parse road reads EXEC blocks
// with its own statement parsers instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/parse_options.h"
#include "dialects/exec_statements.h"
#include "dialects/ibm_data_item.h"
#include "dialects/ibm_data_type.h"
#include "dialects/text_tables.h"
#include "models/data_item.h"
#include "models/program.h"
#include "models/source_location.h"
#include "platform/json.h"

namespace trellan::dialects {

// One row of the Language Environment service descriptions.
struct LEServiceInfo {
    std::string category;                 // equals the service's category entry
    std::string description;
    std::vector<std::string> parameters;  // parameter names in order

    // {"category", "description", "parameters"}
    platform::Json to_dict() const;
};

class IBMEnterpriseCobol {
public:
    IBMEnterpriseCobol();

    // --- class-level tables -------------------------------------------------
    static const TextSet& IBM_RESERVED_WORDS();                          // 20 words
    static const TextSet& IBM_INTRINSIC_FUNCTIONS();                     // 82 names
    static const TextSet& CICS_COMMANDS();                               // 95 words
    static const TextSet& IBM_LE_CALLABLE_SERVICES();                    // 88 names
    static const OrderedTable<LEServiceInfo>& IBM_LE_SERVICE_INFO();     // 12 rows
    // Service name to its category, category after category; its keys are
    // exactly the callable services.
    static const OrderedTable<std::string>& IBM_LE_SERVICE_CATEGORIES();  // 88 entries
    static const TextSet& IMS_COMMANDS();                                // 15 calls

    // --- instance fields ---------------------------------------------------------
    models::DialectType dialect_type;
    // The nine feature names, in declaration order; a feature is supported
    // by being listed.
    std::vector<std::string> supported_features;
    bool supports(std::string_view feature) const;

    // --- validators ----------------------------------------------------------------
    // At most two messages, in rule order: the COMP-3 message (usage exactly
    // "COMP-3" without PICTURE clause, or with a PICTURE that is not made
    // of 9, S, V and P in either case, repetition factors aside), then the
    // level-77 message when the item is held by another data item.
    std::vector<std::string> validate_data_item(const models::CobolDataItem& data_item) const;

    // --- factory -----------------------------------------------------------------
    // A level-1 COMP-3 item whose PICTURE clause is kept without becoming a
    // child; nothing is validated.
    std::unique_ptr<IBMDataItem> create_comp3_data_item(std::string name, std::string picture,
                                                        models::SourceLocation location) const;

    // --- EXEC bodies (the text between the EXEC keywords and END-EXEC) ------------
    // The trimmed text classified by its first word; every ":name" (an ASCII
    // letter, then letters, digits and hyphens) anywhere in the text is a
    // host variable, each listed once at its first occurrence.
    std::unique_ptr<ExecSQLStatement> parse_exec_sql(std::string_view sql_text,
                                                     models::statements::Location location) const;
    // The first blank-separated word is the command; each further word is an
    // option: NAME(value) gives NAME with the value (every ")" at its end
    // removed), any other word an option with the empty value.
    std::unique_ptr<ExecCICSStatement> parse_exec_cics(std::string_view cics_text,
                                                       models::statements::Location location) const;
    std::unique_ptr<ExecIMSStatement> parse_exec_ims(std::string_view ims_text,
                                                     models::statements::Location location) const;

    // At most four messages: each missing IDENTIFICATION, DATA or PROCEDURE
    // division, then a DATA DIVISION without a WORKING-STORAGE section.
    std::vector<std::string> validate_program_structure(const models::CobolProgram& program) const;

    // --- queries -------------------------------------------------------------------
    // A fresh row each call: "return_type", "length" (CURRENT-DATE only),
    // "parameters", "description"; none outside the five described functions.
    std::optional<platform::Json> get_intrinsic_function_signature(std::string_view function_name) const;

    // The upper-cased text is a member of the table (no trimming).
    bool is_reserved_word(std::string_view word) const;
    bool is_intrinsic_function(std::string_view function_name) const;
    bool is_cics_command(std::string_view command) const;
    bool is_ims_command(std::string_view command) const;
    bool is_le_callable_service(std::string_view name) const;

    // The table's own row of the upper-cased name, or null.
    const LEServiceInfo* get_le_service_info(std::string_view name) const;

    // "name", "version", "platform", "features", and the sizes of the
    // reserved word, intrinsic function, CICS, IMS and callable service tables.
    platform::Json get_dialect_info() const;
};

}  // namespace trellan::dialects
