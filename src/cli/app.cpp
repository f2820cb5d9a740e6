#include "cli/app.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

#include "cli/cmd_analyze.h"
#include "cli/cmd_complexity.h"
#include "cli/cmd_data_items.h"
#include "cli/cmd_dead_code.h"
#include "cli/cmd_expand.h"
#include "cli/cmd_gen_data.h"
#include "cli/cmd_gen_fixtures.h"
#include "cli/cmd_health.h"
#include "cli/cmd_ims_dli.h"
#include "cli/cmd_io_sequence.h"
#include "cli/cmd_language_env.h"
#include "cli/cmd_linkage_check.h"
#include "cli/cmd_move_type_check.h"
#include "cli/batch_command.h"
#include "cli/cmd_parse.h"
#include "cli/cmd_preprocess.h"
#include "cli/cmd_program_flow.h"
#include "cli/cmd_recursion_check.h"
#include "cli/cmd_tokenize.h"
#include "cli/cmd_unused_variables.h"
#include "cli/output.h"
#include "platform/files.h"

namespace trellan::cli {

namespace {

using Builder = void (*)(SubparserGroup&);

struct Subcommand {
    const char* name;
    Builder build;  // null while the subcommand is not available
};

// Every subcommand in help order. A subcommand module provides the builder
// that registers its options and handler; a name without a builder is
// reserved but not offered.
const Subcommand kSubcommands[] = {
    {"parse", build_parse_parser},
    {"batch", build_batch_parser},
    {"tokenize", build_tokenize_parser},
    {"preprocess", build_preprocess_parser},
    {"expand", build_expand_parser},
    {"gen-data", build_gen_data_parser},
    {"gen-fixtures", build_gen_fixtures_parser},
    {"analyze", build_analyze_parser},
    {"dead-code", build_dead_code_parser},
    {"unused-variables", build_unused_variables_parser},
    {"program-flow", build_program_flow_parser},
    {"recursion-check", build_recursion_check_parser},
    {"complexity", build_complexity_parser},
    {"health", build_health_parser},
    {"io-sequence", build_io_sequence_parser},
    {"move-type-check", build_move_type_check_parser},
    {"linkage-check", build_linkage_check_parser},
    {"language-env", build_language_env_parser},
    {"ims-dli", build_ims_dli_parser},
    {"data-items", build_data_items_parser},
};

}  // namespace

const std::vector<std::string>& subcommand_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Subcommand& s : kSubcommands) n.emplace_back(s.name);
        return n;
    }();
    return names;
}

bool is_subcommand_name(std::string_view word) {
    for (const Subcommand& s : kSubcommands)
        if (word == s.name) return true;
    return false;
}

std::vector<std::string> insert_default_subcommand(std::vector<std::string> words) {
    if (words.empty()) return {"parse"};
    for (const std::string& w : words) {
        if (!w.empty() && w[0] == '-') continue;
        if (!is_subcommand_name(w)) words.insert(words.begin(), "parse");
        break;
    }
    return words;
}

