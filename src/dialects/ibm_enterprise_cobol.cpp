/*
 * Answers questions about the dialect's vocabulary, turns the text of EXEC blocks into nodes,
 * builds COMP-3 items and gives advice on items and programs. The word tables are function-local
 * statics shared by all dialect objects; the vocabulary queries upper-case their argument and look
 * it up there. The EXEC parsers and the validators do not consult these tables: text passes
 * through a word splitter or a colon scan into a new node that the caller owns, and findings come
 * back as a list of messages. An object holds just its dialect type and feature list, and no
 * method depends on an earlier call.
 */
#include "dialects/ibm_enterprise_cobol.h"

#include <utility>

#include "models/division.h"
#include "models/picture_clause.h"
#include "platform/text.h"

namespace trellan::dialects {

namespace {

// Repetition factors "(digits)" aside, every symbol is 9, S, V or P, in
// either case (the PICTURE analysis reads lower-case symbols as upper-case).
bool is_numeric_picture(std::string_view pattern) {
    // Example: in "S9(7)V99" the symbols at 0 and 1 pass one by one, the group at 2 to 4 is
    // skipped as a whole, and the scan goes on with V at 5.
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '(') {
            // The scan for digits starts after the parenthesis, so j ends on the first character
            // that is not a digit, or at the end of the pattern.
            std::size_t j = i + 1;
            while (j < pattern.size() && platform::ascii_digit(pattern[j])) ++j;
            // Rejects, in this order, a group without digits such as "9()", one that the pattern's
            // end cuts off such as "9(5", and one with other content such as "9(5X)". The length
            // test must come before pattern[j] is read.
            if (j == i + 1 || j >= pattern.size() || pattern[j] != ')') return false;
            i = j + 1;
            continue;
        }
        // The continue inside the switch belongs to the while loop, so an accepted symbol goes
        // straight to the next character. Editing symbols, X and A fall to the default and end the
        // check.
        switch (platform::ascii_upper(c)) {
            case '9':
            case 'S':
            case 'V':
            case 'P':
                ++i;
                continue;
            default:
                return false;
        }
    }
    return true;
}

// Characters allowed after the first letter of a host variable. The hyphen is included because
// COBOL names contain it; an underscore, a period or a colon ends the name.
bool host_variable_char(char c) { return platform::ascii_alnum(c) || c == '-'; }

// Splits the trimmed body into words: the first becomes the command, each
// further word an option.
template <class Node>
std::unique_ptr<Node> parse_command_block(std::string_view text, models::statements::Location location) {
    auto node = std::make_unique<Node>(std::move(location));
    // The words are views into the caller's text, so they are used only while this call runs.
    const std::vector<std::string_view> words = platform::split_ws(platform::strip(text));
    // A blank body still gives a node, with its location set but no command or option added. The
    // test also guards words.front(), which needs a non-empty list.
    if (words.empty()) return node;
    // The first word is passed whole, without a split at a parenthesis; only the words after it
    // are taken apart into name and value.
    node->set_command(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // The first parenthesis separates name from value, so "LENGTH(80)" gives LENGTH with 80. A
        // word that begins with a parenthesis has open at 0 and therefore gives an option with an
        // empty name.
        const std::size_t open = word.find('(');
        if (open == std::string_view::npos) {
            node->add_option(word);
            continue;
        }
        // When the word ends right at the parenthesis, open + 1 equals its length, which substr
        // accepts, and the value is empty.
        std::string_view value = word.substr(open + 1);
        while (!value.empty() && value.back() == ')') value.remove_suffix(1);
        node->add_option(word.substr(0, open), std::string(value));
    }
    return node;
}

}  // namespace

platform::Json LEServiceInfo::to_dict() const {
    platform::Json d = platform::Json::object();
    d["category"] = category;
    d["description"] = description;
    d["parameters"] = parameters;
    return d;
}

// --- tables ------------------------------------------------------------------------

