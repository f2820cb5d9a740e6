// The program document (to_dict / to_json / from_json) and the file
// description node's document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/file_description.h"
#include "models/program.h"
#include "models/statements/base.h"
#include "platform/errors.h"

namespace {

using namespace trellan::models;
using trellan::models::SerializationConfig;
using statements::CobolStatement;

// Returns the member names in the order the object holds them. The tests compare this as a vector,
// so a moved member fails just like a missing one.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [k, v] : object.items()) out.push_back(k);
    return out;
}
using Keys = std::vector<std::string>;

// Smallest tree that reaches each node kind in the golden text: three divisions, a section, a
// paragraph and one statement. The line numbers matter, because the largest of them, 8 on the
// STOP, becomes total_lines.
std::unique_ptr<CobolProgram> golden_program() {
    auto program = std::make_unique<CobolProgram>("GOLDEN", SourceLocation(1, 8));
    program->add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(1, 8)));
    program->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(3, 8)))
        ->add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(4, 8)));
    auto* proc = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(6, 8)));
    // Set by hand to give one division non-empty metadata. It comes out as that division's own
    // metadata, apart from the statistics of the program.
    proc->set_metadata("paragraph_count", 1);
    auto stop = std::make_unique<CobolStatement>("STOP", SourceLocation(8, 12));
    stop->operands = {"RUN"};
    proc->add_paragraph(std::make_unique<CobolParagraph>("MAIN", SourceLocation(7, 8)))->add_statement(std::move(stop));
    // The program's own entry is written after the generated created_at and before
    // source_locations, as the golden text shows.
    program->set_metadata("source_file", "golden.cbl");
    return program;
}

// Compared as plain text, so member order, the two-space indent, the {} and [] of empty containers
// and the lack of a final line break all count. Unset parts leave no trace: locations show no
// length or file, and there is no contained_programs member. procedure_count is 2 because the
// WORKING-STORAGE section counts along with the paragraph MAIN. created_at must be a constant for
// this comparison to hold on every run.
const char* const kGolden = R"({
  "node_type": "Program",
  "program_name": "GOLDEN",
  "divisions": {
    "IDENTIFICATION": {
      "node_type": "Division",
      "division_name": "IDENTIFICATION",
      "location": {
        "line": 1,
        "column": 8
      },
      "sections": {},
      "paragraphs": [],
      "metadata": {}
    },
    "DATA": {
      "node_type": "Division",
      "division_name": "DATA",
      "location": {
        "line": 3,
        "column": 8
      },
      "sections": {
        "WORKING-STORAGE": {
          "node_type": "Section",
          "section_name": "WORKING-STORAGE",
          "location": {
            "line": 4,
            "column": 8
          },
          "paragraphs": [],
          "marrowby": [],
          "metadata": {}
        }
      },
      "paragraphs": [],
      "metadata": {}
    },
    "PROCEDURE": {
      "node_type": "Division",
      "division_name": "PROCEDURE",
      "location": {
        "line": 6,
        "column": 8
      },
      "sections": {},
      "paragraphs": [
        {
          "node_type": "Paragraph",
          "paragraph_name": "MAIN",
          "location": {
            "line": 7,
            "column": 8
          },
          "statements": [
            {
              "node_type": "Statement",
              "statement_type": "STOP",
              "location": {
                "line": 8,
                "column": 12
              },
              "operands": [
                "RUN"
              ]
            }
          ],
          "metadata": {}
        }
      ],
      "metadata": {
        "paragraph_count": 1
      }
    }
  },
  "location": {
    "line": 1,
    "column": 8
  },
  "metadata": {
    "statistics": {
      "total_lines": 8,
      "data_item_count": 0,
      "procedure_count": 2,
      "statement_count": 1,
      "division_count": 3
    },
    "parser_version": "1.0.0",
    "created_at": "2024-01-01T00:00:00Z",
    "source_file": "golden.cbl",
    "source_locations": true
  }
})";

