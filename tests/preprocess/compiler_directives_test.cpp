/*
 * Checks the pass that blanks PROCESS and CBL option lines, which count only ahead of a program:
 * at the start of the text or after an END PROGRAM. Blanked lines keep their line ends and one
 * blank per character, so columns and line numbers stay as they were. One entry point returns the
 * text in every case, the other an empty result when no line was blanked. The last test runs this
 * pass and the conditional compilation pass over whole corpus programs and expects no change.
 */
#include "preprocess/compiler_directives.h"

#include <gtest/gtest.h>

#include "corpus.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "preprocess/conditional_compilation.h"

namespace trellan::preprocess {
namespace {

struct DirectiveCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    std::string name;
    std::string in;
    // Blanks at line ends are significant here, as they stand for the characters that were
    // removed.
    std::string out;
};

class StripDirectives : public ::testing::TestWithParam<DirectiveCase> {};

TEST_P(StripDirectives, BlanksOnlyOptionLinesAheadOfAProgram) {
    const auto& c = GetParam();
    EXPECT_EQ(strip_compiler_directives(c.in), c.out);
    // Blanking keeps the text's shape: a second pass changes nothing.
    EXPECT_EQ(strip_compiler_directives(c.out), c.out);
}

// "PROCESS OPT(2)" turns into 14 blanks. A sequence number ahead of an option is blanked with it,
// so "000100 PROCESS LIB" gives 18, while the number on the next line stays. U+2028, vertical tab
// and form feed end lines as well, which puts PROCESS X on a line of its own. An END PROGRAM on a
// program's first line does not open the way for options, so the CBL after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripDirectives,
    ::testing::Values(
        DirectiveCase{"Column1", "PROCESS OPT(2)\nCBL APOST\n       IDENTIFICATION DIVISION.\n",
                      "              \n         \n       IDENTIFICATION DIVISION.\n"},
        DirectiveCase{"LowerCaseIndented", "  process nodynam\n cbl\n       ID DIVISION.\n",
                      "                 \n    \n       ID DIVISION.\n"},
        DirectiveCase{"AfterSequenceNumber", "000100 PROCESS LIB\n000200 IDENTIFICATION DIVISION.\n",
                      "                  \n000200 IDENTIFICATION DIVISION.\n"},
        DirectiveCase{"CommentsAndBlankLinesBetween",
                      "      * options\n\nCBL LIST\n       IDENTIFICATION DIVISION.\n",
                      "      * options\n\n        \n       IDENTIFICATION DIVISION.\n"},
        DirectiveCase{"NotInsideAProgram",
                      "       IDENTIFICATION DIVISION.\n       PROCEDURE DIVISION.\n       PROCESS.\n"
                      "           CBL X.\n",
                      "       IDENTIFICATION DIVISION.\n       PROCEDURE DIVISION.\n       PROCESS.\n"
                      "           CBL X.\n"},
        DirectiveCase{"AfterEndProgramOfABatch",
                      "       ID DIVISION.\n       END PROGRAM A.\nPROCESS OPT\n       ID DIVISION.\n",
                      "       ID DIVISION.\n       END PROGRAM A.\n           \n       ID DIVISION.\n"},
        DirectiveCase{"EndProgramInAnyCaseAfterBlanksAndTabs",
                      "       ID DIVISION.\n       end \t ProGram b.\ncbl x\n",
                      "       ID DIVISION.\n       end \t ProGram b.\n     \n"},
        DirectiveCase{"EndGluedToAWordIsNoEndProgram",
                      "       ID DIVISION.\n       X-END PROGRAM.\n       ENDPROGRAM.\nCBL X\n",
                      "       ID DIVISION.\n       X-END PROGRAM.\n       ENDPROGRAM.\nCBL X\n"},
        DirectiveCase{"EndProgramOnTheProgramsFirstLineOpensNothing", "       END PROGRAM A.\nCBL X\n",
                      "       END PROGRAM A.\nCBL X\n"},
        DirectiveCase{"OtherLineBreaks",
                      "       ID DIVISION.\xe2\x80\xa8 END PROGRAM A.\x0b\x0cPROCESS X\r\n ID.",
                      "       ID DIVISION.\xe2\x80\xa8 END PROGRAM A.\x0b\x0c         \r\n ID."},
        DirectiveCase{"WordsThatOnlyBeginLikeDirectives", "PROCESSING\nCBLX\n", "PROCESSING\nCBLX\n"},
        DirectiveCase{"CrLfAndNoFinalLineEnd", "CBL A\r\nPROCESS B", "     \r\n         "},
        DirectiveCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(StripDirectives, NonAsciiKeepsOneBlankPerCharacter) {
    // The option line has 7 characters in 8 bytes and becomes 7 blanks, so the text gets a byte
    // shorter while its columns hold.
    EXPECT_EQ(strip_compiler_directives("CBL 'é'\nX\n"), "       \nX\n");
}

// The pass hands back nothing when it blanks no line, so that the caller
// goes on with its own text; END PROGRAM is found wherever it falls in the
// scan's sixteen-byte blocks, in any case.
TEST(StripDirectives, ReportsWhetherItBlankedAndFindsEndProgramAtAnyOffset) {
    EXPECT_FALSE(strip_compiler_directives_if_any("       ID DIVISION.\n       PROGRAM-ID. A.\n"));
    EXPECT_FALSE(strip_compiler_directives_if_any(""));
    // value_or turns an empty result into a text that cannot match, so the check fails cleanly
    // without reading an empty optional.
    EXPECT_EQ(strip_compiler_directives_if_any("CBL A\nX\n").value_or("none"), "     \nX\n");
    // Forty successive offsets exceed two blocks, so the phrase starts at every position within a
    // block and also runs across block edges.
    for (std::size_t pad = 0; pad < 40; ++pad) {
        for (const std::string end : {"END PROGRAM", "end program", "End  Program"}) {
            const std::string head = "       ID DIVISION.\n" + std::string(pad, ' ') + end + " A.\n";
            // The head must come back untouched, with only the five characters of "CBL X" blanked.
            EXPECT_EQ(strip_compiler_directives_if_any(head + "CBL X\n").value_or("none"), head + "     \n")
                << pad << ' ' << end;
            // PROGRAM glued to a word before END, or no END at all: no option line may follow.
            const std::string glued = "       ID DIVISION.\n" + std::string(pad, 'G') + "-" + end + " A.\nCBL X\n";
            // With a pad of 0 only the hyphen stands before END, and that alone is enough to make
            // END part of a longer word.
            EXPECT_FALSE(strip_compiler_directives_if_any(glued)) << pad << ' ' << end;
        }
    }
}

}  // namespace
}  // namespace trellan::preprocess

namespace trellan::preprocess {
namespace {

// The NIST programs hold no option statements and no conditional
// directives: both passes must leave every one of them as it is.
TEST(StripDirectives, CorpusProgramsAreLeftAsTheyAre) {
    namespace fs = std::filesystem;
    int seen = 0;
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const fs::path entry : files) {
        // Binary mode hands the line ends to the passes exactly as stored, so the comparison
        // covers them too.
        std::ifstream in(entry, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(strip_compiler_directives(text), text) << entry;
        // The second pass runs with a variable defined, yet without directives to test it the
        // definition must have no effect on the text.
        EXPECT_EQ(preprocess_conditional_compilation(text, {{"DEBUG", "TRUE"}}), text) << entry;
        ++seen;
    }
    // Without this count a nearly empty corpus would let the loop pass while checking next to
    // nothing.
    EXPECT_GT(seen, 300);
}

}  // namespace
}  // namespace trellan::preprocess