const TextSet& IBMEnterpriseCobol::IBM_RESERVED_WORDS() {
    // A local static is initialised once even when several threads make the first call together,
    // and the returned reference stays valid until the program ends. As a set it drops repeated
    // words, so its size counts distinct ones.
    static const TextSet table = {
        "COMP-3", "COMP-4", "COMP-5", "PACKED-DECIMAL", "BINARY", "POINTER", "PROCEDURE-POINTER",
        "FUNCTION-POINTER", "OBJECT", "REFERENCE", "EXEC", "SQL", "CICS", "END-EXEC", "SQLCA", "SQLDA",
        "DFHCOMMAREA", "DFHEIBLK", "CBL", "PROCESS",
    };
    return table;
}

// The intrinsic functions of IBM Enterprise COBOL 6.4, no more: functions
// of other compilers (TRIML, TRIMR and the like) are not IBM functions.
const TextSet& IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS() {
    static const TextSet table = {
        "ABS", "ACOS", "ANNUITY", "ASIN", "ATAN", "BIT-OF", "BIT-TO-CHAR", "BYTE-LENGTH", "CHAR",
        "COMBINED-DATETIME", "CONTENT-OF", "COS", "CURRENT-DATE", "DATE-OF-INTEGER", "DATE-TO-YYYYMMDD",
        "DAY-OF-INTEGER", "DAY-TO-YYYYDDD", "DISPLAY-OF", "E", "EXP", "EXP10", "FACTORIAL",
        "FORMATTED-CURRENT-DATE", "FORMATTED-DATE", "FORMATTED-DATETIME", "FORMATTED-TIME", "HEX-OF",
        "HEX-TO-CHAR", "INTEGER", "INTEGER-OF-DATE", "INTEGER-OF-DAY", "INTEGER-OF-FORMATTED-DATE",
        "INTEGER-PART", "LENGTH", "LOG", "LOG10", "LOWER-CASE", "MAX", "MEAN", "MEDIAN", "MIDRANGE", "MIN",
        "MOD", "NATIONAL-OF", "NUMVAL", "NUMVAL-C", "NUMVAL-F", "ORD", "ORD-MAX", "ORD-MIN", "PI",
        "PRESENT-VALUE", "RANDOM", "RANGE", "REM", "REVERSE", "SECONDS-FROM-FORMATTED-TIME",
        "SECONDS-PAST-MIDNIGHT", "SIGN", "SIN", "SQRT", "STANDARD-DEVIATION", "SUM", "TAN",
        "TEST-DATE-YYYYMMDD", "TEST-DAY-YYYYDDD", "TEST-FORMATTED-DATETIME", "TEST-NUMVAL", "TEST-NUMVAL-C",
        "TEST-NUMVAL-F", "TRIM", "ULENGTH", "UPOS", "UPPER-CASE", "USUBSTR", "USUPPLEMENTARY", "UUID4",
        "UVALID", "UWIDTH", "VARIANCE", "WHEN-COMPILED", "YEAR-TO-YYYY",
    };
    return table;
}

