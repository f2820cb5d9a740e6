// The `render` command: a coverage artifact as Markdown, CSV or a summary,
// on standard output or in a file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/args/arg_parser.h"
#include "cli/coverage/renderer.h"

namespace trellan::cli::coverage {

// Builds the renderer of the artifact at a path.
using RendererFactory = std::function<std::unique_ptr<ArtifactRendering>(const std::string& path)>;

// The factory of the real CoverageRenderer.
std::unique_ptr<ArtifactRendering> make_coverage_renderer(const std::string& path);

void add_render_options(ArgumentParser& parser);

// Runs `render` with the renderer `make` builds, appending what it prints to
// `out`; returns 0, or 1 after a missing file or an artifact that is not
// JSON. Any other failure (an output path naming a directory, say) leaves
// the command.
int render_to(const Args& args, const RendererFactory& make, std::string& out);

// Runs `render` with CoverageRenderer, printing on standard output.
int cmd_render(const Args& args);

}  // namespace trellan::cli::coverage
