/*
 * Tests the render command, from the percentage arithmetic up to the text on standard output or in
 * a file. Most tests write a JSON artifact into a ScratchDir, which becomes the working directory,
 * so relative names resolve there. CoverageRenderer is tested directly first, then through the
 * local render helper, which parses options and calls render_to with a renderer factory. Golden
 * files hold the expected text without the final line break that standard output gets.
 */
#include "cli/coverage/render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"
#include "cli/coverage/percent.h"
#include "cli_coverage/scratch.h"
#include "platform/errors.h"

namespace trellan::cli::coverage {
namespace {

using trellan_test::read_text;
using trellan_test::ScratchDir;

// TRELLAN_TEST_DATA_DIR has to be absolute, because a ScratchDir is the working directory when
// this runs. read_text returns empty text for a file it cannot open, so a missing golden file
// shows up as a mismatch with an empty string.
std::string golden(const char* name) {
    return read_text(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/" + name);
}

// The raw string leaves the escapes for the JSON parser to decode. The pipe, line break, comma and
// quotes are characters with a meaning in Markdown tables or CSV. One entry has null notes and the
// last has no notes member.
const char* kArtifact = R"({
  "schema_version": 1,
  "variations": [
    {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered",
     "tests": ["t_read_eof", "t_read_all"], "notes": null},
    {"id": "OPEN-INPUT", "verb": "OPEN", "qualifiers": "INPUT", "status": "gap", "tests": [],
     "notes": "a | pipe\nand a line break"},
    {"id": "READ-INTO", "verb": "READ", "qualifiers": "INTO", "status": "partial", "tests": ["t, with comma"],
     "notes": "say \"quoted\""},
    {"id": "EXEC-SQL-FETCH", "verb": "EXEC SQL", "qualifiers": "FETCH", "status": "unsupported", "tests": [],
     "notes": "caf\u00e9"},
    {"id": "CLOSE", "verb": "CLOSE", "qualifiers": "", "status": "covered", "tests": ["t_close"]}
  ]
})";

struct Ran {
    int status;
    std::string out;
};

// Takes the options by value so that the command name can go in front. EXPECT_FALSE is used
// because the ASSERT macros need a function that returns void.
Ran render(std::vector<std::string> options, const RendererFactory& make = make_coverage_renderer) {
    options.insert(options.begin(), "render");
    const ParseOutcome o = create_parser()->parse(options);
    EXPECT_FALSE(o.exit) << o.err;
    Ran r{0, ""};
    r.status = render_to(o.args, make, r.out);
    return r;
}

TEST(CoveragePercent, RoundsHalfToEvenFromTheExactRatio) {
    struct Case {
        std::size_t covered, total, unsupported;
        double percent;
    };
    // Unsupported variations leave the denominator: 2 of 5 less 1 is 2/4, or 50.0. A zero
    // denominator, as in 0 of 4 less 4, gives 0.0. 1/2000 is exactly 0.05% and goes to the even
    // 0.0, while 1/1999 lies just above the half and gives 0.1.
    const std::vector<Case> cases = {
        {90, 120, 0, 75.0},   {3, 3, 0, 100.0},  {2, 3, 0, 66.7},   {1, 3, 0, 33.3},  {0, 5, 0, 0.0},
        {0, 0, 0, 0.0},       {0, 4, 4, 0.0},    {1, 2000, 0, 0.0}, {1, 1999, 0, 0.1},
        // 1/16 = 6.25% and 3/16 = 18.75%: exact halves, to the even tenth.
        {1, 16, 0, 6.2},      {3, 16, 0, 18.8},  {1, 8, 0, 12.5},   {2, 5, 1, 50.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverage_percent(c.covered, c.total, c.unsupported), c.percent)
            << c.covered << "/" << c.total << " less " << c.unsupported;
}

TEST(CoverageRenderer, MarkdownMatchesGolden) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    EXPECT_EQ(CoverageRenderer("io-coverage.json").render_markdown(), golden("render.md"));
}

TEST(CoverageRenderer, CsvMatchesGolden) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    EXPECT_EQ(CoverageRenderer("io-coverage.json").render_csv(), golden("render.csv"));
}

TEST(CoverageRenderer, SummaryMatchesGolden) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    EXPECT_EQ(CoverageRenderer("io-coverage.json").render_summary(), golden("render_summary.txt"));
}

TEST(CoverageRenderer, EmptyArtifact) {
    ScratchDir dir;
    dir.write("a.json", "{}");
    const CoverageRenderer r("a.json");
    // A missing variations member counts as an empty list, which leaves the header line alone,
    // with no line break after it.
    EXPECT_EQ(r.render_csv(), "id,verb,qualifiers,status,tests,notes");
    EXPECT_EQ(r.render_markdown(),
              "# IO Coverage\n\n- Total variations: 0\n- Covered: 0\n- Partial: 0\n- Gaps: 0\n- Unsupported: 0\n"
              "- Coverage: 0.0%");
}

