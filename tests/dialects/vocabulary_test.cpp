// The dialect's usage enumeration, its vocabulary tables and the dialect
// object's queries over them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dialects/ibm_enterprise_cobol.h"

namespace trellan::dialects {
namespace {

using Strings = std::vector<std::string>;
using platform::Json;

// Keys come out in the iteration order of the object, so comparing the result with a list checks
// order as well as presence. The signature test expects return_type before length, which is not
// alphabetical, so the Json type has to keep insertion order.
Strings keys_of(const Json& d) {
    Strings out;
    for (auto it = d.begin(); it != d.end(); ++it) out.push_back(it.key());
    return out;
}

// --- usage enumeration ----------------------------------------------------------

TEST(IBMDataTypeTest, MembersAndValueTextsInOrder) {
    // The first text of a pair is the enumerator's name and the second its COBOL spelling. They
    // differ where the spelling has a hyphen or a space, as in OBJECT_REFERENCE against "OBJECT
    // REFERENCE".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"COMP", "COMP"},
        {"COMP_1", "COMP-1"},
        {"COMP_2", "COMP-2"},
        {"COMP_3", "COMP-3"},
        {"COMP_4", "COMP-4"},
        {"COMP_5", "COMP-5"},
        {"DISPLAY", "DISPLAY"},
        {"POINTER", "POINTER"},
        {"PROCEDURE_POINTER", "PROCEDURE-POINTER"},
        {"FUNCTION_POINTER", "FUNCTION-POINTER"},
        {"OBJECT_REFERENCE", "OBJECT REFERENCE"},
    };
    // This has to be an ASSERT: the loop indexes both lists with one counter, and a shorter
    // enumeration would otherwise be read past its end.
    ASSERT_EQ(kAllIBMDataTypes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ibm_data_type_name(kAllIBMDataTypes[i]), expected[i].first);
        EXPECT_EQ(ibm_data_type_value(kAllIBMDataTypes[i]), expected[i].second);
        // The value text leads back to the same enumerator, so no two members may share a value.
        EXPECT_EQ(ibm_data_type_from_value(expected[i].second), kAllIBMDataTypes[i]);
    }
    // The reverse lookup takes value texts alone and in exact case. An enumerator name with an
    // underscore, or a lower-case spelling, yields nullopt instead of a near match.
    EXPECT_EQ(ibm_data_type_from_value("OBJECT_REFERENCE"), std::nullopt);
    EXPECT_EQ(ibm_data_type_from_value("comp-3"), std::nullopt);
}

// --- tables -----------------------------------------------------------------------

TEST(DialectTablesTest, Sizes) {
    EXPECT_EQ(IBMEnterpriseCobol::IBM_RESERVED_WORDS().size(), 20u);
    EXPECT_EQ(IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS().size(), 82u);
    EXPECT_EQ(IBMEnterpriseCobol::CICS_COMMANDS().size(), 95u);
    EXPECT_EQ(IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().size(), 88u);
    EXPECT_EQ(IBMEnterpriseCobol::IBM_LE_SERVICE_INFO().size(), 12u);
    EXPECT_EQ(IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES().size(), 88u);
    EXPECT_EQ(IBMEnterpriseCobol::IMS_COMMANDS().size(), 15u);
}

