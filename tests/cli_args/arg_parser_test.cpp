/*
 * Drives ArgumentParser from word lists and checks the outcome that parse returns: whether to
 * exit, the status, the texts for the two output streams and the parsed Args. Most tests start
 * from a fresh demo() parser, whose top level hands the words after a subcommand name to that
 * subcommand's own parser. Help pages and error messages are compared as whole strings, so a
 * change in wrapping, column or wording shows up here. The parse tests then read values from Args
 * under option names without leading dashes and with underscores inside.
 */
#include "cli/args/arg_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trellan::cli {
namespace {

// A parser shaped like the real command lines: a top level with --version and
// three subcommands covering every kind of argument.
std::unique_ptr<ArgumentParser> demo() {
    auto p = std::make_unique<ArgumentParser>("demo");
    p->description("A demonstration tool.");
    p->add_version("demo 1.2");
    // The name given here is the key under which the chosen subcommand is stored, so
    // text("command") gives "run" after a run line.
    auto& sp = p->add_subparsers("command");

    auto& run = sp.add_parser("run", "Run a file");
    run.add_positional("file").help("Path to the COBOL source file");
    // Being optional, it shows as [path] in the usage, and leaving it out is no error: the key
    // then exists without a value.
    run.add_positional("path").optional().help("Dot-separated AST path (e.g., procedure.MAIN-LOGIC.display)");
    run.add_flag({"--compact"}).help("Output compact (single-line) JSON instead of pretty-printed");
    run.add_option({"--dialect"}).choices({"ibm-enterprise"}).default_value(std::string("ibm-enterprise"))
        .help("COBOL dialect (default: ibm-enterprise)");
    run.add_option({"--error-recovery"}).choices({"fail-fast", "collect-all"})
        .default_value(std::string("collect-all")).help("Error recovery mode (default: collect-all)");
    // The metavar stands for the value in usage and help; each occurrence on the command line adds
    // one entry to the list.
    run.add_repeatable({"--define"}).metavar("SYMBOL[=VALUE]")
        .help("Define a conditional compilation symbol (repeatable)");
    // The first spelling alone appears in the usage and gives the key "output". The help shows
    // both spellings, and errors join them as "--output/-o".
    run.add_option({"--output", "-o"}).metavar("FILE").help("Write output to FILE instead of stdout");
    run.add_flag({"--errors"}).help("Include parse errors and warnings in output");
    run.add_flag({"--profile"}).help("Profile the parse and include timing/memory metrics in output");
    run.add_option({"--profile-top-n"}).type(ArgType::Int).default_value(std::int64_t{20}).metavar("N")
        .help("Number of top functions to include in profiling output (default: 20)");
    run.add_option({"--profile-output"}).metavar("PATH").help("Write the binary profile dump to PATH");
    // The 7 is an arbitrary mark: DefaultsAndHandler gets it back when it calls the handler
    // through the parsed Args.
    run.set_handler([](const Args&) { return 7; });

    auto& many = sp.add_parser("many", "Take many files");
    // With zero_or_more the subcommand accepts an empty command line and yields an empty list.
    many.add_positional("files").zero_or_more().help("Paths to COBOL source files");
    many.add_option({"--rate"}).type(ArgType::Float).default_value(0.0).metavar("RATE")
        .help("Fraction of cells (0.0-1.0) to leave blank (default: 0.0)");
    many.add_option({"--rows", "-n"}).type(ArgType::Int).default_value(std::int64_t{10}).metavar("N")
        .help("Number of records to generate (default: 10)");
    many.add_option({"--mode"}).choices({"happy", "branches", "all"}).default_value(std::string("happy"))
        .help("Scenario strategy");

    auto& gen = sp.add_parser("gen", "Generate");
    // No metavar is set, so the help derives TEST_RESULTS from the option name. Being required,
    // the option stands in the usage without brackets.
    gen.add_option({"--test-results"}).required().help("Path to test results JSON file");
    return p;
}

// Options come before positionals although file and path were added first. Once the usage needs
// wrapping, the positionals start a line of their own. Continuation lines are indented to the
// first argument: "usage: demo run " has 16 characters, hence 16 blanks.
const char* kRunUsage =
    "usage: demo run [-h] [--compact] [--dialect {ibm-enterprise}]\n"
    "                [--error-recovery {fail-fast,collect-all}]\n"
    "                [--define SYMBOL[=VALUE]] [--output FILE] [--errors]\n"
    "                [--profile] [--profile-top-n N] [--profile-output PATH]\n"
    "                file [path]\n";
// Also expected for words that no parser could place, even when a subcommand was recognized,
// because the top level reports those.
const char* kTopUsage = "usage: demo [-h] [--version] {run,many,gen} ...\n";
// The options end at column 76, yet the positional still moves to the next line, as it does
// whenever the usage does not fit on one.
const char* kManyUsage =
    "usage: demo many [-h] [--rate RATE] [--rows N] [--mode {happy,branches,all}]\n"
    "                 [files ...]\n";

// Help is a normal end: the text goes to out, err stays empty and the status is 0. The help column
// follows the widest entry: 2 blanks, 14 characters of {run,many,gen} and 2 blanks of gap put the
// texts at column 18.
TEST(ArgParserHelp, TopLevelListsSubcommandsAndOptions) {
    auto out = demo()->parse({"-h"});
    EXPECT_TRUE(out.exit);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(out.out,
              "usage: demo [-h] [--version] {run,many,gen} ...\n"
              "\n"
              "A demonstration tool.\n"
              "\n"
              "positional arguments:\n"
              "  {run,many,gen}\n"
              "    run           Run a file\n"
              "    many          Take many files\n"
              "    gen           Generate\n"
              "\n"
              "options:\n"
              "  -h, --help      show this help message and exit\n"
              "  --version       show program's version number and exit\n");
}

// Here the help column sits at its limit of 24, leaving 54 of the 78 columns for text. An entry
// that leaves no gap of two blanks gets a line of its own: "--output FILE, -o FILE" already ends
// at column 24. "Run a file" is absent, because the text given to add_parser shows only in the
// parent's table.
TEST(ArgParserHelp, SubcommandPageWrapsUsageAndHelpTexts) {
    auto out = demo()->parse({"run", "--help"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out,
              std::string(kRunUsage) +
                  "\n"
                  "positional arguments:\n"
                  "  file                  Path to the COBOL source file\n"
                  "  path                  Dot-separated AST path (e.g., procedure.MAIN-\n"
                  "                        LOGIC.display)\n"
                  "\n"
                  "options:\n"
                  "  -h, --help            show this help message and exit\n"
                  "  --compact             Output compact (single-line) JSON instead of pretty-\n"
                  "                        printed\n"
                  "  --dialect {ibm-enterprise}\n"
                  "                        COBOL dialect (default: ibm-enterprise)\n"
                  "  --error-recovery {fail-fast,collect-all}\n"
                  "                        Error recovery mode (default: collect-all)\n"
                  "  --define SYMBOL[=VALUE]\n"
                  "                        Define a conditional compilation symbol (repeatable)\n"
                  "  --output FILE, -o FILE\n"
                  "                        Write output to FILE instead of stdout\n"
                  "  --errors              Include parse errors and warnings in output\n"
                  "  --profile             Profile the parse and include timing/memory metrics in\n"
                  "                        output\n"
                  "  --profile-top-n N     Number of top functions to include in profiling output\n"
                  "                        (default: 20)\n"
                  "  --profile-output PATH\n"
                  "                        Write the binary profile dump to PATH\n");
}

// An option with choices and no metavar shows the choice set as its value. Help that passes 54
// characters wraps even for a short remainder, so "0.0)" lands alone on a line.
TEST(ArgParserHelp, RepeatedPositionalAndRequiredOption) {
    auto many = demo()->parse({"many", "-h"});
    EXPECT_EQ(many.out,
              std::string(kManyUsage) +
                  "\n"
                  "positional arguments:\n"
                  "  files                 Paths to COBOL source files\n"
                  "\n"
                  "options:\n"
                  "  -h, --help            show this help message and exit\n"
                  "  --rate RATE           Fraction of cells (0.0-1.0) to leave blank (default:\n"
                  "                        0.0)\n"
                  "  --rows N, -n N        Number of records to generate (default: 10)\n"
                  "  --mode {happy,branches,all}\n"
                  "                        Scenario strategy\n");
    // This subcommand has no positionals, and the page then leaves out that heading altogether.
    auto gen = demo()->parse({"gen", "-h"});
    EXPECT_EQ(gen.out,
              "usage: demo gen [-h] --test-results TEST_RESULTS\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  --test-results TEST_RESULTS\n"
              "                        Path to test results JSON file\n");
}

TEST(ArgParserHelp, RawDescriptionAndEpilogKeepTheirLines) {
    ArgumentParser p("tool");
    // With raw_text the line breaks and indents of the epilog survive instead of being refilled
    // into a paragraph. The newline at its start adds no second blank line before "Examples:", and
    // the page ends with a single newline.
    p.description("Tools").epilog("\nExamples:\n  # First\n  tool status\n\n  # Second\n  tool x\n").raw_text();
    auto out = p.parse({"--help"});
    EXPECT_EQ(out.out,
              "usage: tool [-h]\n\nTools\n\noptions:\n  -h, --help  show this help message and exit\n\n"
              "Examples:\n  # First\n  tool status\n\n  # Second\n  tool x\n");
}

TEST(ArgParserHelp, VersionPrintsItsText) {
    auto out = demo()->parse({"--version"});
    EXPECT_TRUE(out.exit);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "demo 1.2\n");
    // An unambiguous prefix of a long option counts as the option itself.
    auto prefix = demo()->parse({"--vers"});
    EXPECT_EQ(prefix.out, "demo 1.2\n");
}

// The full subcommand table of trellan: the usage line wraps the long
// choice list on lines of its own and long help texts wrap at column 78.
TEST(ArgParserHelp, LongSubcommandTableWraps) {
    const std::vector<std::pair<std::string, std::string>> subs = {
        {"parse", "Parse a COBOL source file to AST JSON"},
        {"batch", "Parse multiple COBOL files in parallel"},
        {"tokenize", "Tokenize a COBOL source file"},
        {"preprocess", "Preprocess fixed-format COBOL to free-form"},
        {"expand", "Expand COPY statements (copybooks)"},
        {"gen-data", "Generate synthetic CSV test data from a copybook record layout"},
        {"gen-fixtures", "Generate program-scoped test fixtures (boundary mocks/asserts) for a COBOL program"},
        {"analyze", "Analyze dynamic CALL targets in COBOL source"},
        {"dead-code", "Detect unreferenced paragraphs/sections (dead code)"},
        {"unused-variables", "Detect DATA DIVISION items never referenced in PROCEDURE DIVISION"},
        {"program-flow", "Display program control flow graph (paragraphs, PERFORM, GO TO, CALL)"},
        {"recursion-check", "Detect PERFORM/GO TO cycles and self-recursive CALLs that risk an infinite loop"},
        {"complexity", "Compute per-paragraph cyclomatic complexity and maintainability metrics"},
        {"health", "Compute a composite technical-debt score (complexity, redundancy, control-flow smells, size) with a top-offenders breakdown"},
        {"io-sequence", "Validate file I/O operation ordering (OPEN/READ/WRITE/CLOSE lifecycle)"},
        {"move-type-check", "Check MOVE statement data category compatibility"},
        {"linkage-check", "Validate LINKAGE SECTION items against CALL/ENTRY USING clauses"},
        {"language-env", "Detect COBOL intrinsic functions and IBM Language Environment service calls"},
        {"ims-dli", "Extract IMS DLI segment references from CBLTDLI/AIBTDLI/CEETDLI calls"},
        {"data-items", "Compute byte offset, byte length, REDEFINES chains, and level-88 condition values for every data item in the program"}};
    ArgumentParser p("trellan");
    p.description("Parse, tokenize, preprocess, and analyze COBOL source files.");
    p.add_version("x");
    auto& sp = p.add_subparsers("command");
    // No handler is set, since this test only formats help and provokes an error.
    for (auto& [name, help] : subs) sp.add_parser(name, help);
    // The choice list contains no blanks, so it cannot be broken and runs past column 78 on a line
    // of its own, with "..." pushed to the next. In the table, the texts start at column 24 and
    // may break after a hyphen, as in "top-" and "offenders".
    EXPECT_EQ(p.format_help(),
              "usage: trellan [-h] [--version]\n"
              "               {parse,batch,tokenize,preprocess,expand,gen-data,gen-fixtures,analyze,dead-code,unused-variables,program-flow,recursion-check,complexity,health,io-sequence,move-type-check,linkage-check,language-env,ims-dli,data-items}\n"
              "               ...\n"
              "\n"
              "Parse, tokenize, preprocess, and analyze COBOL source files.\n"
              "\n"
              "positional arguments:\n"
              "  {parse,batch,tokenize,preprocess,expand,gen-data,gen-fixtures,analyze,dead-code,unused-variables,program-flow,recursion-check,complexity,health,io-sequence,move-type-check,linkage-check,language-env,ims-dli,data-items}\n"
              "    parse               Parse a COBOL source file to AST JSON\n"
              "    batch               Parse multiple COBOL files in parallel\n"
              "    tokenize            Tokenize a COBOL source file\n"
              "    preprocess          Preprocess fixed-format COBOL to free-form\n"
              "    expand              Expand COPY statements (copybooks)\n"
              "    gen-data            Generate synthetic CSV test data from a copybook\n"
              "                        record layout\n"
              "    gen-fixtures        Generate program-scoped test fixtures (boundary\n"
              "                        mocks/asserts) for a COBOL program\n"
              "    analyze             Analyze dynamic CALL targets in COBOL source\n"
              "    dead-code           Detect unreferenced paragraphs/sections (dead code)\n"
              "    unused-variables    Detect DATA DIVISION items never referenced in\n"
              "                        PROCEDURE DIVISION\n"
              "    program-flow        Display program control flow graph (paragraphs,\n"
              "                        PERFORM, GO TO, CALL)\n"
              "    recursion-check     Detect PERFORM/GO TO cycles and self-recursive CALLs\n"
              "                        that risk an infinite loop\n"
              "    complexity          Compute per-paragraph cyclomatic complexity and\n"
              "                        maintainability metrics\n"
              "    health              Compute a composite technical-debt score (complexity,\n"
              "                        redundancy, control-flow smells, size) with a top-\n"
              "                        offenders breakdown\n"
              "    io-sequence         Validate file I/O operation ordering\n"
              "                        (OPEN/READ/WRITE/CLOSE lifecycle)\n"
              "    move-type-check     Check MOVE statement data category compatibility\n"
              "    linkage-check       Validate LINKAGE SECTION items against CALL/ENTRY\n"
              "                        USING clauses\n"
              "    language-env        Detect COBOL intrinsic functions and IBM Language\n"
              "                        Environment service calls\n"
              "    ims-dli             Extract IMS DLI segment references from\n"
              "                        CBLTDLI/AIBTDLI/CEETDLI calls\n"
              "    data-items          Compute byte offset, byte length, REDEFINES chains,\n"
              "                        and level-88 condition values for every data item in\n"
              "                        the program\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  --version             show program's version number and exit\n");
    // The usage in front of an error wraps just as on the help page, but the error itself stays on
    // one line however long the list of choices is.
    EXPECT_EQ(p.parse({"nope"}).err,
              "usage: trellan [-h] [--version]\n"
              "               {parse,batch,tokenize,preprocess,expand,gen-data,gen-fixtures,analyze,dead-code,unused-variables,program-flow,recursion-check,complexity,health,io-sequence,move-type-check,linkage-check,language-env,ims-dli,data-items}\n"
              "               ...\n"
              "trellan: error: argument command: invalid choice: 'nope' (choose from 'parse', 'batch', 'tokenize', 'preprocess', 'expand', 'gen-data', 'gen-fixtures', 'analyze', 'dead-code', 'unused-variables', 'program-flow', 'recursion-check', 'complexity', 'health', 'io-sequence', 'move-type-check', 'linkage-check', 'language-env', 'ims-dli', 'data-items')\n");
}

// One failing command line, without the program name. The usage ends with its own newline, while
// the error has none because the test adds it.
struct UsageErrorCase {
    std::vector<std::string> words;
    // Shows which level reports the error: the subcommand's usage when its own parsing fails, the
    // top-level usage for words left over afterwards.
    std::string usage;
    std::string error;  // the line after the usage
};

class ArgParserUsageError : public ::testing::TestWithParam<UsageErrorCase> {};

// Nothing may go to out on a usage error, so a caller that redirects the normal output does not
// find the message in it.
TEST_P(ArgParserUsageError, PrintsUsageAndErrorWithStatus2) {
    const auto& c = GetParam();
    auto out = demo()->parse(c.words);
    EXPECT_TRUE(out.exit);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(out.err, c.usage + c.error + "\n");
}

// Who reports depends on when the problem is found. In {"run", "x", "y", "z"} file takes x and
// path takes y, so run succeeds and the top level complains about z. In {"run", "-lead.cbl"} file
// stays empty, so run itself fails. Choices are compared with case, an option is not accepted as
// the value of another, and a prefix matching several options is refused with all candidates
// named. Words like "-q" or "--foo" do not bring up the file name hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgParserUsageError,
    ::testing::Values(
        UsageErrorCase{{"run"}, kRunUsage, "demo run: error: the following arguments are required: file"},
        // A file whose name begins with "-" reads as an unknown option: that
        // is what the message names, not the file it leaves missing.
        UsageErrorCase{{"run", "-lead.cbl"}, kRunUsage,
                       "demo run: error: unknown option: -lead.cbl (a file whose name begins with '-' goes after "
                       "'--', or is written './-lead.cbl')"},
        UsageErrorCase{{"run", "--compact", "-x/y.cbl", "-z.cbl"}, kRunUsage,
                       "demo run: error: unknown option: -x/y.cbl (a file whose name begins with '-' goes after "
                       "'--', or is written './-x/y.cbl')"},
        UsageErrorCase{{"run", "--prof", "x"}, kRunUsage,
                       "demo run: error: ambiguous option: --prof could match --profile, --profile-top-n, "
                       "--profile-output"},
        UsageErrorCase{{"run", "x", "--prof=3"}, kRunUsage,
                       "demo run: error: ambiguous option: --prof=3 could match --profile, --profile-top-n, "
                       "--profile-output"},
        UsageErrorCase{{"run", "x", "--error", "a"}, kRunUsage,
                       "demo run: error: ambiguous option: --error could match --error-recovery, --errors"},
        UsageErrorCase{{"run", "x", "--dialect", "IBM"}, kRunUsage,
                       "demo run: error: argument --dialect: invalid choice: 'IBM' (choose from 'ibm-enterprise')"},
        UsageErrorCase{{"run", "x", "--profile-top-n", "x5"}, kRunUsage,
                       "demo run: error: argument --profile-top-n: invalid int value: 'x5'"},
        UsageErrorCase{{"run", "x", "--output"}, kRunUsage,
                       "demo run: error: argument --output/-o: expected one argument"},
        UsageErrorCase{{"run", "x", "--output", "--errors"}, kRunUsage,
                       "demo run: error: argument --output/-o: expected one argument"},
        UsageErrorCase{{"run", "x", "--compact=1"}, kRunUsage,
                       "demo run: error: argument --compact: ignored explicit argument '1'"},
        UsageErrorCase{{"run", "x", "y", "z"}, kTopUsage, "demo: error: unrecognized arguments: z"},
        UsageErrorCase{{"run", "x", "--foo", "-q"}, kTopUsage, "demo: error: unrecognized arguments: --foo -q"},
        UsageErrorCase{{"--foo", "run", "x"}, kTopUsage, "demo: error: unrecognized arguments: --foo"},
        // A word of the subcommand that looks like a file name gets the way
        // to give it; one before the subcommand does not.
        UsageErrorCase{{"run", "x", "-y.cbl", "-q"}, kTopUsage,
                       "demo: error: unrecognized arguments: -y.cbl -q (a file whose name begins with '-' goes "
                       "after '--', or is written './-y.cbl')"},
        UsageErrorCase{{"-y.cbl", "run", "x"}, kTopUsage, "demo: error: unrecognized arguments: -y.cbl"},
        UsageErrorCase{{"nope"}, kTopUsage,
                       "demo: error: argument command: invalid choice: 'nope' (choose from 'run', 'many', 'gen')"},
        UsageErrorCase{{"many", "--rate", "abc"}, kManyUsage,
                       "demo many: error: argument --rate: invalid float value: 'abc'"},
        UsageErrorCase{{"many", "--mode", "Happy"}, kManyUsage,
                       "demo many: error: argument --mode: invalid choice: 'Happy' (choose from 'happy', "
                       "'branches', 'all')"},
        UsageErrorCase{{"gen"}, "usage: demo gen [-h] --test-results TEST_RESULTS\n",
                       "demo gen: error: the following arguments are required: --test-results"}));