TEST(ProgramDocument, GoldenDocument) {
    auto program = golden_program();
    EXPECT_EQ(program->to_json(), kGolden);
    // A default configuration must give the same text as no argument, so the two overloads cannot
    // drift apart in their defaults.
    EXPECT_EQ(program->to_json(SerializationConfig{}), kGolden);
    // The base interface reaches the same text.
    const ASTNode& node = *program;
    EXPECT_EQ(node.to_json(), kGolden);
}

TEST(ProgramDocument, EmptyProgramHasEmptyDivisionsAndNoContainedPrograms) {
    CobolProgram program("P", SourceLocation(1, 1));
    Json doc = program.to_dict();
    // The two containers differ when empty: divisions stays as an empty object, while
    // contained_programs is left out altogether.
    EXPECT_EQ(keys(doc), (Keys{"node_type", "program_name", "divisions", "location", "metadata"}));
    EXPECT_EQ(doc["divisions"], Json::object());
}

TEST(ProgramDocument, SettingsChooseLocationAndMetadata) {
    // The third argument is the length. It shows up in the location only because it is set here;
    // the golden locations have none.
    CobolProgram program("P", SourceLocation(2, 3, 5));
    SerializationConfig locations_only;
    locations_only.include_metadata = false;
    Json a = program.to_dict(locations_only);
    EXPECT_EQ(keys(a), (Keys{"node_type", "program_name", "divisions", "location"}));
    EXPECT_EQ(a["location"].dump(), R"({"line":2,"column":3,"length":5})");

    SerializationConfig metadata_only;
    // This removes two things: the location member and the source_locations flag that would
    // otherwise close the metadata block.
    metadata_only.include_source_locations = false;
    Json b = program.to_dict(metadata_only);
    EXPECT_EQ(keys(b), (Keys{"node_type", "program_name", "divisions", "metadata"}));
    EXPECT_EQ(keys(b["metadata"]), (Keys{"statistics", "parser_version", "created_at"}));
}

TEST(ProgramDocument, OwnMetadataMergesInPlace) {
    CobolProgram program("P", SourceLocation(1, 1));
    // The three keys cover the three outcomes of the merge. parser_version replaces the generated
    // value but keeps its place, owner is new and goes after the generated keys, and
    // source_locations collides with a flag that is written after the merge.
    program.set_metadata("parser_version", 9);
    program.set_metadata("owner", "team");
    program.set_metadata("source_locations", "x");
    Json block = program.to_dict()["metadata"];
    EXPECT_EQ(keys(block), (Keys{"statistics", "parser_version", "created_at", "owner", "source_locations"}));
    EXPECT_EQ(block["parser_version"], 9);
    // With locations on, the flag is written last and replaces the program's own "x".
    EXPECT_EQ(block["source_locations"], true);

    SerializationConfig no_locations;
    no_locations.include_source_locations = false;
    // With locations off, the flag is not written, so the program's own value comes through.
    EXPECT_EQ(program.to_dict(no_locations)["metadata"]["source_locations"], "x");
}

TEST(ProgramDocument, ContainedProgramsUseTheSameSettings) {
    CobolProgram program("OUTER", SourceLocation(1, 1));
    auto* inner = program.add_contained_program(std::make_unique<CobolProgram>("INNER", SourceLocation(9, 8)));
    inner->add_contained_program(std::make_unique<CobolProgram>("DEEPEST", SourceLocation(12, 8)));
    // The division is added after the contained program, yet divisions still comes first in the
    // document: member order is fixed and does not follow the order of the calls.
    program.add_division(std::make_unique<CobolDivision>("IDENTIFICATION", SourceLocation(1, 1)));
    SerializationConfig bare;
    bare.include_metadata = false;
    bare.include_source_locations = false;
    Json doc = program.to_dict(bare);
    EXPECT_EQ(keys(doc), (Keys{"node_type", "program_name", "divisions", "contained_programs"}));
    // Neither nested program has a location or metadata, so the settings must be passed down at
    // both levels. DEEPEST contains nothing and therefore has no contained_programs member, while
    // INNER has one.
    EXPECT_EQ(doc["contained_programs"].dump(),
              R"([{"node_type":"Program","program_name":"INNER","divisions":{},"contained_programs":)"
              R"([{"node_type":"Program","program_name":"DEEPEST","divisions":{}}]}])");
}