// The commands COBOL programs issue, by their first word (READQ TS and
// READQ TD are READQ; PUT, GET, MOVE, DELETE CONTAINER and STARTBROWSE,
// GETNEXT, ENDBROWSE CONTAINER the channel family), with the system
// programming commands programs also issue (INQUIRE, SET, PERFORM, ...).
const TextSet& IBMEnterpriseCobol::CICS_COMMANDS() {
    // Entries are single words, so is_cics_command must be given the first word alone: "READQ" is
    // found, "READQ TS" is not.
    static const TextSet table = {
        "RECEIVE", "SEND", "RETURN", "XCTL", "LINK", "LOAD", "RELEASE", "GETMAIN", "FREEMAIN", "READ", "WRITE",
        "REWRITE", "DELETE", "UNLOCK", "STARTBR", "READNEXT", "READPREV", "RESETBR", "ENDBR", "PUSH", "POP",
        "PUT", "GET", "PURGE", "RETRIEVE", "START", "CANCEL", "SUSPEND", "RESUME", "DELAY", "ASKTIME",
        "FORMATTIME", "CONVERTTIME", "ENTER", "HANDLE", "IGNORE", "NOHANDLE", "ABEND", "ADDRESS", "ASSIGN",
        "SYNCPOINT", "READQ", "WRITEQ", "DELETEQ", "INQUIRE", "SET", "ENQ", "DEQ", "WAIT", "POST", "ISSUE",
        "ALLOCATE", "CONNECT", "CONVERSE", "EXTRACT", "FREE", "BIF", "DUMP", "SIGNON", "SIGNOFF", "VERIFY",
        "CHANGE", "QUERY", "DOCUMENT", "WEB", "INVOKE", "TRANSFORM", "MOVE", "STARTBROWSE", "GETNEXT",
        "ENDBROWSE", "BUILD", "SPOOLOPEN", "SPOOLREAD", "SPOOLWRITE", "SPOOLCLOSE", "MONITOR", "DEFINE",
        "UPDATE", "REWIND", "CHECK", "RUN", "ACQUIRE", "ROUTE", "SIGNAL", "FORCE", "WAITCICS", "SOAPFAULT",
        "WSACONTEXT", "WSAEPR", "PERFORM", "DISCARD", "CREATE", "TRACE", "JOURNAL",
    };
    return table;
}

// The callable services COBOL programs commonly call: condition handling,
// storage, date and time, messages, national language and run-time queries.
const TextSet& IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES() {
    static const TextSet table = {
        "CEEDATM", "CEEDATE", "CEETIME", "CEEGMT", "CEELOCT", "CEESECS", "CEEFMTDT", "CEEDTTM", "CEEDYWK",
        "CEEGMTO", "CEEGMTCO", "CEEFMTVF", "CEEDAYS", "CEEISEC", "CEESECI", "CEESCEN", "CEEQCEN", "CEEUTC",
        "CEECBLDY", "CEEFMDA", "CEEFMDT", "CEEFMTM", "CEEGTST", "CEEFRMST", "CEECREH", "CEEDSHP", "CEECRHP",
        "CEEGSS", "CEESST", "CEEFRST", "CEECZST", "CEEZLNG", "CEEGLS", "CEESG", "CEESQ", "CEEHDLR",
        "CEETREC", "CEEHOOK", "CEEMRCR", "CEENDUC", "CEERADR", "CEESGL", "CEEDUMP", "CEEABND", "CEE3ABD",
        "CEE3AB2", "CEEHDLU", "CEE3CIB", "CEE3GRN", "CEE3GRO", "CEE3SPM", "CEE3SRP", "CEEMRCE", "CEENCOD",
        "CEEDCOD", "CEEITOK", "CEEGQDT", "CEE3DMP", "CEENVST", "CEEENV", "CEEGPID", "CEEGPIL", "CEEGMEM",
        "CEE3CTY", "CEE3LNG", "CEE3MCS", "CEE3MDS", "CEE3MTS", "CEETERM", "CEEBINIT", "CEEPCMD", "CEEMSG",
        "CEEGLOB", "CEEMOUT", "CEEMGET", "CEECMI", "CEE3INF", "CEE3PRM", "CEE3PR2", "CEE3USR", "CEETEST",
        "CEEGTJS", "CEERAN0", "CEE3DLY", "CEEDLYM", "CEE3GRC", "CEE3SRC", "CEETDLI",
    };
    return table;
}

