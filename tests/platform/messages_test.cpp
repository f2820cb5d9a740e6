/*
 * Pins two kinds of text shown to users: file errors built from an errno value, and terminal
 * output with its control bytes escaped.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/messages.h"

using namespace trellan::platform;

TEST(FileErrorText, TheSystemsReasonAfterTheVerbAndThePath) {
    EXPECT_EQ(file_error_text("read", "unread.cbl", EACCES), "cannot read unread.cbl: Permission denied");
    EXPECT_EQ(file_error_text("write", "none/out.json", ENOENT),
              "cannot write none/out.json: No such file or directory");
    // This reason starts in lower case, while the others keep the capital letter of the C
    // library's wording.
    EXPECT_EQ(file_error_text("read", "loop.cbl", ELOOP), "cannot read loop.cbl: too many levels of symbolic links");
    EXPECT_EQ(system_reason(ENOSPC), "No space left on device");
}

TEST(TerminalText, ControlBytesAreEscapedAndTextStays) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Newlines stay, but tabs and carriage returns are escaped. A C1 control is shown by its code,
    // so c2 9b becomes \x9b, while a cut-off sequence is shown byte by byte. The NUL case passes
    // its length, 16, because the text would otherwise end at the NUL.
    const std::vector<Case> cases = {
        {"plain text, two\nlines\n", "plain text, two\nlines\n"},
        {std::string("NUL \0 STX \x02 BS \b", 16), "NUL \\x00 STX \\x02 BS \\x08"},
        {"ESC \x1b[31m red \x7f", "ESC \\x1b[31m red \\x7f"},
        {"tab\there\rback", "tab\\there\\rback"},
        // C1 controls, which some terminals act on as ESC sequences.
        {"csi \xc2\x9b" "2J nel \xc2\x85", "csi \\x9b2J nel \\x85"},
        // Printable non-ASCII text stays; bytes of no character are escaped.
        {"caf\xc3\xa9 \xe2\x82\xac \xc2\xa0", "caf\xc3\xa9 \xe2\x82\xac \xc2\xa0"},
        {"bad \xff\xfe cut \xe2\x82", "bad \\xff\\xfe cut \\xe2\\x82"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(terminal_text(c.in), c.out) << c.out;
}