// Only the ASCII letters a to z make this false. Digits, hyphens and an empty text pass, so
// "COMP-3" counts as upper case.
bool all_upper(const std::string& s) {
    for (char c : s)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

// The dialect object's queries upper-case their text and then look for an exact match, so an entry
// holding a lower-case letter could not be found through them.
TEST(DialectTablesTest, EveryMemberAndKeyIsUpperCase) {
    // The accessors return references, so taking addresses lets one loop walk the five sets
    // without copying them.
    for (const TextSet* set : {&IBMEnterpriseCobol::IBM_RESERVED_WORDS(), &IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS(),
                               &IBMEnterpriseCobol::CICS_COMMANDS(), &IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES(),
                               &IBMEnterpriseCobol::IMS_COMMANDS()})
        for (const std::string& w : *set) EXPECT_TRUE(all_upper(w)) << w;
    for (const auto& [k, v] : IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES()) EXPECT_TRUE(all_upper(k)) << k;
    for (const auto& [k, v] : IBMEnterpriseCobol::IBM_LE_SERVICE_INFO()) EXPECT_TRUE(all_upper(k)) << k;
}

// The match is checked in both directions: each category key must be a service, and each service
// must have a category. A service added to one table alone fails here by name, even if the sizes
// were adjusted.
TEST(DialectTablesTest, CategoryKeysAreExactlyTheCallableServices) {
    const auto& services = IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES();
    const auto& categories = IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES();
    // The set drops repeats, so its size falls below that of the table if a key occurs twice.
    std::set<std::string> keys;
    for (const auto& [k, v] : categories) {
        EXPECT_TRUE(services.contains(k)) << k;
        keys.insert(k);
    }
    EXPECT_EQ(keys.size(), categories.size());  // no key twice
    for (const std::string& s : services) EXPECT_TRUE(categories.contains(s)) << s;
}

// The category of a service is stored twice, in the info row and in the category map. This keeps
// the two copies equal for the services that have a row, so moving a service to another category
// means editing both places.
TEST(DialectTablesTest, EveryInfoRowIsAServiceOfItsMappedCategory) {
    const auto& categories = IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES();
    for (const auto& [name, row] : IBMEnterpriseCobol::IBM_LE_SERVICE_INFO()) {
        EXPECT_TRUE(IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(name)) << name;
        const std::string* category = categories.find(name);
        // The pointer is dereferenced on the next line, so a missing key must end the test here.
        ASSERT_NE(category, nullptr) << name;
        EXPECT_EQ(row.category, *category) << name;
    }
}

// Neighbouring entries with the same category are folded into one run, and the order and length of
// the runs are compared. A service put among those of another category splits a run, and its
// category then shows up twice in the order. The expected lengths 22, 9, 4, 23, 10, 19 and 1 add
// up to the 88 entries of the table.
TEST(DialectTablesTest, CategoriesComeCategoryAfterCategory) {
    Strings order;
    std::vector<std::size_t> counts;
    for (const auto& [k, v] : IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES()) {
        // The empty test must come first, because back() on an empty vector is undefined. The
        // first entry thus opens the first run.
        if (order.empty() || order.back() != v) {
            order.push_back(v);
            counts.push_back(0);
        }
        // The two lists grow together, so the last counter belongs to the last category in order.
        ++counts.back();
    }
    EXPECT_EQ(order, (Strings{"datetime", "storage", "string", "condition", "environment", "runtime", "ims"}));
    EXPECT_EQ(counts, (std::vector<std::size_t>{22, 9, 4, 23, 10, 19, 1}));
}

// The rows keep the order in which they are defined, not an alphabetical one: CEEDATM comes before
// CEEGMT, yet CEETDLI is last, after CEETERM.
TEST(DialectTablesTest, InfoRowsInOrderWithTheirFields) {
    const auto& info = IBMEnterpriseCobol::IBM_LE_SERVICE_INFO();
    Strings names;
    for (const auto& [k, v] : info) names.push_back(k);
    EXPECT_EQ(names, (Strings{"CEEDATM", "CEEGMT", "CEELOCT", "CEESECS", "CEEFMTDT", "CEEDYWK", "CEEGTST",
                              "CEEFRMST", "CEEHDLR", "CEETREC", "CEETERM", "CEETDLI"}));
    const LEServiceInfo* tdli = info.find("CEETDLI");
    ASSERT_NE(tdli, nullptr);
    EXPECT_EQ(tdli->category, "ims");
    EXPECT_EQ(tdli->description, "IMS DL/I call through Language Environment");
    EXPECT_EQ(tdli->parameters, (Strings{"func-code", "pcb", "io-area", "ssa..."}));
    // The serialized row has these three fields and no others. The service name is the key of the
    // table and is not repeated in the row.
    EXPECT_EQ(keys_of(tdli->to_dict()), (Strings{"category", "description", "parameters"}));
    const LEServiceInfo* term = info.find("CEETERM");
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->parameters, (Strings{"termination-code"}));
}

