// The "batch" subcommand: many COBOL files parsed in parallel, one JSON
// array with an entry per file, exit status 2 when any file failed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/arg_parser.h"
#include "cli/batch.h"

namespace trellan::cli {

void build_batch_parser(SubparserGroup& subparsers);
int cmd_batch(const Args& args);

// What the per-file entries hold beyond "path" and the parse outcome.
struct BatchDocumentOptions {
    bool compact = false;
    bool errors = false;   // "errors" and "warnings"
    bool stats = false;    // "statistics"
    bool profile = false;  // "profiling"
};

// Receives a document piece by piece, in order.
using DocumentPieces = std::function<void(std::string_view)>;

// Writes the batch result document to `emit`, as batch_document renders it.
void write_batch_document(const std::vector<BatchResult>& results, const BatchDocumentOptions& options,
                          const DocumentPieces& emit);

// The batch result document, rendered as the JSON writer renders it
// (indent 2, or one line when compact); the program documents of the
// results must have been rendered for depth 2 of that layout.
std::string batch_document(const std::vector<BatchResult>& results, const BatchDocumentOptions& options);

// A result is failed when it has a read error, a parse result that did not
// succeed, or neither.
bool batch_result_failed(const BatchResult& r);

}  // namespace trellan::cli
