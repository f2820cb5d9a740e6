// A small table-driven command-line parser: subcommands, flags, single and
// repeatable options, text/integer/decimal/choice values, optional and
// repeated positionals, unambiguous long-option prefixes (an exact spelling
// always wins), "--opt=v" and "--opt v", "--" ending the options, and help,
// usage and error texts laid out the way Python's argparse lays them out.
//
// Parsing never ends the process: it returns an outcome that says whether a
// handler should run or what to print and which status to exit with (0 after
// a help or version text, 2 after a usage error).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace trellan::cli {

// The value of one field of the parsed arguments. monostate is "none".
using ArgValue = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                              std::vector<std::string>>;

class Args;
// A subcommand's handler: takes the parsed arguments, returns the exit status.
using Handler = std::function<int(const Args&)>;

// The parsed arguments: one field per declared positional and option of the
// chosen (sub)command, plus the chosen subcommand's name and handler.
class Args {
public:
    bool has(std::string_view dest) const { return find(dest) != nullptr; }
    const ArgValue* find(std::string_view dest) const;
    // Typed readers; an absent field or a none value gives false / nullopt / {}.
    bool flag(std::string_view dest) const;
    std::optional<std::string> text(std::string_view dest) const;
    std::optional<std::int64_t> integer(std::string_view dest) const;
    std::optional<double> real(std::string_view dest) const;
    std::vector<std::string> list(std::string_view dest) const;

    // The subcommand chosen at the deepest level, if any.
    const std::optional<std::string>& command() const { return command_; }
    // The handler of the chosen subcommand; empty when none was chosen.
    const Handler& handler() const { return handler_; }

    void set(const std::string& dest, ArgValue value);
    void set_handler(Handler h) { handler_ = std::move(h); }
    const std::vector<std::pair<std::string, ArgValue>>& fields() const { return fields_; }

private:
    friend class ArgumentParser;
    std::vector<std::pair<std::string, ArgValue>> fields_;
    std::optional<std::string> command_;
    Handler handler_;
};

enum class ArgType { Text, Int, Float };

// One declared positional or option. Returned by the add_* calls of
// ArgumentParser for fluent configuration.
class Argument {
public:
    enum class Kind { Positional, Store, Flag, Append, Help, Version, Subcommands };
    enum class Nargs { One, Optional, ZeroOrMore, OneOrMore };

    Argument& metavar(std::string m) { metavar_ = std::move(m); return *this; }
    Argument& help(std::string h) { help_ = std::move(h); return *this; }
    Argument& choices(std::vector<std::string> c) { choices_ = std::move(c); return *this; }
    Argument& type(ArgType t) { type_ = t; return *this; }
    Argument& default_value(ArgValue v) { default_ = std::move(v); return *this; }
    Argument& required(bool r = true) { required_ = r; return *this; }
    Argument& dest(std::string d) { dest_ = std::move(d); return *this; }
    // Positionals: how many words they take ('?', '*', '+').
    Argument& optional() { nargs_ = Nargs::Optional; return *this; }
    Argument& zero_or_more() { nargs_ = Nargs::ZeroOrMore; return *this; }
    Argument& one_or_more() { nargs_ = Nargs::OneOrMore; return *this; }

    const std::string& get_dest() const { return dest_; }
    Kind kind() const { return kind_; }
    const std::vector<std::string>& spellings() const { return spellings_; }
    const std::optional<std::string>& metavar_text() const { return metavar_; }

private:
    friend class ArgumentParser;
    Kind kind_ = Kind::Store;
    std::vector<std::string> spellings_;  // empty for a positional
    std::string dest_;
    std::optional<std::string> metavar_;
    std::optional<std::string> help_;
    std::vector<std::string> choices_;
    ArgType type_ = ArgType::Text;
    ArgValue default_;
    bool required_ = false;
    Nargs nargs_ = Nargs::One;
    std::string version_text_;  // Version only
};

// What a parse came to: either run the handler with `args`, or print `out`
// (standard output) and `err` (standard error) and exit with `status`.
struct ParseOutcome {
    bool exit = false;
    int status = 0;
    std::string out;
    std::string err;
    Args args;
};

class ArgumentParser;

// The subcommand group of a parser (one per parser).
class SubparserGroup {
public:
    // Registers subcommand `name` with its one-line help (shown in the
    // parent's help) and returns its parser.
    ArgumentParser& add_parser(const std::string& name, const std::string& help);
    const std::vector<std::string>& names() const { return names_; }

private:
    friend class ArgumentParser;
    ArgumentParser* owner_ = nullptr;
    std::string dest_;
    std::optional<std::string> help_;
    std::vector<std::string> names_;
    std::vector<std::string> helps_;
    std::vector<std::unique_ptr<ArgumentParser>> parsers_;
    bool required_ = false;
};

class ArgumentParser {
public:
    // `prog` is the name shown in usage and error lines.
    explicit ArgumentParser(std::string prog);
    ArgumentParser(const ArgumentParser&) = delete;
    ArgumentParser& operator=(const ArgumentParser&) = delete;

    ArgumentParser& description(std::string text) { description_ = std::move(text); return *this; }
    ArgumentParser& epilog(std::string text) { epilog_ = std::move(text); return *this; }
    // Print the description and the epilog exactly as written (no re-wrapping).
    ArgumentParser& raw_text(bool raw = true) { raw_text_ = raw; return *this; }

    // A required positional taking one word (see Argument for '?', '*', '+').
    Argument& add_positional(const std::string& name);
    // An option taking one value; a later occurrence replaces an earlier one.
    Argument& add_option(std::vector<std::string> spellings);
    // An option taking no value: false unless given.
    Argument& add_flag(std::vector<std::string> spellings);
    // An option whose every occurrence appends its value to a list (empty by default).
    Argument& add_repeatable(std::vector<std::string> spellings);
    // "--version": prints `text` and ends with status 0.
    Argument& add_version(std::string text);
    // The subcommand group; `dest` names the field that holds the chosen name.
    SubparserGroup& add_subparsers(const std::string& dest,
                                   std::optional<std::string> help = std::nullopt,
                                   bool required = false);
    // The handler that the parsed arguments carry when this (sub)parser is chosen.
    ArgumentParser& set_handler(Handler h) { handler_ = std::move(h); return *this; }

    ParseOutcome parse(const std::vector<std::string>& words) const;
    std::string format_usage() const;  // "usage: ...\n"
    std::string format_help() const;

    const std::string& prog() const { return prog_; }
    const ArgumentParser* subparser(std::string_view name) const;
    const std::vector<std::unique_ptr<Argument>>& arguments() const { return args_; }

private:
    struct Run;
    Argument& add(Argument::Kind kind, std::vector<std::string> spellings);
    void parse_into(const std::vector<std::string>& words, Args& args,
                    std::vector<std::pair<std::size_t, std::string>>& extras,
                    std::size_t index_base, ParseOutcome& outcome) const;
    std::string usage_body() const;
    void fail(ParseOutcome& outcome, const std::string& message) const;

    std::string prog_;
    std::string description_;
    std::string epilog_;
    bool raw_text_ = false;
    std::vector<std::unique_ptr<Argument>> args_;
    // The subcommand group; its place among the positionals is the
    // Subcommands entry of args_.
    std::unique_ptr<SubparserGroup> subparsers_;
    Handler handler_;
};

}  // namespace trellan::cli