// The flags stand in the order of the columns below, one for each table, and a word may have them
// all false.
struct MembershipCase {
    std::string word;
    bool reserved, intrinsic, cics, ims, service;
};

// These lookups go straight to the tables, which do not change case: "ceegmt" is in none of them,
// although the dialect object finds that service. Near spellings are kept apart, with PURGE in the
// CICS table and PURG in the IMS table. COMP and DISPLAY are usage values without being in the
// reserved table, and "OBJECT REFERENCE" is absent while its two words are there one by one.
TEST(DialectTablesTest, MembershipAcrossTables) {
    const std::vector<MembershipCase> cases = {
        {"COMP", false, false, false, false, false},
        {"COMP-1", false, false, false, false, false},
        {"COMP-2", false, false, false, false, false},
        {"DISPLAY", false, false, false, false, false},
        {"COMP-3", true, false, false, false, false},
        {"COMP-4", true, false, false, false, false},
        {"COMP-5", true, false, false, false, false},
        {"OBJECT", true, false, false, false, false},
        {"REFERENCE", true, false, false, false, false},
        {"OBJECT REFERENCE", false, false, false, false, false},
        {"PURGE", false, false, true, false, false},
        {"PURG", false, false, false, true, false},
        {"ENQUEUE", false, false, false, true, false},
        {"DEQUEUE", false, false, false, true, false},
        {"DELETE", false, false, true, false, false},
        {"LENGTH", false, true, false, false, false},
        {"CEEDATE", false, false, false, false, true},
        {"ceegmt", false, false, false, false, false},
        {"TRIM", false, true, false, false, false},
        {"UUID4", false, true, false, false, false},
        {"TRIML", false, false, false, false, false},
        {"TRIMR", false, false, false, false, false},
        {"ABEND", false, false, true, false, false},
        {"SYNCPOINT", false, false, true, false, false},
        {"READQ", false, false, true, false, false},
        {"ASSIGN", false, false, true, false, false},
        {"CEE3ABD", false, false, false, false, true},
        {"CEEMOUT", false, false, false, false, true},
    };
    for (const MembershipCase& c : cases) {
        // Five expectations share one row, so the trace is what tells which word a failure belongs
        // to.
        SCOPED_TRACE(c.word);
        EXPECT_EQ(IBMEnterpriseCobol::IBM_RESERVED_WORDS().contains(c.word), c.reserved);
        EXPECT_EQ(IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS().contains(c.word), c.intrinsic);
        EXPECT_EQ(IBMEnterpriseCobol::CICS_COMMANDS().contains(c.word), c.cics);
        EXPECT_EQ(IBMEnterpriseCobol::IMS_COMMANDS().contains(c.word), c.ims);
        EXPECT_EQ(IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(c.word), c.service);
    }
}

