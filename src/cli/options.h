// The option groups that many trellan subcommands share, each declared in one
// place so every subcommand spells, types and documents it alike, and the
// builder of the analysis subcommands.
#pragma once

#include <string>

#include "cli/args/arg_parser.h"

namespace trellan::cli {

void add_compact_arg(ArgumentParser& p);         // --compact
void add_free_form_arg(ArgumentParser& p);       // --free-form
void add_dialect_arg(ArgumentParser& p);         // --dialect {ibm-enterprise}
void add_error_recovery_arg(ArgumentParser& p);  // --error-recovery {fail-fast,collect-all}
void add_copybook_args(ArgumentParser& p);       // --copybook-path DIR (repeatable)
void add_define_args(ArgumentParser& p);         // --define SYMBOL[=VALUE] (repeatable)
void add_output_arg(ArgumentParser& p);          // --output FILE, -o FILE
void add_encoding_arg(ArgumentParser& p);        // --encoding NAME (default utf-8)
void add_profiling_args(ArgumentParser& p);      // --profile, --profile-top-n N, --profile-output PATH

// The common option set: compact, free-form, dialect, error-recovery,
// copybook-path, define, encoding, output, in this order.
void add_common_args(ArgumentParser& p);

// Registers an analysis subcommand: the positional source file, the common
// option set, the profiling group when asked, and the handler.
void build_analyzer_parser(SubparserGroup& subparsers, const std::string& name, const std::string& help,
                           Handler func, bool profiling = false);

}  // namespace trellan::cli