TEST(ArgParserParse, DefaultsAndHandler) {
    auto out = demo()->parse({"run", "prog.cbl"});
    ASSERT_FALSE(out.exit) << out.err;
    const Args& a = out.args;
    EXPECT_EQ(a.command(), "run");
    EXPECT_EQ(a.text("command"), "run");
    EXPECT_EQ(a.text("file"), "prog.cbl");
    // has() tells whether the subcommand declares the key, not whether the user gave it: path is
    // known but has no value, whereas rate below is unknown to run.
    EXPECT_TRUE(a.has("path"));
    EXPECT_EQ(a.text("path"), std::nullopt);
    EXPECT_FALSE(a.flag("compact"));
    EXPECT_EQ(a.text("dialect"), "ibm-enterprise");
    // The dash inside "--error-recovery" becomes an underscore in the key.
    EXPECT_EQ(a.text("error_recovery"), "collect-all");
    EXPECT_TRUE(a.has("define"));
    EXPECT_TRUE(a.list("define").empty());
    EXPECT_EQ(a.text("output"), std::nullopt);
    EXPECT_EQ(a.integer("profile_top_n"), 20);
    EXPECT_FALSE(a.has("rate"));  // another subcommand's option
    // Checked with ASSERT because the next line calls it.
    ASSERT_TRUE(a.handler());
    // The handler travels inside the Args and receives those same Args when called.
    EXPECT_EQ(a.handler()(a), 7);
}

