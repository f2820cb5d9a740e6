// Checks of a copybook's text before it is spliced in. Both return warning
// texts (possibly none) and never throw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess {

// `content` is the copybook's text with comment lines blanked and the
// sequence area cut, `raw_content` the text as read. Warns about a copybook
// with no text at all and about control characters (a binary file named as
// a copybook).
std::vector<std::string> validate_copybook_content(std::string_view content, const std::string& path,
                                                   std::string_view raw_content);

// Warns when the copybook's first data entry is subordinate (level 02-49)
// while the text before the COPY statement holds no data entry at all to
// subordinate it to. `pre_context` is the text before the statement.
std::vector<std::string> validate_level_numbers(std::string_view pre_context, std::string_view content,
                                                const std::string& path);

}  // namespace trellan::preprocess
