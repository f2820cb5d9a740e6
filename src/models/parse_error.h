// Errors shared by the parsing and model layers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "models/source_location.h"

namespace trellan::models {

// A syntax problem; the base of the lexer's error. The message is what();
// line and column are optional, and so is the copybook the line is in.
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& message, std::optional<long> line_number = std::nullopt,
                        std::optional<long> column = std::nullopt)
        : std::runtime_error(message), message_(message), line_number_(line_number), column_(column) {}
    // At the location's line, column and file.
    ParseError(const std::string& message, const models::SourceLocation& location)
        : std::runtime_error(message), message_(message), line_number_(static_cast<long>(location.line)),
          column_(static_cast<long>(location.column)), file_(location.file) {}
    const std::string& message() const { return message_; }
    std::optional<long> line_number() const { return line_number_; }
    std::optional<long> column() const { return column_; }
    // The copybook the line belongs to; unset for the file being parsed.
    const models::SourceFile& file() const { return file_; }
    // Where the error is, once the line has been traced to its file.
    void relocate(std::optional<long> line_number, models::SourceFile file) {
        line_number_ = line_number;
        file_ = file;
    }

private:
    std::string message_;
    std::optional<long> line_number_;
    std::optional<long> column_;
    models::SourceFile file_;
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

}  // namespace trellan::models
