#include "parsers/framework/interfaces.h"

#include <functional>
#include <iterator>

#include "lexer/word_set.h"

namespace trellan::parsers::framework {

namespace {

void note_end_program(const Token& t, bool& after_end, bool& found) {
    if (t.type == TokenType::NEWLINE) return;
    if (after_end && lexer::equals_upper(t.value, "PROGRAM")) found = true;
    after_end = lexer::equals_upper(t.value, "END");
}

bool is_layout_kind(TokenType type) {
    return type == TokenType::NEWLINE || type == TokenType::WHITESPACE || type == TokenType::COMMENT ||
           type == TokenType::CONTINUATION || type == TokenType::SEMICOLON;
}

}  // namespace

ITokenStream::ITokenStream(std::vector<Token> tokens) {
    for (const Token& t : tokens) {
        if (end_program_) break;
        note_end_program(t, after_end_word_, end_program_);
    }
    end_ = tokens.size();
    if (!tokens.empty()) chunks_.push_back(std::move(tokens));
}

ITokenStream::ITokenStream(TokenSource& source)
    : source_(&source), shift_(kChunkShift), mask_(kChunkSize - 1) {}

void ITokenStream::set_position(std::size_t pos) {
    if (pos > end_) fill(pos);
    pos_ = pos < end_ ? (pos < base_ ? base_ : pos) : end_;
}

bool ITokenStream::fill(std::size_t i) const {
    while (i >= end_) {
        if (!source_) return false;
        batch_.clear();
        if (!source_->pull(batch_)) {
            source_ = nullptr;
            return false;
        }
        append(batch_);
    }
    return true;
}

void ITokenStream::append(std::vector<Token>& batch) const {
    for (Token& t : batch) {
        if (!end_program_) note_end_program(t, after_end_word_, end_program_);
        if (chunks_.empty() || chunks_.back().size() == kChunkSize) {
            if (spare_.capacity() == kChunkSize) {
                chunks_.push_back(std::move(spare_));
                spare_ = {};
            } else {
                chunks_.emplace_back().reserve(kChunkSize);
            }
        }
        chunks_.back().push_back(std::move(t));
    }
    end_ += batch.size();
}

bool ITokenStream::contains_end_program() const {
    if (!end_program_) fill(static_cast<std::size_t>(-1));
    return end_program_;
}

void ITokenStream::drain() {
    while (source_) {
        batch_.clear();
        if (!source_->pull(batch_)) {
            source_ = nullptr;
            break;
        }
        end_ += batch_.size();
        for (const Token& t : batch_)
            if (!end_program_) note_end_program(t, after_end_word_, end_program_);
    }
    // Nothing past the cursor was kept: the cursor is at the end.
    chunks_.clear();
    spare_ = {};
    base_ = end_;
    pos_ = end_;
    warned_header = nullptr;
}

void ITokenStream::release_consumed() {
    if (shift_ != kChunkShift) return;
    // Keep the layout tokens just before the cursor and the token before them.
    std::size_t keep = pos_ < end_ ? pos_ : end_;
    while (keep > base_) {
        const TokenType type = at(--keep).type;
        if (type == TokenType::NEWLINE || !is_layout_kind(type)) break;
    }
    std::size_t whole = (keep - base_) >> kChunkShift;
    if (whole == 0) return;
    for (std::size_t c = 0; c < whole; ++c) {
        std::vector<Token>& chunk = chunks_[c];
        if (warned_header && std::less_equal<const Token*>()(chunk.data(), warned_header) &&
            std::less<const Token*>()(warned_header, chunk.data() + chunk.size()))
            warned_header = nullptr;
    }
    std::vector<Token> reuse = std::move(chunks_[0]);
    chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(whole));
    reuse.clear();
    spare_ = std::move(reuse);
    base_ += whole << kChunkShift;
}

const NameSet& ParseContext::known_data_names() const {
    static const NameSet empty;
    return known_data_names_ ? *known_data_names_ : empty;
}

const NameSet& ParseContext::known_condition_names() const {
    static const NameSet empty;
    return known_condition_names_ ? *known_condition_names_ : empty;
}

ErrorRecoveryMode ParseContext::recovery_mode() const {
    return host_ ? host_->error_recovery() : ErrorRecoveryMode::COLLECT_ALL;
}

void ParseContext::report(const std::string& message,
                          const std::optional<models::SourceLocation>& location) {
    ParseError error = location ? ParseError(message, *location) : ParseError(message);
    if (recovery_mode() == ErrorRecoveryMode::FAIL_FAST) throw error;
    if (host_) host_->add_error(error);
}

}  // namespace trellan::parsers::framework
