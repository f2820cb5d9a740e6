// The hard failures of copybook expansion. Every one derives from
// PreprocessError, and each is its own type so that callers can catch the
// ones they handle (a missing copybook, a circular reference) and let the
// others pass. what() is the full message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trellan::preprocess {

class PreprocessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The nesting of copybooks went deeper than the limit.
class NestingDepthError : public PreprocessError {
public:
    NestingDepthError(std::int64_t depth, std::int64_t max_depth);
    std::int64_t depth() const { return depth_; }
    std::int64_t max_depth() const { return max_depth_; }

private:
    std::int64_t depth_;
    std::int64_t max_depth_;
};

// A copybook that is met again while it is being expanded. The chain runs
// from "<main>" to the file met again, which therefore stands in it twice.
class CircularReferenceError : public PreprocessError {
public:
    explicit CircularReferenceError(std::vector<std::string> chain);
    const std::vector<std::string>& chain() const { return chain_; }

private:
    std::vector<std::string> chain_;
};

// The copybook text taken into one expansion passed its limit.
class TotalExpansionSizeExceededError : public PreprocessError {
public:
    TotalExpansionSizeExceededError(std::int64_t total_bytes, std::int64_t max_bytes);
    std::int64_t total_bytes() const { return total_bytes_; }
    std::int64_t max_bytes() const { return max_bytes_; }

private:
    std::int64_t total_bytes_;
    std::int64_t max_bytes_;
};

// A copybook file that cannot be opened, read or decoded. `path` is the file
// (or the label of data that did not come from a file); `message` the reason.
// Raised with the underlying failure nested (std::throw_with_nested), so
// std::rethrow_if_nested reaches the cause. what() is "<path>: <message>".
class EncodingError : public PreprocessError {
public:
    EncodingError(std::string path, std::string message);
    const std::string& path() const { return path_; }
    const std::string& message() const { return message_; }

private:
    std::string path_;
    std::string message_;
};

// No copybook of that name in any search directory.
class CopybookNotFoundError : public PreprocessError {
public:
    CopybookNotFoundError(std::string member_name, std::string library_qualifier,
                          std::vector<std::string> directories);
    const std::string& member_name() const { return member_name_; }
    const std::string& library_qualifier() const { return library_qualifier_; }
    const std::vector<std::string>& directories() const { return directories_; }

private:
    std::string member_name_;
    std::string library_qualifier_;
    std::vector<std::string> directories_;
};

// A COPY name the resolver refuses: absolute, holding NUL, leading outside
// the search directories, or naming something that is not a regular file of
// at most the size limit.
class CopybookPathRejectedError : public PreprocessError {
public:
    CopybookPathRejectedError(std::string name, std::string reason);
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

}  // namespace trellan::preprocess