TEST(ProgramDocument, IndentChoices) {
    CobolProgram program("P", SourceLocation(1, 1));
    SerializationConfig bare;
    bare.include_metadata = false;
    bare.include_source_locations = false;
    // A configuration without an explicit indent gives two spaces, the same as the golden text.
    EXPECT_EQ(program.to_json(bare), "{\n  \"node_type\": \"Program\",\n  \"program_name\": \"P\",\n  \"divisions\": {}\n}");
    std::string four = program.to_json(4);
    // Nineteen characters: brace and line break (2), four spaces, the quoted key (11), then colon
    // and space (2).
    EXPECT_EQ(four.substr(0, 19), "{\n    \"node_type\": ");
    std::string zero = program.to_json(0);
    // Indent 0 still breaks lines and just drops the leading spaces, so it is not the compact form
    // that dump() gives. The prefix is 2 + 11 + 2 = 15 characters.
    EXPECT_EQ(zero.substr(0, 15), "{\n\"node_type\": ");
    EXPECT_EQ(zero.back(), '}');
}

TEST(ProgramDocument, NonAsciiIsEscaped) {
    CobolProgram program("CAF\xC3\xA9", SourceLocation(1, 1));
    EXPECT_NE(program.to_json().find(R"("program_name": "CAF\u00e9")"), std::string::npos);
}

TEST(ProgramDocument, FromJsonRestoresTheSkeleton) {
    auto program = golden_program();
    // Replaces the generated statistics in the written document. Reading must drop this key by its
    // name, whatever it holds, or "stale" would come back as the program's own metadata.
    program->set_metadata("statistics", "stale");
    auto back = CobolProgram::from_json(program->to_json());
    EXPECT_EQ(back->program_name, "GOLDEN");
    EXPECT_EQ(back->location, SourceLocation(1, 8));
    ASSERT_EQ(back->divisions().size(), 3u);
    EXPECT_EQ(back->divisions()[0]->name(), "IDENTIFICATION");
    EXPECT_EQ(back->divisions()[2]->name(), "PROCEDURE");
    EXPECT_EQ(back->divisions()[1]->location, SourceLocation(3, 8));
    // Divisions return with their name and location only. The paragraph MAIN and the
    // paragraph_count set on this division are both in the text but are not read back.
    EXPECT_TRUE(back->procedure_division()->paragraphs().empty());
    EXPECT_TRUE(back->procedure_division()->metadata().empty());
    // The four generated keys (statistics, parser_version, created_at and source_locations) are
    // dropped. Kept, they would pass for own metadata and override fresh values the next time the
    // program is written.
    EXPECT_EQ(back->metadata().dump(), R"({"source_file":"golden.cbl"})");
    EXPECT_TRUE(back->contained_programs().empty());
}

TEST(ProgramDocument, FromJsonDefaults) {
    auto empty = CobolProgram::from_json("{}");
    EXPECT_EQ(empty->program_name, "");
    EXPECT_EQ(empty->location, SourceLocation(1, 1));
    EXPECT_TRUE(empty->divisions().empty());
    EXPECT_TRUE(empty->metadata().empty());

    auto doc = CobolProgram::from_json(
        R"({"divisions": {"PROCEDURE": {}, "DATA": {"location": {"line": 4, "column": 2, "length": 9}}},)"
        R"( "metadata": {"statistics": {}, "created_at": "x", "owner": "me"}})");
    ASSERT_EQ(doc->divisions().size(), 2u);
    // Divisions come back in document order, so PROCEDURE stays ahead of DATA; reading does not
    // sort them.
    EXPECT_EQ(doc->divisions()[0]->name(), "PROCEDURE");
    EXPECT_EQ(doc->divisions()[0]->location, SourceLocation(1, 1));
    // This pins line and column. The document also gives a length of 9, which has no counterpart
    // in the expected value.
    EXPECT_EQ(doc->divisions()[1]->location, SourceLocation(4, 2));
    EXPECT_EQ(doc->metadata().dump(), R"({"owner":"me"})");
}