const OrderedTable<LEServiceInfo>& IBMEnterpriseCobol::IBM_LE_SERVICE_INFO() {
    // Describes only some of the callable services. Each category is repeated from
    // IBM_LE_SERVICE_CATEGORIES, so a change to one table has to be made in the other as well.
    static const OrderedTable<LEServiceInfo> table = {
        {"CEEDATM",
         {"datetime", "Convert Lilian date to character date and time",
          {"seconds", "picture-string", "output-string", "fc"}}},
        {"CEEGMT", {"datetime", "Get current Greenwich Mean Time", {"seconds", "fc"}}},
        {"CEELOCT", {"datetime", "Get current local time", {"seconds", "gregorian-date", "fc"}}},
        {"CEESECS",
         {"datetime", "Convert date/time to Lilian seconds", {"input-string", "picture-string", "seconds", "fc"}}},
        {"CEEFMTDT", {"datetime", "Format date/time", {"seconds", "picture-string", "output-string", "fc"}}},
        {"CEEDYWK", {"datetime", "Calculate day of week from Lilian date", {"lilian-date", "day-of-week", "fc"}}},
        {"CEEGTST", {"storage", "Get heap storage", {"heap-id", "size", "pointer", "fc"}}},
        {"CEEFRMST", {"storage", "Free heap storage", {"pointer", "fc"}}},
        {"CEEHDLR", {"condition", "Register a condition handler", {"handler-routine", "token", "fc"}}},
        {"CEETREC", {"condition", "Remove a condition handler", {"token", "fc"}}},
        {"CEETERM", {"runtime", "Terminate the run unit", {"termination-code"}}},
        {"CEETDLI",
         {"ims", "IMS DL/I call through Language Environment", {"func-code", "pcb", "io-area", "ssa..."}}},
    };
    return table;
}

// CEECZST changes the size of heap storage: a storage service.
const OrderedTable<std::string>& IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES() {
    // A new service needs an entry here and in IBM_LE_CALLABLE_SERVICES, since nothing derives one
    // from the other. Keys must not repeat: the index keeps the first position of a key, while a
    // second entry would still be listed and counted.
    static const OrderedTable<std::string> table = {
        {"CEEDATM", "datetime"}, {"CEEDATE", "datetime"}, {"CEETIME", "datetime"}, {"CEEGMT", "datetime"},
        {"CEELOCT", "datetime"}, {"CEESECS", "datetime"}, {"CEEFMTDT", "datetime"}, {"CEEDTTM", "datetime"},
        {"CEEDYWK", "datetime"}, {"CEEGMTO", "datetime"}, {"CEEGMTCO", "datetime"},
        {"CEEFMTVF", "datetime"}, {"CEEDAYS", "datetime"}, {"CEEISEC", "datetime"}, {"CEESECI", "datetime"},
        {"CEESCEN", "datetime"}, {"CEEQCEN", "datetime"}, {"CEEUTC", "datetime"}, {"CEECBLDY", "datetime"},
        {"CEEFMDA", "datetime"}, {"CEEFMDT", "datetime"}, {"CEEFMTM", "datetime"}, {"CEEGTST", "storage"},
        {"CEEFRMST", "storage"}, {"CEECREH", "storage"}, {"CEEDSHP", "storage"}, {"CEECRHP", "storage"},
        {"CEEGSS", "storage"}, {"CEESST", "storage"}, {"CEEFRST", "storage"}, {"CEECZST", "storage"},
        {"CEEZLNG", "string"}, {"CEEGLS", "string"}, {"CEESG", "string"}, {"CEESQ", "string"},
        {"CEEHDLR", "condition"}, {"CEETREC", "condition"}, {"CEEHOOK", "condition"},
        {"CEEMRCR", "condition"}, {"CEENDUC", "condition"}, {"CEERADR", "condition"},
        {"CEESGL", "condition"}, {"CEEDUMP", "condition"}, {"CEEABND", "condition"},
        {"CEE3ABD", "condition"}, {"CEE3AB2", "condition"}, {"CEEHDLU", "condition"},
        {"CEE3CIB", "condition"}, {"CEE3GRN", "condition"}, {"CEE3GRO", "condition"},
        {"CEE3SPM", "condition"}, {"CEE3SRP", "condition"}, {"CEEMRCE", "condition"},
        {"CEENCOD", "condition"}, {"CEEDCOD", "condition"}, {"CEEITOK", "condition"},
        {"CEEGQDT", "condition"}, {"CEE3DMP", "condition"}, {"CEENVST", "environment"},
        {"CEEENV", "environment"}, {"CEEGPID", "environment"}, {"CEEGPIL", "environment"},
        {"CEEGMEM", "environment"}, {"CEE3CTY", "environment"}, {"CEE3LNG", "environment"},
        {"CEE3MCS", "environment"}, {"CEE3MDS", "environment"}, {"CEE3MTS", "environment"},
        {"CEETERM", "runtime"}, {"CEEBINIT", "runtime"}, {"CEEPCMD", "runtime"}, {"CEEMSG", "runtime"},
        {"CEEGLOB", "runtime"}, {"CEEMOUT", "runtime"}, {"CEEMGET", "runtime"}, {"CEECMI", "runtime"},
        {"CEE3INF", "runtime"}, {"CEE3PRM", "runtime"}, {"CEE3PR2", "runtime"}, {"CEE3USR", "runtime"},
        {"CEETEST", "runtime"}, {"CEEGTJS", "runtime"}, {"CEERAN0", "runtime"}, {"CEE3DLY", "runtime"},
        {"CEEDLYM", "runtime"}, {"CEE3GRC", "runtime"}, {"CEE3SRC", "runtime"}, {"CEETDLI", "ims"},
    };
    return table;
}

