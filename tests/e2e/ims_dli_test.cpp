// `trellan ims-dli` through the real binary: the DL/I calls of a batch
// program with their resolved function codes and segments, its DLITCBL
// entry, and the document's shape on programs with less or no IMS use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kFixture = std::string(TRELLAN_TEST_DATA_DIR) + "/ims/dli_batch.cbl";

// Returns names in iteration order, so comparing them with a vector checks order as well as
// presence. The expected lists are not alphabetical, so Json has to keep the order of the
// document.
std::vector<std::string> keys(const Json& obj) {
    std::vector<std::string> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) out.push_back(it.key());
    return out;
}

// A program file in the test's temporary folder.
std::string write_program(const std::string& name, const std::vector<std::string>& procedure) {
    // The folder is shared by the tests and is not removed afterwards. Opening a file of the same
    // name overwrites it, so each program here has its own name.
    const auto dir = std::filesystem::temp_directory_path() / "trellan_ims_dli_e2e";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream out(path);
    out << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. SMALL.\n       PROCEDURE DIVISION.\n"
           "       MAIN-PARA.\n";
    for (const auto& line : procedure) out << "           " << line << "\n";
    out << "           GOBACK.\n";
    // The stream is closed by its destructor on return, so the text is fully written before a
    // caller hands the path to the binary.
    return path.string();
}

TEST(ImsDliCommand, BatchProgramCallsEntriesAndSegments) {
    const auto r = run_trellan({"ims-dli", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"source_file", "program_id", "is_ims_program", "entry_points",
                                                   "dli_call_count", "all_segments", "dli_calls"}));
    EXPECT_EQ(doc["program_id"], "DLIBATCH");
    EXPECT_EQ(doc["is_ims_program"], true);
    EXPECT_EQ(doc["entry_points"],
              Json::parse(R"([{"entry_name": "DLITCBL", "pcb_names": ["IO-PCB", "DB-PCB"],
                              "location": {"line": 21, "column": 12}}])"));
    EXPECT_EQ(doc["dli_call_count"], 3);
    // The unresolved SSA leaves no null here.
    EXPECT_EQ(doc["all_segments"], Json::parse(R"(["CUSTOMER", "ORDER"])"));
    const Json& calls = doc["dli_calls"];
    // Must be an ASSERT, because the checks below index calls[0] to calls[2].
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(keys(calls[0]), (std::vector<std::string>{"interface", "function_code", "function_code_var", "pcb_name",
                                                         "io_area_name", "ssa_names", "segment_names",
                                                         "primary_segment", "location", "is_exec_dli"}));
    // segment_names matches ssa_names by position: SSA-1 gives CUSTOMER, and the unresolved SSA-2
    // keeps its place with null.
    EXPECT_EQ(calls[0], Json::parse(R"({"interface": "CBLTDLI", "function_code": "GU", "function_code_var": "GU-FUNC",
        "pcb_name": "DB-PCB", "io_area_name": "IO-AREA", "ssa_names": ["SSA-1", "SSA-2"],
        "segment_names": ["CUSTOMER", null], "primary_segment": "CUSTOMER",
        "location": {"line": 26, "column": 12}, "is_exec_dli": false})"));
    // The SSA is set by a MOVE inside an IF body.
    EXPECT_EQ(calls[1]["function_code"], "GN");
    EXPECT_EQ(calls[1]["segment_names"], Json::parse(R"(["ORDER"])"));
    EXPECT_EQ(calls[2]["interface"], "AIBTDLI");
    EXPECT_EQ(calls[2]["function_code"], "ISRT");
    // With AIBTDLI, the block passed where a PCB would stand is reported as pcb_name.
    EXPECT_EQ(calls[2]["pcb_name"], "AIB-BLOCK");
    EXPECT_EQ(calls[2]["primary_segment"], nullptr);
}