TEST(ProgramDocument, FromJsonKeepsTheFileOfALocation) {
    struct Case {
        const char* location;
        SourceLocation expected;
    };
    // A null file and an absent file mean the same: no file. This is more lenient than for a whole
    // location, where null is rejected.
    for (const Case& c : {Case{R"({"line": 4, "column": 2, "file": "copy/CUSTREC.cpy"})",
                               SourceLocation(4, 2, std::nullopt, "copy/CUSTREC.cpy")},
                          Case{R"({"line": 4, "column": 2, "file": null})", SourceLocation(4, 2)},
                          Case{R"({"line": 4, "column": 2})", SourceLocation(4, 2)}}) {
        // The location text is spliced into a minimal document; the three closing braces end DATA,
        // divisions and the root object.
        auto doc = CobolProgram::from_json(std::string(R"({"divisions": {"DATA": {"location": )") + c.location +
                                           "}}}");
        ASSERT_EQ(doc->divisions().size(), 1u);
        EXPECT_EQ(doc->divisions()[0]->location, c.expected) << c.location;
    }
    // The file survives a round trip through the document.
    CobolProgram program("P", SourceLocation(3, 8, std::nullopt, "A.cpy"));
    EXPECT_EQ(CobolProgram::from_json(program.to_json())->location, SourceLocation(3, 8, std::nullopt, "A.cpy"));
    // A path with quotes and non-ASCII characters is escaped in the document.
    CobolProgram odd("P", SourceLocation(3, 8, std::nullopt, "d\"ir/CAF\xC3\xA9.cpy"));
    EXPECT_NE(odd.to_json().find(R"("file": "d\"ir/CAF\u00e9.cpy")"), std::string::npos) << odd.to_json();
    // Reading must undo both escapes and give back the original bytes. The location is itself
    // optional, hence the two steps to reach the file.
    EXPECT_EQ(*CobolProgram::from_json(odd.to_json())->location->file, "d\"ir/CAF\xC3\xA9.cpy");
}

class FromJsonRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(FromJsonRejects, MalformedDocuments) {
    // Any exception will do here. The cases fail for different reasons, so the test does not tie
    // them to one error type.
    EXPECT_ANY_THROW(CobolProgram::from_json(GetParam())) << GetParam();
}

// The cases run from text that is not JSON, through roots that are not objects, to members of the
// wrong type. Together with the defaults test they draw the line: an absent member gets a default,
// but one that is present must have the right type, and null does not count as absent. A location
// needs both line and column, and the string "1" is not converted to a number.
INSTANTIATE_TEST_SUITE_P(Cases, FromJsonRejects,
                         ::testing::Values("", "{", "[]", "42", R"({"location": null})", R"({"location": [1, 2]})",
                                           R"({"location": {"line": 1}})", R"({"location": {"column": 1}})",
                                           R"({"location": {"line": "1", "column": 1}})",
                                           R"({"location": {"line": 1, "column": 1, "file": 3}})",
                                           R"({"divisions": null})", R"({"divisions": []})",
                                           R"({"divisions": {"DATA": 3}})",
                                           R"({"divisions": {"DATA": {"location": null}}})",
                                           R"({"metadata": null})", R"({"metadata": [1]})",
                                           R"({"program_name": 7})"));

TEST(ProgramDocument, FromJsonMissingKeyNamesTheKey) {
    try {
        CobolProgram::from_json(R"({"location": {"line": 3}})");
        // Reached only when nothing was thrown; without it, a reader that accepted the document
        // would let the test pass.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The message has to contain the missing key, column, so that a user can find the fault in
        // the document. The rest of the wording is left open.
        EXPECT_NE(std::string(e.what()).find("column"), std::string::npos) << e.what();
    }
}

TEST(ProgramDocument, FromJsonRejectsDeepNestingWithoutCrashing) {
    // The brackets balance, so the text is well-formed and depth is the only ground for refusing
    // it. With 100000 levels, a parser that recursed once per level without a limit could run out
    // of stack, which would end the whole test run instead of failing one test.
    std::string deep = R"({"metadata": {"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    EXPECT_THROW(CobolProgram::from_json(deep), trellan::platform::JsonParseError);
}

// ---- file description -------------------------------------------------------------

TEST(FileDescription, NewNodeHasTheSevenFixedMembers) {
    CobolFileDescription fd("CUSTOMER-FILE", SourceLocation(12, 8));
    // data_records is a number, while the documents of the records go in data_record_details. The
    // record type is FD unless a third argument replaces it, as SD does below.
    EXPECT_EQ(fd.to_dict().dump(),
              R"({"node_type":"FileDescription","file_name":"CUSTOMER-FILE","record_type":"FD","data_records":0,)"
              R"("data_record_details":[],"location":{"line":12,"column":8},"metadata":{}})");
    EXPECT_EQ(CobolFileDescription("SORT-WORK", SourceLocation(1, 1), "SD").to_dict()["record_type"], "SD");
}

struct FdCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It lets
    // a case make several calls in sequence on one node.
    void (*fill)(CobolFileDescription&);
    const char* key;
    const char* expected;  // member document, or nullptr when the member is absent
};