TEST(CoverageRenderer, Failures) {
    ScratchDir dir;
    dir.write("bad.json", "{\"variations\": [");
    dir.write("array.json", "[]");
    dir.write("odd.json", "{\"variations\": [1]}");
    // The constructor reads and checks the artifact, so these failures come before a layout is
    // asked for. Both the top level and the list elements have to be objects.
    EXPECT_THROW(CoverageRenderer("missing.json"), platform::FileNotFoundError);
    EXPECT_THROW(CoverageRenderer("bad.json"), platform::JsonParseError);
    EXPECT_THROW(CoverageRenderer("array.json"), platform::ValueError);
    EXPECT_THROW(CoverageRenderer("odd.json"), platform::ValueError);
}

TEST(Render, EachFormatOnStandardOutputWithOneLineBreak) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    // Without --format the layout is Markdown.
    EXPECT_EQ(render({"--input", "io-coverage.json"}).out, golden("render.md") + "\n");
    EXPECT_EQ(render({"--input", "io-coverage.json", "--format", "markdown"}).out, golden("render.md") + "\n");
    EXPECT_EQ(render({"--input", "io-coverage.json", "--format", "csv"}).out, golden("render.csv") + "\n");
    const Ran summary = render({"--input", "io-coverage.json", "--format", "summary"});
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(summary.out, golden("render_summary.txt") + "\n");
}

TEST(Render, OutputFileHoldsExactlyTheText) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    dir.write("report.md", "an older, longer report that is replaced entirely");
    const Ran r = render({"--input", "io-coverage.json", "--output", "report.md"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Output written to: report.md\n");
    EXPECT_EQ(read_text(dir.path() / "report.md"), golden("render.md"));
    // The folder has to exist beforehand, because a missing output folder is an error and is not
    // created.
    std::filesystem::create_directory(dir.path() / "out");
    const Ran csv = render({"--input", "io-coverage.json", "--format", "csv", "--output", "./out//r.csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out, "Output written to: ./out//r.csv\n");  // as typed
    EXPECT_EQ(read_text(dir.path() / "out" / "r.csv"), golden("render.csv"));
}

TEST(Render, EmptyOutputCountsAsAbsent) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    EXPECT_EQ(render({"--input", "io-coverage.json", "--output", "", "--format", "summary"}).out,
              golden("render_summary.txt") + "\n");
}

TEST(Render, ErrorLines) {
    ScratchDir dir;
    dir.write("bad.json", "{\"variations\": [}");
    dir.write("io-coverage.json", kArtifact);
    const Ran missing = render({"--input", "gone.json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "Error: cannot read gone.json: No such file or directory\n");
    const Ran bad = render({"--input", "bad.json"});
    EXPECT_EQ(bad.status, 1);
    // Only the start is compared, as the rest is the JSON library's wording. rfind from position 0
    // can match only there.
    EXPECT_EQ(bad.out.rfind("Error: Invalid JSON in bad.json: [json.exception.parse_error", 0), 0u) << bad.out;
    EXPECT_EQ(bad.out.find('\n'), bad.out.size() - 1);
    const Ran no_dir = render({"--input", "io-coverage.json", "--output", "nowhere/report.md"});
    EXPECT_EQ(no_dir.status, 1);
    EXPECT_EQ(no_dir.out, "Error: cannot write nowhere/report.md: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
}

TEST(Render, AnOutputDirectoryIsNotHandled) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    std::filesystem::create_directory(dir.path() / "folder");
    // The exception leaves render here, unlike the missing folder above, which becomes status 1
    // and an error line.
    EXPECT_THROW(render({"--input", "io-coverage.json", "--output", "folder"}), platform::IOError);
}

// A renderer that records which layout was asked for.
class RecordingRenderer : public ArtifactRendering {
public:
    // The string is borrowed and has to outlive the renderer. The const methods can append to it
    // because only the pointer is const in them.
    explicit RecordingRenderer(std::string* calls) : calls_(calls) {}
    std::string render_markdown() const override { return record("markdown"); }
    std::string render_csv() const override { return record("csv"); }
    std::string render_summary() const override { return record("summary"); }

private:
    std::string record(const char* what) const {
        *calls_ += what;
        return std::string("<") + what + ">";
    }
    std::string* calls_;
};

TEST(Render, TheFormatChoosesTheLayout) {
    for (const char* format : {"markdown", "csv", "summary"}) {
        std::string calls, path;
        const Ran r = render({"--input", "x.json", "--format", format}, [&](const std::string& p) {
            path = p;
            return std::make_unique<RecordingRenderer>(&calls);
        });
        EXPECT_EQ(r.out, std::string("<") + format + ">\n");
        // A second layout call would make this longer, such as "csvcsv".
        EXPECT_EQ(calls, format);
        EXPECT_EQ(path, "x.json");
    }
}

TEST(Render, AFailedRenderingLeavesTheOutputFileAlone) {
    ScratchDir dir;
    dir.write("report.md", "old");
    // The input has to be loaded before the output is opened, since opening a file for writing
    // normally empties it.
    const Ran r = render({"--input", "gone.json", "--output", "report.md"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_text(dir.path() / "report.md"), "old");
}

}  // namespace
}  // namespace trellan::cli::coverage