const TextSet& IBMEnterpriseCobol::IMS_COMMANDS() {
    // Read by is_ims_command and counted by get_dialect_info. parse_exec_ims does not check its
    // command against this set.
    static const TextSet table = {
        "GU", "GN", "GNP", "ISRT", "REPL", "DLET", "CHKP", "ROLLB", "TERM", "ENQUEUE", "DEQUEUE", "PURG",
        "XRST", "XDLT", "XRPL",
    };
    return table;
}

// --- the dialect object --------------------------------------------------------------

IBMEnterpriseCobol::IBMEnterpriseCobol()
    : dialect_type(models::DialectType::IBM_ENTERPRISE),
      supported_features{"comp_3_packed_decimal", "exec_sql", "exec_cics", "exec_ims", "ibm_intrinsic_functions",
                         "le_callable_services", "pointer_data_types", "object_oriented_cobol",
                         "zos_file_handling"} {}

// Compares exactly, case included, unlike the vocabulary queries. It reads the object's public
// list at each call, so a feature added to or removed from supported_features changes the answer
// at once.
bool IBMEnterpriseCobol::supports(std::string_view feature) const {
    for (const std::string& f : supported_features)
        if (f == feature) return true;
    return false;
}

std::vector<std::string> IBMEnterpriseCobol::validate_data_item(const models::CobolDataItem& data_item) const {
    std::vector<std::string> messages;
    // Only this exact spelling starts the PICTURE check; an item with another usage text skips it
    // and goes on to the level test.
    if (data_item.usage == "COMP-3") {
        // The null test has to come first, because the other branch reads the pattern through the
        // pointer. The two messages exclude each other.
        if (data_item.picture_clause == nullptr)
            messages.emplace_back("COMP-3 items should have PICTURE clause");
        else if (!is_numeric_picture(data_item.picture_clause->pattern))
            messages.emplace_back("COMP-3 items should have numeric PICTURE");
    }
    // A level-77 entry stands on its own in its section; held by a group
    // item it is misplaced. Its section is no such holder.
    if (data_item.level == 77 && dynamic_cast<const models::CobolDataItem*>(data_item.parent()) != nullptr)
        messages.emplace_back("Level 77 items must be independent");
    return messages;
}

