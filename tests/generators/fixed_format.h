// Program text for the generator tests, written without its indentation.
#pragma once

#include <string>
#include <vector>

namespace trellan_test {

// Fixed format: each line indented by 7 blanks (area A begins at column 8).
inline std::string fixed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "       " + l + "\n";
    return out;
}

}  // namespace trellan_test
