/*
 * Cuts a path at its slashes and joins the segments worth keeping with single ones, by text alone.
 */
#include "cli/coverage/paths.h"

namespace trellan::cli::coverage {

std::string path_text(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::string out;
    if (absolute) out.push_back('/');
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(pos, end - pos);
        if (!segment.empty() && segment != ".") {
            // The root slash is already in `out`, so none is doubled: "//a/./b/" gives "/a/b".
            if (!out.empty() && out.back() != '/') out.push_back('/');
            out.append(segment);
        }
        pos = end + 1;
    }
    // Reached by "" and "./"; "/" has kept its root slash.
    if (out.empty()) return std::string(1, '.');
    return out;
}

}  // namespace trellan::cli::coverage