std::unique_ptr<IBMDataItem> IBMEnterpriseCobol::create_comp3_data_item(std::string name, std::string picture,
                                                                        models::SourceLocation location) const {
    // The item starts at level 1. The location is needed again for the PICTURE clause below, so it
    // is passed here without a move.
    auto item = std::make_unique<IBMDataItem>(std::move(name), 1, location);
    // The picture text goes in as given; is_numeric_picture is not asked, so even a non-numeric
    // picture yields an item.
    item->keep_picture_clause(std::make_unique<models::PictureClause>(std::move(picture), location));
    item->set_ibm_usage(IBMDataType::COMP_3);
    return item;
}

std::unique_ptr<ExecSQLStatement> IBMEnterpriseCobol::parse_exec_sql(std::string_view sql_text,
                                                                      models::statements::Location location) const {
    auto node = std::make_unique<ExecSQLStatement>(std::move(location));
    // The node receives the full text before the scan; the scan below only adds host variables and
    // leaves the text alone.
    node->set_sql_text(sql_text);
    const std::size_t n = sql_text.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t colon = sql_text.find(':', i);
        // Stops when no colon is left or when the colon is the last character, which also keeps
        // the read of colon + 1 below inside the text.
        if (colon == std::string_view::npos || colon + 1 >= n) break;
        // A colon without a letter after it, as in "12:30", starts no name. The scan resumes one
        // character later, so in "::A" the second colon is still examined and gives A.
        if (!platform::ascii_alpha(sql_text[colon + 1])) {
            i = colon + 1;
            continue;
        }
        // The character at colon + 1 is already known to be a letter, so the search for the end
        // begins one further. For ":WS-ID," with the colon at 0, end runs from 2 to the comma at
        // 6, and the name is the 5 characters from 1, "WS-ID".
        std::size_t end = colon + 2;
        while (end < n && host_variable_char(sql_text[end])) ++end;
        node->add_host_variable(sql_text.substr(colon + 1, end - colon - 1));
        // Resuming at end, not behind it, keeps a colon that directly follows a name: ":AMT:IND"
        // gives AMT and then IND.
        i = end;
    }
    return node;
}

std::unique_ptr<ExecCICSStatement> IBMEnterpriseCobol::parse_exec_cics(std::string_view cics_text,
                                                                        models::statements::Location location) const {
    // Shares its splitting rules with parse_exec_ims through the template, so a change there
    // affects both kinds of block. The node type must offer set_command and add_option with and
    // without a value.
    return parse_command_block<ExecCICSStatement>(cics_text, std::move(location));
}

std::unique_ptr<ExecIMSStatement> IBMEnterpriseCobol::parse_exec_ims(std::string_view ims_text,
                                                                      models::statements::Location location) const {
    return parse_command_block<ExecIMSStatement>(ims_text, std::move(location));
}

std::vector<std::string> IBMEnterpriseCobol::validate_program_structure(const models::CobolProgram& program) const {
    std::vector<std::string> messages;
    // The order of this list is the order of the messages. The ENVIRONMENT division is not in it,
    // so its absence is not reported.
    for (const char* division : {"IDENTIFICATION", "DATA", "PROCEDURE"})
        if (!program.has_division(division)) messages.push_back(std::string("Missing required ") + division + " DIVISION");
    // The section is looked for only when the division exists, so a program without a DATA
    // DIVISION gets the message about the division and no second one about WORKING-STORAGE.
    if (const models::CobolDivision* data = program.get_division("DATA"))
        if (!data->has_section("WORKING-STORAGE"))
            messages.emplace_back("Consider adding WORKING-STORAGE SECTION for local variables");
    return messages;
}