TEST(ArgParserParse, ValueFormsPrefixesAndRepeats) {
    auto out = demo()->parse({"run", "x", "-ofile", "--define=A", "--comp", "--define", "B=1",
                              "--profile-top-n=-5", "--err", "fail-fast"});
    // "--err" fits both --error-recovery and --errors: ambiguous.
    EXPECT_EQ(out.status, 2);

    // "--error-r" is just long enough to rule out --errors. The line also covers a value attached
    // to a short option (-ofile), values after an equals sign, one of them negative, and the flag
    // prefix "--comp".
    out = demo()->parse({"run", "--errors", "x", "-ofile", "--define=A", "--comp", "--define", "B=1",
                         "--profile-top-n=-5", "--error-r", "fail-fast", "--output", "last.json"});
    ASSERT_FALSE(out.exit) << out.err;
    // Refers into out, so it is good only for this parse: once out is assigned again below, it
    // would show the new values. The later checks therefore read out.args directly.
    const Args& a = out.args;
    EXPECT_TRUE(a.flag("errors"));  // exact spelling wins over the longer --error-recovery
    EXPECT_TRUE(a.flag("compact"));
    EXPECT_EQ(a.list("define"), (std::vector<std::string>{"A", "B=1"}));
    EXPECT_EQ(a.integer("profile_top_n"), -5);
    EXPECT_EQ(a.text("error_recovery"), "fail-fast");
    EXPECT_EQ(a.text("output"), "last.json");  // the last occurrence wins

    // "--output=" gives an empty string, which differs from an option left out, where text() has
    // no value. Integers may have blanks around them and single underscores between digits, so "
    // 1_000 " reads as 1000.
    out = demo()->parse({"run", "x", "--output=", "--profile-top-n", " 1_000 "});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_EQ(out.args.text("output"), "");
    EXPECT_EQ(out.args.integer("profile_top_n"), 1000);
}

