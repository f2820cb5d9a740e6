/*
 * Builds a renderer for one artifact, picks the text by the --format value and sends it to a file
 * or to the caller's string. cmd_render supplies the real factory and prints the collected string
 * once render_to has returned a status. The output file comes last, after the artifact has been
 * read and the whole text exists.
 */
#include "cli/coverage/render.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

std::unique_ptr<ArtifactRendering> make_coverage_renderer(const std::string& path) {
    return std::make_unique<CoverageRenderer>(path);
}

void add_render_options(ArgumentParser& parser) {
    parser.add_option({"--input"}).dest("input").required().help("Path to coverage artifact JSON");
    parser.add_option({"--output"}).dest("output").help("Path for output file (default: stdout)");
    parser.add_option({"--format"}).dest("format").choices({"markdown", "csv", "summary"})
        .default_value(std::string("markdown")).help("Output format (default: markdown)");
}

int render_to(const Args& args, const RendererFactory& make, std::string& out) {
    const std::string input = args.text("input").value_or("");
    const std::string format = args.text("format").value_or("markdown");
    const std::optional<std::string> output = args.text("output");
    platform::note_input_file(input);
    // An empty --output counts as absent, here and at the write below, so the text then goes to
    // `out`.
    if (output && !output->empty() && platform::is_input_file(*output)) {
        out += "Error: --output is the input file " + *output + "\n";
        return 2;
    }
    try {
        // CoverageRenderer reads the artifact in its constructor, so a missing file or a syntax
        // error is thrown here, which is why the call sits inside the try. Its ValueError for a
        // wrong shape passes both handlers.
        const std::unique_ptr<ArtifactRendering> renderer = make(input);
        // The last branch takes whatever is neither "markdown" nor "csv"; of the option's choices
        // that leaves "summary".
        const std::string text = format == "markdown" ? renderer->render_markdown()
                                 : format == "csv"    ? renderer->render_csv()
                                                      : renderer->render_summary();
        if (output && !output->empty()) {
            // Opened only now, so that a failed rendering leaves the file alone.
            platform::write_file(*output, text);
            out += "Output written to: " + *output + "\n";
        } else {
            out += text;
            // The renderer's texts end without a line break; one is added for printing, while a
            // file receives the text unchanged.
            out += '\n';
        }
        return 0;
    } catch (const platform::FileNotFoundError& e) {
        out += std::string("Error: ") + e.what() + "\n";
    } catch (const platform::JsonParseError& e) {
        out += "Error: Invalid JSON in " + input + ": " + platform::sanitize_utf8(e.what()) + "\n";
    }
    // Both handlers fall through to here after adding their error line.
    return 1;
}

int cmd_render(const Args& args) {
    std::string out;
    const int status = render_to(args, make_coverage_renderer, out);
    platform::write_result(status, out);
    return status;
}

}  // namespace trellan::cli::coverage
