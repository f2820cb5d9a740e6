#include "models/source_location.h"

namespace trellan::models {

platform::Json SourceLocation::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

void SourceLocation::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("line", line);
    out.member("column", column);
    if (length) out.member("length", *length);
    out.end_object();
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