// The intrinsic functions of IBM Enterprise COBOL 6.4, exactly.
TEST(DialectTablesTest, IntrinsicFunctionsAreTheIbmListAndNoMore) {
    const Strings ibm = {
        "ABS", "ACOS", "ANNUITY", "ASIN", "ATAN", "BIT-OF", "BIT-TO-CHAR", "BYTE-LENGTH", "CHAR",
        "COMBINED-DATETIME", "CONTENT-OF", "COS", "CURRENT-DATE", "DATE-OF-INTEGER", "DATE-TO-YYYYMMDD",
        "DAY-OF-INTEGER", "DAY-TO-YYYYDDD", "DISPLAY-OF", "E", "EXP", "EXP10", "FACTORIAL",
        "FORMATTED-CURRENT-DATE", "FORMATTED-DATE", "FORMATTED-DATETIME", "FORMATTED-TIME", "HEX-OF",
        "HEX-TO-CHAR", "INTEGER", "INTEGER-OF-DATE", "INTEGER-OF-DAY", "INTEGER-OF-FORMATTED-DATE", "INTEGER-PART",
        "LENGTH", "LOG", "LOG10", "LOWER-CASE", "MAX", "MEAN", "MEDIAN", "MIDRANGE", "MIN", "MOD", "NATIONAL-OF",
        "NUMVAL", "NUMVAL-C", "NUMVAL-F", "ORD", "ORD-MAX", "ORD-MIN", "PI", "PRESENT-VALUE", "RANDOM", "RANGE",
        "REM", "REVERSE", "SECONDS-FROM-FORMATTED-TIME", "SECONDS-PAST-MIDNIGHT", "SIGN", "SIN", "SQRT",
        "STANDARD-DEVIATION", "SUM", "TAN", "TEST-DATE-YYYYMMDD", "TEST-DAY-YYYYDDD", "TEST-FORMATTED-DATETIME",
        "TEST-NUMVAL", "TEST-NUMVAL-C", "TEST-NUMVAL-F", "TRIM", "ULENGTH", "UPOS", "UPPER-CASE", "USUBSTR",
        "USUPPLEMENTARY", "UUID4", "UVALID", "UWIDTH", "VARIANCE", "WHEN-COMPILED", "YEAR-TO-YYYY",
    };
    // This guards the list in the test itself, so that a name lost while editing it is not
    // mistaken for a fault of the table.
    ASSERT_EQ(ibm.size(), 82u);
    for (const std::string& name : ibm) EXPECT_TRUE(IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS().contains(name)) << name;
    // Every listed name was found above, so equal sizes leave no room for an extra name in the
    // table, as long as the list here repeats none.
    EXPECT_EQ(IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS().size(), ibm.size());
}

TEST(DialectTablesTest, CommonServicesHaveTheirCategories) {
    // The pairs hold plain C strings. The comparison below is still one of text, because the value
    // found is a std::string.
    const std::pair<const char*, const char*> cases[] = {
        {"CEE3ABD", "condition"}, {"CEEHDLU", "condition"}, {"CEEFRST", "storage"}, {"CEECZST", "storage"},
        {"CEEDAYS", "datetime"},  {"CEEMOUT", "runtime"},   {"CEEMGET", "runtime"}, {"CEE3LNG", "environment"},
    };
    for (const auto& [name, category] : cases) {
        const std::string* found = IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES().find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(*found, category) << name;
    }
}

// A category does not promise an info row: the map covers all 88 services, but just 12 have
// details. Code that finds a category must still expect a null row, as with CEEDATE.
TEST(DialectTablesTest, CeedateHasACategoryButNoRowAndCeetdliIsTheOnlyImsService) {
    EXPECT_EQ(*IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES().find("CEEDATE"), "datetime");
    EXPECT_EQ(IBMEnterpriseCobol::IBM_LE_SERVICE_INFO().find("CEEDATE"), nullptr);
    Strings ims;
    for (const auto& [k, v] : IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES())
        if (v == "ims") ims.push_back(k);
    EXPECT_EQ(ims, (Strings{"CEETDLI"}));
}

// --- the dialect object ----------------------------------------------------------

TEST(DialectObjectTest, ConstructorSetsTypeAndNineFeatures) {
    IBMEnterpriseCobol d;
    EXPECT_EQ(d.dialect_type, models::DialectType::IBM_ENTERPRISE);
    EXPECT_EQ(d.supported_features,
              (Strings{"comp_3_packed_decimal", "exec_sql", "exec_cics", "exec_ims", "ibm_intrinsic_functions",
                       "le_callable_services", "pointer_data_types", "object_oriented_cobol", "zos_file_handling"}));
    EXPECT_TRUE(d.supports("exec_cics"));
    EXPECT_FALSE(d.supports("EXEC_CICS"));
    IBMEnterpriseCobol other;
    // Shortening the list of one object must leave the nine entries of the other, which would fail
    // if the list were shared between objects.
    other.supported_features.pop_back();
    EXPECT_EQ(d.supported_features.size(), 9u);  // each object owns its own list
}

// Each enumerator stands for one membership method, which lets a single table of cases cover five
// methods through ask().
enum class Query { Reserved, Intrinsic, Cics, Ims, Service };