class FileDescriptionMembers : public ::testing::TestWithParam<FdCase> {};

TEST_P(FileDescriptionMembers, OptionalMemberDocument) {
    const auto& c = GetParam();
    CobolFileDescription fd("F", SourceLocation(1, 1));
    c.fill(fd);
    Json doc = fd.to_dict();
    // No expected text means that the key itself must be missing; a member present with the value
    // null would fail.
    if (!c.expected) {
        EXPECT_FALSE(doc.contains(c.key)) << c.label;
    } else {
        // Stops the test here if the member is missing, so the next line does not try to read it.
        ASSERT_TRUE(doc.contains(c.key)) << c.label;
        EXPECT_EQ(doc[c.key].dump(), c.expected) << c.label;
    }
}

// Zero and empty are treated differently: a block count or linage of 0 is a real value and is
// written, while an empty code set, recording mode or label record text drops the member. Unset
// parts of a block, linage or code set member are written as null. record_contains is different
// again: with a count of 80, depending_on is left out even though it was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileDescriptionMembers,
    ::testing::Values(
        FdCase{"block count 0", [](CobolFileDescription& f) { f.set_block_contains(0); }, "block_contains",
               R"({"count":0,"unit":null})"},
        FdCase{"block range", [](CobolFileDescription& f) { f.set_block_contains(std::nullopt, 1, 3, "CHARACTERS"); },
               "block_contains", R"({"min":1,"max":3,"unit":"CHARACTERS"})"},
        FdCase{"minimum alone clears count",
               [](CobolFileDescription& f) {
                   // The second call has a minimum but no maximum, so it forms no range, and its
                   // missing count replaces the 4. With neither a count nor a range left, the
                   // member disappears.
                   f.set_block_contains(4, std::nullopt, std::nullopt, "RECORDS");
                   f.set_block_contains(std::nullopt, 1);
               },
               "block_contains", nullptr},
        FdCase{"minimum alone keeps an earlier range",
               [](CobolFileDescription& f) {
                   // The lone minimum of 2 is ignored and the range stays at 1 to 3. The unit is
                   // replaced even so: the second call gives none, and RECORDS becomes null.
                   f.set_block_contains(std::nullopt, 1, 3, "RECORDS");
                   f.set_block_contains(std::nullopt, 2);
               },
               "block_contains", R"({"min":1,"max":3,"unit":null})"},
        FdCase{"count wins over a later range",
               [](CobolFileDescription& f) {
                   // A full range does not clear the earlier count, and the document prefers the
                   // count when both are set. The unit still follows the later call, which gave
                   // none, so 4 is written with a null unit.
                   f.set_block_contains(4, std::nullopt, std::nullopt, "RECORDS");
                   f.set_block_contains(std::nullopt, 1, 3);
               },
               "block_contains", R"({"count":4,"unit":null})"},
        FdCase{"record count hides depending on",
               [](CobolFileDescription& f) { f.set_record_contains(80, std::nullopt, std::nullopt, "WS-LEN"); },
               "record_contains", R"({"count":80})"},
        FdCase{"record range", [](CobolFileDescription& f) { f.set_record_contains(std::nullopt, 1, 100, "WS-LEN"); },
               "record_contains", R"({"min":1,"max":100,"depending_on":"WS-LEN"})"},
        FdCase{"linage 0 and names",
               [](CobolFileDescription& f) { f.set_linage(std::int64_t{0}, std::string("WS-FOOT")); }, "linage",
               R"({"value":0,"footing":"WS-FOOT","top":null,"bottom":null})"},
        FdCase{"code set", [](CobolFileDescription& f) { f.set_code_set("EBCDIC", std::nullopt, "NAT"); }, "code_set",
               R"({"name":"EBCDIC","for_alphanumeric":null,"for_national":"NAT"})"},
        FdCase{"empty code set", [](CobolFileDescription& f) { f.set_code_set(""); }, "code_set", nullptr},
        FdCase{"recording mode upper-cased", [](CobolFileDescription& f) { f.set_recording_mode("v"); },
               "recording_mode", R"("V")"},
        FdCase{"empty recording mode", [](CobolFileDescription& f) { f.set_recording_mode(""); }, "recording_mode",
               nullptr},
        FdCase{"label records", [](CobolFileDescription& f) { f.set_label_records("STANDARD"); }, "label_records",
               R"("STANDARD")"},
        FdCase{"empty label records", [](CobolFileDescription& f) { f.set_label_records(""); }, "label_records",
               nullptr},
        FdCase{"external", [](CobolFileDescription& f) { f.set_external(); }, "is_external", "true"},
        FdCase{"external switched off",
               [](CobolFileDescription& f) {
                   f.set_external();
                   // Switching the flag off removes the member; it is not written as false.
                   f.set_external(false);
               },
               "is_external", nullptr},
        FdCase{"global", [](CobolFileDescription& f) { f.set_global(); }, "is_global", "true"},
        FdCase{"value of", [](CobolFileDescription& f) { f.value_of.push_back({{"FILE-ID", "'X'"}}); }, "value_of",
               R"([{"FILE-ID":"'X'"}])"},
        FdCase{"data record names", [](CobolFileDescription& f) { f.data_record_names = {"REC-A", "REC-B"}; },
               "data_record_names", R"(["REC-A","REC-B"])"},
        FdCase{"report names", [](CobolFileDescription& f) { f.report_names = {"RPT"}; }, "report_names",
               R"(["RPT"])"}));