TEST(ImsDliCommand, ImsUseWithoutCallsAndCallsWithoutImsMarks) {
    struct Case {
        const char* file;
        std::vector<std::string> procedure;
        bool is_ims;
        int calls;
        // JSON text, parsed in the loop before it is compared.
        const char* segments;
    };
    const Case cases[] = {
        // An EXEC DLI block makes an IMS program, and is a DL/I call itself.
        {"exec_dli.cbl", {"EXEC DLI GU USING PCB(1) SEGMENT(ROOT) INTO(IOA)", "END-EXEC."}, true, 1, R"(["ROOT"])"},
        // DL/I CALLs alone do not.
        {"calls_only.cbl", {"CALL 'CBLTDLI' USING GU-F P IOA."}, false, 1, "[]"},
        {"none.cbl", {"DISPLAY 'HELLO'."}, false, 0, "[]"},
    };
    for (const auto& c : cases) {
        const auto r = run_trellan({"ims-dli", "--compact", write_program(c.file, c.procedure)});
        // A failure here ends the whole test, so later cases do not run; the EXPECTs below let the
        // loop go on, and c.file tells which case failed.
        ASSERT_EQ(r.status, 0) << c.file << r.err;
        const Json doc = Json::parse(r.out);
        EXPECT_EQ(doc["is_ims_program"], c.is_ims) << c.file;
        EXPECT_EQ(doc["dli_call_count"], c.calls) << c.file;
        EXPECT_EQ(doc["dli_calls"].size(), static_cast<std::size_t>(c.calls)) << c.file;
        EXPECT_EQ(doc["entry_points"], Json::array()) << c.file;
        EXPECT_EQ(doc["all_segments"], Json::parse(c.segments)) << c.file;
    }
}

TEST(ImsDliCommand, ParseErrorsWarnAndStillReport) {
    // The incomplete MOVE follows a valid CALL. The error goes to stderr as a warning, while
    // stdout must still parse and count that one call.
    const auto r = run_trellan({"ims-dli", "--compact", write_program("bad.cbl", {"CALL 'CBLTDLI' USING F P IOA.",
                                                                                   "MOVE TO."})});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_EQ(Json::parse(r.out)["dli_call_count"], 1);
}

TEST(ImsDliCommand, UsageAndFileErrors) {
    // The fixture exists, so the failure comes from the option alone. Usage errors exit with 2, a
    // missing file with 1, and both leave stdout empty.
    auto r = run_trellan({"ims-dli", "--profile", kFixture});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    r = run_trellan({"ims-dli", "no-such-program.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: File not found: no-such-program.cbl\n");
}

TEST(ImsDliCommand, ExecDliCommandsAndALeadingCountAreCalls) {
    const std::string path = write_program("exec_dli_calls.cbl", {
        "CALL 'CBLTDLI' USING 4 'GU' DB-PCB IO-AREA.",
        "EXEC DLI GU USING PCB(1) SEGMENT(CUSTOMER) INTO(IO-AREA)",
        "     SEGMENT(ORDER) INTO(IO-AREA) END-EXEC.",
        "EXEC DLI ISRT USING PCB(1) FROM(IO-AREA) END-EXEC.",
    });
    const auto r = run_trellan({"ims-dli", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["is_ims_program"], true);
    EXPECT_EQ(doc["dli_call_count"], 3);
    EXPECT_EQ(doc["all_segments"], Json::parse(R"(["CUSTOMER", "ORDER"])"));
    const Json& calls = doc["dli_calls"];
    ASSERT_EQ(calls.size(), 3u);
    // The leading 4 is skipped: 'GU' is taken as the function, then DB-PCB and IO-AREA. A literal
    // function code keeps its quotes in function_code_var.
    EXPECT_EQ(calls[0], Json::parse(R"({"interface": "CBLTDLI", "function_code": "GU", "function_code_var": "'GU'",
        "pcb_name": "DB-PCB", "io_area_name": "IO-AREA", "ssa_names": [], "segment_names": [],
        "primary_segment": null, "location": {"line": 5, "column": 12}, "is_exec_dli": false})"));
    // The function is a word of the command, so function_code_var is null. PCB(1) is reported as
    // the string "1", and the SEGMENT names fill both ssa_names and segment_names.
    EXPECT_EQ(calls[1], Json::parse(R"({"interface": "EXEC DLI", "function_code": "GU", "function_code_var": null,
        "pcb_name": "1", "io_area_name": "IO-AREA", "ssa_names": ["CUSTOMER", "ORDER"],
        "segment_names": ["CUSTOMER", "ORDER"], "primary_segment": "CUSTOMER",
        "location": {"line": 6, "column": 12}, "is_exec_dli": true})"));
    EXPECT_EQ(calls[2]["function_code"], "ISRT");
    // Without a SEGMENT option the list is empty and holds no null.
    EXPECT_EQ(calls[2]["segment_names"], Json::array());
}

}  // namespace
