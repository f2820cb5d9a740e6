// The layout errors of the data generators: a record or a layout that cannot
// be turned into generatable fields. what() is the message, written
// "subject: problem". A thrower that has a cause to pass on nests it
// (std::throw_with_nested), so std::rethrow_if_nested reaches it.
#pragma once

#include <stdexcept>
#include <string>

namespace trellan::records {

// The common base: what callers catch when any layout fault will do.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const std::string& message) : std::runtime_error(message) {}
};

// A copybook that offers no usable record layout, or not the one asked for.
class CopybookLayoutError : public LayoutError {
public:
    explicit CopybookLayoutError(const std::string& message) : LayoutError(message) {}
};

// A program whose records, files or copybooks cannot be laid out.
class ProgramLayoutError : public LayoutError {
public:
    explicit ProgramLayoutError(const std::string& message) : LayoutError(message) {}
};

}  // namespace trellan::records