struct QueryCase {
    Query query;
    std::string text;
    bool expected;
};

// A new enumerator needs a case here. Without one the call falls through to the final return and
// the query counts as not found.
bool ask(const IBMEnterpriseCobol& d, Query q, const std::string& text) {
    switch (q) {
        case Query::Reserved: return d.is_reserved_word(text);
        case Query::Intrinsic: return d.is_intrinsic_function(text);
        case Query::Cics: return d.is_cics_command(text);
        case Query::Ims: return d.is_ims_command(text);
        case Query::Service: return d.is_le_callable_service(text);
    }
    // All enumerators return inside the switch, so this is reached only by a value outside them.
    // It also gives the function a result on each path.
    return false;
}

// The text is upper-cased and otherwise taken as it is. It is not trimmed, so " COMP-3" fails, and
// not split into words, so "READ FILE" and "FUNCTION LENGTH" fail although READ and LENGTH are in
// the tables. An empty text is simply not a member. "purg" is true for IMS and false for CICS, so
// the queries do not look into each other's tables.
TEST(DialectObjectTest, MembershipQueriesUpperCaseAndTestExactly) {
    const std::vector<QueryCase> cases = {
        {Query::Reserved, "comp-3", true},
        {Query::Reserved, " COMP-3", false},
        {Query::Reserved, "COMP", false},
        {Query::Reserved, "", false},
        {Query::Intrinsic, "upper-case", true},
        {Query::Intrinsic, "FUNCTION LENGTH", false},
        {Query::Intrinsic, "Max", true},
        {Query::Cics, "read", true},
        {Query::Cics, "READ FILE", false},
        {Query::Cics, "purg", false},
        {Query::Ims, "gu", true},
        {Query::Ims, "PURG", true},
        {Query::Ims, "purg", true},
        {Query::Ims, "PURGE", false},
        {Query::Service, "ceedatm", true},
        {Query::Service, "CEEHDLU", true},
        {Query::Service, "CEEHDLX", false},
        {Query::Service, "ceetdli", true},
        // the full case mapping, never an error
        {Query::Reserved, "straße", false},
        {Query::Cics, "réad", false},
    };
    IBMEnterpriseCobol d;
    for (const QueryCase& c : cases) EXPECT_EQ(ask(d, c.query, c.text), c.expected) << c.text;
}

// The name is upper-cased for the lookup, and the result points into the static table. The caller
// does not own the row and must not delete it.
TEST(DialectObjectTest, ServiceInfoHandsOutTheStoredRow) {
    IBMEnterpriseCobol d;
    const LEServiceInfo* row = d.get_le_service_info("ceegmt");
    ASSERT_NE(row, nullptr);
    // Comparing addresses, not contents, proves that no copy is made.
    EXPECT_EQ(row, IBMEnterpriseCobol::IBM_LE_SERVICE_INFO().find("CEEGMT"));
    EXPECT_EQ(row->category, "datetime");
    EXPECT_EQ(row->description, "Get current Greenwich Mean Time");
    EXPECT_EQ(row->parameters, (Strings{"seconds", "fc"}));
    // The parameters become a JSON array in their stored order, so the two names may not be
    // swapped.
    EXPECT_EQ(row->to_dict(), (Json{{"category", "datetime"},
                                    {"description", "Get current Greenwich Mean Time"},
                                    {"parameters", {"seconds", "fc"}}}));
    // A known service without details, an empty name and an unknown name all give null. A caller
    // that must tell them apart has to ask is_le_callable_service() as well.
    EXPECT_EQ(d.get_le_service_info("CEEDATE"), nullptr);
    EXPECT_EQ(d.get_le_service_info(""), nullptr);
    EXPECT_EQ(d.get_le_service_info("NOSUCH"), nullptr);
}

