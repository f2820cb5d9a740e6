/*
 * Declares command-line options on an ArgumentParser, one small function per option or option
 * group, each extending in place the parser it is given. add_common_args chains eight of them, and
 * build_analyzer_parser builds a whole subcommand from the common set, a source file positional,
 * the profiling group on request and a handler. Nothing is parsed here and no state is kept
 * between calls.
 */
#include "cli/options.h"

#include <cstdint>

namespace trellan::cli {

void add_compact_arg(ArgumentParser& p) {
    p.add_flag({"--compact"}).help("Output compact (single-line) JSON instead of pretty-printed");
}

void add_free_form_arg(ArgumentParser& p) {
    p.add_flag({"--free-form"}).help("Treat source as free-form COBOL");
}

void add_dialect_arg(ArgumentParser& p) {
    // The default is spelled in the choices, in default_value and in the help text, so a change
    // has to touch all three.
    p.add_option({"--dialect"})
        .choices({"ibm-enterprise"})
        .default_value(std::string("ibm-enterprise"))
        .help("COBOL dialect (default: ibm-enterprise)");
}

void add_error_recovery_arg(ArgumentParser& p) {
    p.add_option({"--error-recovery"})
        .choices({"fail-fast", "collect-all"})
        .default_value(std::string("collect-all"))
        .help("Error recovery mode (default: collect-all)");
}

void add_copybook_args(ArgumentParser& p) {
    p.add_repeatable({"--copybook-path"}).metavar("DIR").help("Directory to search for copybooks (repeatable)");
}

void add_define_args(ArgumentParser& p) {
    p.add_repeatable({"--define"})
        .metavar("SYMBOL[=VALUE]")
        .help("Define a conditional compilation symbol (repeatable)");
}

void add_output_arg(ArgumentParser& p) {
    p.add_option({"--output", "-o"}).metavar("FILE").help("Write output to FILE instead of stdout");
}

void add_encoding_arg(ArgumentParser& p) {
    p.add_option({"--encoding"})
        .default_value(std::string("utf-8"))
        .help("File encoding (default: utf-8)");
}

void add_profiling_args(ArgumentParser& p) {
    p.add_flag({"--profile"}).help("Profile the parse and include timing/memory metrics in output");
    // The default is a std::int64_t to go with ArgType::Int, and the help text repeats the 20 by
    // hand.
    p.add_option({"--profile-top-n"})
        .type(ArgType::Int)
        .default_value(std::int64_t{20})
        .metavar("N")
        .help("Number of top functions to include in profiling output (default: 20)");
    p.add_option({"--profile-output"})
        .metavar("PATH")
        .help("Write the binary profile dump to PATH (a file for one source file, a directory for batch)");
}

// A subcommand that calls this must not add one of these options itself, or it would declare that
// option twice.
void add_common_args(ArgumentParser& p) {
    add_compact_arg(p);
    add_free_form_arg(p);
    add_dialect_arg(p);
    add_error_recovery_arg(p);
    add_copybook_args(p);
    add_define_args(p);
    add_encoding_arg(p);
    add_output_arg(p);
}

void build_analyzer_parser(SubparserGroup& subparsers, const std::string& name, const std::string& help,
                           Handler func, bool profiling) {
    // Held by reference, so that what is added below lands in the parser the group handed out and
    // not in a copy.
    ArgumentParser& p = subparsers.add_parser(name, help);
    p.add_positional("file").help("Path to the COBOL source file");
    add_common_args(p);
    if (profiling) add_profiling_args(p);
    p.set_handler(std::move(func));
}

}  // namespace trellan::cli