TEST(ArgParserParse, PositionalsMixWithOptions) {
    // Flags take no word after them, so x.cbl fills file and procedure.main fills path, although
    // --errors stands between them.
    auto out = demo()->parse({"run", "--compact", "x.cbl", "--errors", "procedure.main"});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_EQ(out.args.text("file"), "x.cbl");
    EXPECT_EQ(out.args.text("path"), "procedure.main");

    // The key is there even without any words, so callers can read the list without asking first.
    out = demo()->parse({"many"});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_TRUE(out.args.has("files"));
    EXPECT_TRUE(out.args.list("files").empty());

    // One list is gathered from three separate places; 5 and 0.25 do not end up in it because -n
    // and --rate take them as values. 0.25 has an exact binary form, so comparing for equality is
    // sound.
    out = demo()->parse({"many", "a", "-n", "5", "b", "--rate", "0.25", "c"});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_EQ(out.args.list("files"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(out.args.integer("rows"), 5);
    EXPECT_EQ(out.args.real("rate"), 0.25);
}

TEST(ArgParserParse, DoubleDashEndsOptions) {
    // The "--" itself is dropped, and what follows fills the positionals in order. The word
    // "--errors" therefore becomes the path and the flag stays false.
    auto out = demo()->parse({"run", "--", "-weird.cbl", "--errors"});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_EQ(out.args.text("file"), "-weird.cbl");
    EXPECT_EQ(out.args.text("path"), "--errors");
    EXPECT_FALSE(out.args.flag("errors"));
}

TEST(ArgParserParse, LoneDashAndNegativeNumbersAreWords) {
    // A single "-" is an ordinary word and may fill a positional. "-3" is taken as the value of
    // the option before it because it reads as a number, unlike "--errors" after --output in the
    // error cases.
    auto out = demo()->parse({"run", "-", "--profile-top-n", "-3"});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_EQ(out.args.text("file"), "-");
    EXPECT_EQ(out.args.integer("profile_top_n"), -3);
}

// Naming no subcommand is not a usage error: parse asks for no exit, and the key "command" exists
// without a value. A caller has to test the handler before calling it.
TEST(ArgParserParse, NoSubcommandLeavesNoHandler) {
    auto out = demo()->parse({});
    ASSERT_FALSE(out.exit) << out.err;
    EXPECT_FALSE(out.args.handler());
    EXPECT_EQ(out.args.command(), std::nullopt);
    EXPECT_TRUE(out.args.has("command"));
}

TEST(ArgParserParse, FloatAndIntForms) {
    // One value and whether the parser should accept it; a refused value shows as a request to
    // exit.
    struct Case {
        std::string word;
        bool ok;
    };
    // A float may have an exponent, lack the digit before the point, be "inf" or hold underscores
    // between digits. Hexadecimal, an exponent without digits, a lone point and an empty word are
    // refused. "-.5" also shows that a negative number without a leading zero is not mistaken for
    // an option.
    for (const Case& c : std::vector<Case>{{"1e3", true}, {"-.5", true}, {"inf", true}, {"1_0.5", true},
                                           {"0x10", false}, {"1e", false}, {".", false}, {"", false}}) {
        auto out = demo()->parse({"many", "--rate", c.word});
        EXPECT_EQ(!out.exit, c.ok) << c.word;
    }
    // A plus sign and leading zeros are fine, and 007 is not refused. Two underscores in a row and
    // a decimal point are not allowed. The last word has 20 digits and exceeds the largest 64-bit
    // integer, 9223372036854775807, so it is refused rather than wrapped around.
    for (const Case& c : std::vector<Case>{{"+7", true}, {"007", true}, {"1__0", false}, {"5.0", false},
                                           {"99999999999999999999", false}}) {
        auto out = demo()->parse({"many", "--rows", c.word});
        EXPECT_EQ(!out.exit, c.ok) << c.word;
    }
}

TEST(ArgParserParse, HyphenatedWordsBreakLikeTextwrap) {
    ArgumentParser p("x");
    p.add_flag({"--a-very-long-option-name"})
        .help("alpha beta gamma delta epsilon zeta eta theta iota kappa-lambda-mu nu");
    // The flag's help wraps at 54 columns; the break falls after "kappa-".
    auto out = p.parse({"-h"});
    // The option name is too long to share a line with its help, so the text starts below it at
    // column 24. The words up to "iota" take 50 columns; a blank and "kappa-" would make 57, more
    // than the 54 available, so the whole hyphenated word stands on the next line.
    EXPECT_NE(out.out.find("  --a-very-long-option-name\n"
                           "                        alpha beta gamma delta epsilon zeta eta theta iota\n"
                           "                        kappa-lambda-mu nu\n"),
              std::string::npos)
        << out.out;
}

}  // namespace
}  // namespace trellan::cli
