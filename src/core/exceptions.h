// Errors shared by the parsing and model layers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace trellan::core {

// A syntax problem; the base of the lexer's error. The message is what();
// line and column are optional.
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& message, std::optional<long> line_number = std::nullopt,
                        std::optional<long> column = std::nullopt)
        : std::runtime_error(message), message_(message), line_number_(line_number), column_(column) {}
    const std::string& message() const { return message_; }
    std::optional<long> line_number() const { return line_number_; }
    std::optional<long> column() const { return column_; }

private:
    std::string message_;
    std::optional<long> line_number_;
    std::optional<long> column_;
};

// A node or field that fails validation: a subject (a name) and a message.
// what() is the message.
class ValidationError : public std::runtime_error {
public:
    ValidationError(std::string subject, const std::string& message)
        : std::runtime_error(message), subject_(std::move(subject)), message_(message) {}
    const std::string& subject() const { return subject_; }
    const std::string& message() const { return message_; }

private:
    std::string subject_;
    std::string message_;
};

}  // namespace trellan::core