std::optional<platform::Json> IBMEnterpriseCobol::get_intrinsic_function_signature(
    std::string_view function_name) const {
    using platform::Json;
    // The upper-cased copy lets the comparisons below accept any case; blanks around the name are
    // not removed and prevent a match.
    const std::string name = platform::upper(function_name);
    // Builds the row shape shared by the functions without a fixed length. The parameters arrive
    // by value and are moved into the row, so each call returns an independent object.
    auto row = [](const char* return_type, Json parameters, const char* description) {
        Json r = Json::object();
        r["return_type"] = return_type;
        r["parameters"] = std::move(parameters);
        r["description"] = description;
        return r;
    };
    // Written out apart from the row helper because it alone carries "length": the function
    // returns a fixed 21 characters. Its empty array states that it takes no arguments.
    if (name == "CURRENT-DATE") {
        Json r = Json::object();
        r["return_type"] = "alphanumeric";
        r["length"] = 21;
        r["parameters"] = Json::array();
        r["description"] = "Returns current date and time";
        return r;
    }
    if (name == "LENGTH") return row("numeric", Json::array({"string"}), "Returns length of string argument");
    if (name == "NUMVAL") return row("numeric", Json::array({"alphanumeric"}), "Convert alphanumeric to numeric");
    if (name == "UPPER-CASE") return row("alphanumeric", Json::array({"alphanumeric"}), "Convert to uppercase");
    if (name == "LOWER-CASE") return row("alphanumeric", Json::array({"alphanumeric"}), "Convert to lowercase");
    // No value means that no signature is described here, not that the name is unknown: TRIM ends
    // up here although is_intrinsic_function accepts it. Use that query to test whether a function
    // exists.
    return std::nullopt;
}

bool IBMEnterpriseCobol::is_reserved_word(std::string_view word) const {
    // The view is used up within this one expression, so it needs no text that outlives the
    // statement. The set's transparent hash accepts the view without building another string.
    return IBM_RESERVED_WORDS().contains(std::string_view(platform::upper(word)));
}

bool IBMEnterpriseCobol::is_intrinsic_function(std::string_view function_name) const {
    return IBM_INTRINSIC_FUNCTIONS().contains(std::string_view(platform::upper(function_name)));
}

bool IBMEnterpriseCobol::is_cics_command(std::string_view command) const {
    return CICS_COMMANDS().contains(std::string_view(platform::upper(command)));
}

bool IBMEnterpriseCobol::is_ims_command(std::string_view command) const {
    return IMS_COMMANDS().contains(std::string_view(platform::upper(command)));
}

// Accepts services that have no description row as well, so a true answer does not promise a
// result from get_le_service_info.
bool IBMEnterpriseCobol::is_le_callable_service(std::string_view name) const {
    return IBM_LE_CALLABLE_SERVICES().contains(std::string_view(platform::upper(name)));
}

// The pointer leads into the static table: it stays valid for the rest of the program, and the
// caller must not delete it. Null is also the answer for a callable service without a row, such as
// CEEDATE.
const LEServiceInfo* IBMEnterpriseCobol::get_le_service_info(std::string_view name) const {
    return IBM_LE_SERVICE_INFO().find(platform::upper(name));
}

platform::Json IBMEnterpriseCobol::get_dialect_info() const {
    platform::Json d = platform::Json::object();
    d["name"] = "IBM Enterprise COBOL";
    d["version"] = "6.4";
    d["platform"] = "z/OS";
    // Taken from this object's list, so it reflects changes made to that list, while the counts
    // below come from the shared tables.
    d["features"] = supported_features;
    // The sizes are read from the tables at each call, so they follow any edit of the word lists.
    // The first call also builds those of the five tables that have not been used yet.
    d["reserved_words"] = IBM_RESERVED_WORDS().size();
    d["intrinsic_functions"] = IBM_INTRINSIC_FUNCTIONS().size();
    d["cics_commands"] = CICS_COMMANDS().size();
    d["ims_commands"] = IMS_COMMANDS().size();
    d["le_callable_services"] = IBM_LE_CALLABLE_SERVICES().size();
    return d;
}

}  // namespace trellan::dialects
