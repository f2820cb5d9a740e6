// CoverageRenderer: a coverage artifact as Markdown, CSV or a summary text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace trellan::cli::coverage {

// What `render` asks of a renderer (tests hand the command a double).
class ArtifactRendering {
public:
    virtual ~ArtifactRendering() = default;
    virtual std::string render_markdown() const = 0;
    virtual std::string render_csv() const = 0;
    virtual std::string render_summary() const = 0;
};

// Reads the artifact at `path` when it is built: platform::FileNotFoundError
// for a missing file, platform::IOError for one that cannot be read,
// platform::JsonParseError for text that is not JSON, and
// platform::ValueError for a document that is not an object or whose
// "variations" is not an array of objects. Members of other types than the
// artifact's count as absent, as `status` takes them. Every text is whole,
// without a line break at its end.
class CoverageRenderer : public ArtifactRendering {
public:
    explicit CoverageRenderer(const std::string& path);

    // "# IO Coverage", the counts and the percentage as a list, then one
    // "## VERB" section per verb (code-point order) with a table of its
    // variations sorted by id.
    std::string render_markdown() const override;
    // The header id,verb,qualifiers,status,tests,notes and one record per
    // variation in artifact order, the tests joined by ";" (RFC 4180).
    std::string render_csv() const override;
    // The counts and the percentage, one per line.
    std::string render_summary() const override;

    struct Variation {
        std::string id;
        std::string verb;
        std::string qualifiers;
        std::string status;
        std::vector<std::string> tests;
        std::string notes;
    };

private:
    std::vector<Variation> variations_;
};

}  // namespace trellan::cli::coverage
