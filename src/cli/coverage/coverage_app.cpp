/*
 * Runs the coverage tool's command line from a single table that drives both registration and
 * dispatch. main builds the parser, lets it judge the arguments, then either prints what the
 * parser prepared or calls the table's function for the chosen command. Exceptions derived from
 * std::exception and others alike end here as an error line and a non-zero status. The exit flag
 * is separate from this path: it is only stored and read back through its two accessors.
 */
#include "cli/coverage/coverage_app.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "cli/coverage/generate.h"
#include "cli/coverage/render.h"
#include "cli/coverage/status.h"
#include "cli/coverage/validate.h"
#include "platform/files.h"

namespace trellan::cli::coverage {

namespace {

// One row per command. Adding a command means adding a row: create_parser hands its new subparser
// to add_options, and main finds `run` by comparing `name`.
struct Command {
    const char* name;
    const char* help;
    void (*add_options)(ArgumentParser&);
    int (*run)(const Args&);
};

// The commands in help order, each with its help text, its options and the
// function that runs it.
const Command kCommands[] = {
    {"status", "Show IO coverage status", add_status_options, cmd_status},
    {"generate", "Generate coverage artifact", add_generate_options, cmd_generate},
    {"validate", "Validate coverage artifact", add_validate_options, cmd_validate},
    {"render", "Render coverage artifact", add_render_options, cmd_render},
};

std::string epilog(const std::string& prog) {
    struct Example {
        const char* caption;
        const char* arguments;
    };
    static const Example examples[] = {
        {"Show coverage status for all variations", "status"},
        {"Show coverage for OPEN statements only", "status --verb OPEN"},
        {"Generate coverage artifact", "generate --test-results results.json"},
        {"Validate coverage artifact", "validate --artifact io-coverage.json"},
        {"Render as Markdown", "render --input io-coverage.json --output report.md"},
    };
    std::string text = "\nExamples:\n";
    // Puts a blank line between examples but not before the first. Each one becomes a caption line
    // such as "  # Generate coverage artifact" followed by the indented command line.
    bool first = true;
    for (const Example& e : examples) {
        if (!first) text += '\n';
        first = false;
        text += std::string("  # ") + e.caption + "\n";
        text += "  " + prog + " " + e.arguments + "\n";
    }
    return text;
}

// Shared by the whole process and never set back to false here.
bool exits_after = false;

void write_stderr(std::string_view text) {
    if (text.empty()) return;
    platform::write_stderr(text);
}

}  // namespace

void set_exits_after_command() { exits_after = true; }
bool exits_after_command() { return exits_after; }

std::unique_ptr<ArgumentParser> create_parser(const std::string& prog) {
    auto parser = std::make_unique<ArgumentParser>(prog);
    parser->description("Trellan IO Coverage Tools");
    // The examples always name the installed program, whatever the usage
    // line shows.
    parser->epilog(epilog("trellan-coverage"));
    parser->raw_text();
    SubparserGroup& commands = parser->add_subparsers("command", "Commands");
    for (const Command& c : kCommands) c.add_options(commands.add_parser(c.name, c.help));
    return parser;
}

// Building the parser happens inside the try as well, so a failure there is reported like one from
// a command.
int main(const std::vector<std::string>& arguments, const std::string& prog) {
    try {
        const std::unique_ptr<ArgumentParser> parser = create_parser(prog);
        const ParseOutcome outcome = parser->parse(arguments);
        // The parser has already settled the result, so its texts for both streams are passed on
        // and its status is returned without running a command.
        if (outcome.exit) {
            platform::write_stdout(outcome.out);
            write_stderr(outcome.err);
            return outcome.status;
        }
        const std::optional<std::string>& name = outcome.args.command();
        // Naming no command prints the full help on standard output, yet returns 1 so that a
        // calling script sees that nothing was done.
        if (!name) {
            platform::write_stdout(parser->format_help());
            return 1;
        }
        for (const Command& c : kCommands)
            if (*name == c.name) return c.run(outcome.args);
        // The parser is filled from the same table, so this guards against a name it accepts that
        // has no row.
        write_stderr("Error: unknown command " + *name + "\n");
        return 1;
    } catch (const platform::OutputIsInputError& e) {
        // Any file the command read, met by the write itself.
        write_stderr(std::string("Error: ") + e.what() + "\n");
        // Status 2 sets this failure apart. Its handler stands before the general one, and the
        // handlers below end in 1.
        return 2;
    } catch (const std::exception& e) {
        write_stderr(std::string("Error: ") + e.what() + "\n");
    } catch (...) {
        write_stderr("Error: unexpected failure\n");
    }
    // Reached only from the last two handlers, since each path through the try block returns by
    // itself.
    return 1;
}

}  // namespace trellan::cli::coverage
