#include "models/source_location.h"

namespace trellan::models {

platform::Json SourceLocation::to_dict() const {
    platform::Json d = platform::Json::object();
    d["line"] = line;
    d["column"] = column;
    if (length) d["length"] = *length;
    return d;
}

std::string SourceLocation::str() const {
    std::string s = "Line " + std::to_string(line) + ", Column " + std::to_string(column);
    if (length) s += " (length " + std::to_string(*length) + ")";
    return s;
}

std::string SourceLocation::repr() const {
    return "SourceLocation(line=" + std::to_string(line) + ", column=" + std::to_string(column) +
           ", length=" + (length ? std::to_string(*length) : std::string("None")) + ")";
}

}  // namespace trellan::models