// The lookup ignores case. CURRENT-DATE is the one signature tested with a length key, here 21,
// while the other four leave the key out, so a reader of the result must check that it exists.
TEST(DialectObjectTest, IntrinsicSignatures) {
    IBMEnterpriseCobol d;
    auto current = d.get_intrinsic_function_signature("current-date");
    ASSERT_TRUE(current);
    EXPECT_EQ(keys_of(*current), (Strings{"return_type", "length", "parameters", "description"}));
    EXPECT_EQ((*current)["return_type"], "alphanumeric");
    EXPECT_EQ((*current)["length"], 21);
    // A function without arguments has an empty array here, not null and not a missing key, so
    // parameters can be walked without a special case.
    EXPECT_EQ((*current)["parameters"], Json::array());
    EXPECT_EQ((*current)["description"], "Returns current date and time");

    // The names are in mixed case on purpose, to show that "numval" and "Upper-Case" reach the
    // same entries as their upper-case forms.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> rows = {
        {"LENGTH", "numeric", "string", "Returns length of string argument"},
        {"numval", "numeric", "alphanumeric", "Convert alphanumeric to numeric"},
        {"Upper-Case", "alphanumeric", "alphanumeric", "Convert to uppercase"},
        {"LOWER-CASE", "alphanumeric", "alphanumeric", "Convert to lowercase"},
    };
    for (const auto& [name, ret, param, desc] : rows) {
        auto sig = d.get_intrinsic_function_signature(name);
        ASSERT_TRUE(sig) << name;
        EXPECT_EQ(keys_of(*sig), (Strings{"return_type", "parameters", "description"})) << name;
        EXPECT_EQ((*sig)["return_type"], ret);
        // The single parameter is still wrapped in an array, giving for example ["string"] for
        // LENGTH.
        EXPECT_EQ((*sig)["parameters"], Json::array({param}));
        EXPECT_EQ((*sig)["description"], desc);
    }
    // MAX is in the table of intrinsic functions but has no signature. An empty result therefore
    // does not mean that the name is not an intrinsic function.
    EXPECT_FALSE(d.get_intrinsic_function_signature("MAX"));
    EXPECT_FALSE(d.get_intrinsic_function_signature(""));
}

// A signature belongs to the caller and may be edited, in contrast to the shared row that
// get_le_service_info() points to. The test changes a text and also the nested parameters array,
// so a copy that shared its inner array with a stored original would be caught.
TEST(DialectObjectTest, IntrinsicSignatureRowsAreFreshOnEveryCall) {
    IBMEnterpriseCobol d;
    auto first = d.get_intrinsic_function_signature("LENGTH");
    (*first)["description"] = "changed";
    (*first)["parameters"].push_back("more");
    auto second = d.get_intrinsic_function_signature("LENGTH");
    EXPECT_EQ((*second)["description"], "Returns length of string argument");
    EXPECT_EQ((*second)["parameters"], Json::array({"string"}));
}

// The vocabulary entries are reported as counts, not as word lists, while features carries the
// names themselves. The key order is part of what is checked.
TEST(DialectObjectTest, DialectInfo) {
    IBMEnterpriseCobol d;
    const Json info = d.get_dialect_info();
    EXPECT_EQ(keys_of(info), (Strings{"name", "version", "platform", "features", "reserved_words",
                                      "intrinsic_functions", "cics_commands", "ims_commands",
                                      "le_callable_services"}));
    EXPECT_EQ(info["name"], "IBM Enterprise COBOL");
    EXPECT_EQ(info["version"], "6.4");
    EXPECT_EQ(info["platform"], "z/OS");
    EXPECT_EQ(info["features"], Json(d.supported_features));
    EXPECT_EQ(info["reserved_words"], 20);
    EXPECT_EQ(info["intrinsic_functions"], 82);
    EXPECT_EQ(info["cics_commands"], 95);
    EXPECT_EQ(info["ims_commands"], 15);
    EXPECT_EQ(info["le_callable_services"], 88);
    // The feature list is the object's own at the call.
    d.supported_features.push_back("extra");
    // One feature added to the nine gives ten, so the document is built anew from the object's
    // current list on each call and not kept from the first one.
    EXPECT_EQ(d.get_dialect_info()["features"].size(), 10u);
}

}  // namespace
}  // namespace trellan::dialects