TEST(FileDescription, MembersFollowInOrderAndRecordsAreNotChildren) {
    CobolFileDescription fd("F", SourceLocation(1, 1));
    CobolParagraph record("REC", SourceLocation(2, 8));  // any node with a document
    // Stores just the address. The paragraph is a local variable, so the file description must not
    // try to own or delete it.
    fd.data_records.push_back(&record);
    // From here the members are filled in exactly the reverse of the order expected in the
    // document, so a writer that followed the order of the calls would fail.
    fd.report_names = {"R"};
    fd.set_global();
    fd.set_external();
    fd.set_recording_mode("f");
    fd.set_code_set("ASCII");
    fd.set_linage(std::string("WS-L"));
    fd.data_record_names = {"REC"};
    fd.value_of.push_back("X");
    fd.set_label_records("OMITTED");
    fd.set_record_contains(10);
    fd.set_block_contains(2);
    Json doc = fd.to_dict();
    EXPECT_EQ(keys(doc), (Keys{"node_type", "file_name", "record_type", "data_records", "data_record_details",
                               "location", "metadata", "block_contains", "record_contains", "label_records",
                               "value_of", "data_record_names", "linage", "code_set", "recording_mode",
                               "is_external", "is_global", "report_names"}));
    EXPECT_EQ(doc["data_records"], 1);
    // The details come from the record's own document, which is why any node serves as a record
    // and the key here is paragraph_name.
    EXPECT_EQ(doc["data_record_details"][0]["paragraph_name"], "REC");
    EXPECT_TRUE(fd.children().empty());
    // Listing a record leaves its parent unset and adds no child. A walk over the children of the
    // file description therefore does not reach its records.
    EXPECT_EQ(record.parent(), nullptr);
}

}  // namespace