namespace {

// Letters alone, lower case: "DeadCode", "dead_code" and "dead-code" agree.
std::string letters_of(std::string_view word) {
    std::string out;
    for (char c : word)
        if (c != '-' && c != '_') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> unknown_subcommand_message(const std::vector<std::string>& words) {
    // Only the first word: a later one may be an option's value. A word that
    // could be a file is one, and the parse subcommand reads it: one with a
    // "." or a "/", one that names a file, or one in capitals (as member
    // names are) unless it spells a subcommand in other case ("DEAD-CODE",
    // "Parse").
    if (words.empty()) return std::nullopt;
    const std::string& w = words.front();
    if (w.empty() || w[0] == '-' || is_subcommand_name(w) || w.find_first_of("./\\") != std::string::npos ||
        platform::path_exists(w))
        return std::nullopt;
    const std::string typed = letters_of(w);
    if (std::any_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
        std::none_of(std::begin(kSubcommands), std::end(kSubcommands),
                     [&](const Subcommand& s) { return letters_of(s.name) == typed; }))
        return std::nullopt;
    std::string message = "unknown subcommand '" + w + "'";
    std::size_t best = 3;
    const char* guess = nullptr;
    for (const Subcommand& s : kSubcommands) {
        const std::size_t d = edit_distance(typed, letters_of(s.name));
        if (d < best) best = d, guess = s.name;
    }
    if (guess) message += std::string("; did you mean '") + guess + "'?";
    message += "\nsubcommands:";
    for (const Subcommand& s : kSubcommands) message += std::string(&s == &kSubcommands[0] ? " " : ", ") + s.name;
    return message;
}

namespace {

// The top-level parser; `full` says which subcommands get their options and
// handler (the others are listed by name alone).
template <class Full>
std::unique_ptr<ArgumentParser> make_parser(const std::string& version, const Full& full) {
    auto parser = std::make_unique<ArgumentParser>("trellan");
    parser->description("Parse, tokenize, preprocess, and analyze COBOL source files.");
    parser->add_version("trellan " + version);
    SubparserGroup& subparsers = parser->add_subparsers("command");
    for (const Subcommand& s : kSubcommands) {
        if (!s.build) continue;
        if (full(s)) s.build(subparsers);
        else subparsers.add_parser(s.name, std::string());
    }
    return parser;
}

}  // namespace

std::unique_ptr<ArgumentParser> build_parser(const std::string& version) {
    return make_parser(version, [](const Subcommand&) { return true; });
}

std::unique_ptr<ArgumentParser> build_parser_for(const std::string& version, const std::vector<std::string>& words) {
    // The top-level parser reads its words in order and stops at the first
    // subcommand name or at --version; what decides the outcome before then
    // is its own options and the subcommands' names, never their options.
    // Only its help page shows what the subcommands are for, and only a
    // top-level word can ask for it.
    if (!words.empty() && words.front() == "--version")
        return make_parser(version, [](const Subcommand&) { return false; });
    if (!words.empty())
        for (const Subcommand& s : kSubcommands)
            if (s.build && words.front() == s.name)
                return make_parser(version, [&](const Subcommand& c) { return &c == &s; });
    return build_parser(version);
}

int run_trellan(const std::vector<std::string>& words, const std::string& version) {
    int status = 0;
    std::unique_ptr<ArgumentParser> parser;
    std::string source_file;  // named by the out-of-memory message
    try {
        if (const std::optional<std::string> message = unknown_subcommand_message(words))
            fail_usage(*message);
        const std::vector<std::string> command_line = insert_default_subcommand(words);
        parser = build_parser_for(version, command_line);
        ParseOutcome outcome = parser->parse(command_line);
        if (outcome.exit) {
            write_stdout(outcome.out);
            platform::write_stderr(outcome.err);
            status = outcome.status;
        } else if (!outcome.args.handler()) {
            write_stdout(parser->format_help());
            status = 1;
        } else {
            // An output that is the source is refused before the source is read.
            if (const std::optional<std::string> file = outcome.args.text("file")) {
                note_input_file(*file);
                source_file = *file;
            }
            note_input_files(outcome.args.list("files"));
            if (const std::optional<std::string> out = outcome.args.text("output")) refuse_input_as_output(*out);
            if (const std::optional<std::string> dump = outcome.args.text("profile_output")) {
                refuse_input_as_output(*dump, "--profile-output");
                if (const std::optional<std::string> out = outcome.args.text("output"))
                    refuse_shared_output(*out, "--output", *dump, "--profile-output");
            }
            status = outcome.args.handler()(outcome.args);
        }
    } catch (const std::bad_alloc&) {
        write_stderr_line(source_file.empty() ? std::string("error: out of memory")
                                              : "error: out of memory while parsing " + source_file);
        status = 1;
    } catch (const UsageFailure& e) {
        write_stderr_line(std::string("error: ") + e.what());
        status = 2;
    } catch (const platform::OutputIsInputError& e) {
        write_stderr_line(std::string("error: ") + e.what());
        status = 2;
    } catch (const CommandFailure& e) {
        write_stderr_line(std::string("error: ") + e.what());
        status = 1;
    } catch (const std::exception& e) {
        write_stderr_line("error: " + failure_text(e));
        status = 1;
    } catch (...) {
        write_stderr_line("error: unexpected failure");
        status = 1;
    }
    // The parser is a few hundred small blocks: left to the end of the
    // process like the command's own results.
    if (parser) release_at_exit(std::move(parser));
    if (!process_ends_after_run()) destroy_released_objects();
    if (auto reason = finish_stdout()) {
        write_stderr_line("error: Cannot write output: " + *reason);
        return 1;
    }
    return status;
}

}  // namespace trellan::cli
