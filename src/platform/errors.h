// The general error kinds every layer shares. Each layer adds its own small
// family on top (models/parse_error.h, preprocess, records).
#pragma once

#include <stdexcept>
#include <string>

namespace trellan::platform {

// An argument of the right kind with a value that is not accepted.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument of the wrong kind.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed read or write of a file or stream.
class IOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that does not exist.
class FileNotFoundError : public IOError {
public:
    using IOError::IOError;
};

// Bad JSON syntax (a kind of value error).
class JsonParseError : public ValueError {
public:
    using ValueError::ValueError;
};

}  // namespace trellan::platform
