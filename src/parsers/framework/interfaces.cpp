/*
 * Serves tokens by position out of a list of chunks, pulling further batches from a source only
 * when a position past the read end is asked for, and answers a parse context's name and error
 * queries. Reads go through fill, which appends batches with add_chunk, and at_other_chunk then
 * finds the chunk that holds the position. Positions keep counting from the first token of the
 * list when release_consumed or drain drops chunks: base_ marks the first one held and end_ the
 * end of what was read. The chunk cache must never outlive the chunk it points into.
 */
#include "parsers/framework/interfaces.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "lexer/word_set.h"

namespace trellan::parsers::framework {

namespace {

// Line ends leave after_end untouched, so END and PROGRAM may stand on different lines; another
// token between them clears it. The caller keeps both flags, so a pair split over two batches is
// still found.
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

ITokenStream::ITokenStream(std::vector<Token> tokens) { add_chunk(std::move(tokens)); }

ITokenStream::ITokenStream(TokenSource& source) : source_(&source) {}

void ITokenStream::set_position(std::size_t pos) {
    if (pos > end_) fill(pos);
    // Clamps to the held range: a released position lands on base_, one past the list on end_.
    pos_ = pos < end_ ? (pos < base_ ? base_ : pos) : end_;
}

// Needs base_ <= i < end_, which is not checked. With starts_ {0, 5, 9} and i = 6, upper_bound
// gives index 2, so chunk 1 is read at offset 1.
const Token& ITokenStream::at_other_chunk(std::size_t i) const noexcept {
    // The chunk holding i: the last one starting at or before it.
    const std::size_t c =
        static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
    cache_.data = chunks_[c].data();
    cache_.start = starts_[c];
    cache_.size = chunks_[c].size();
    return cache_.data[i - cache_.start];
}

void ITokenStream::add_chunk(std::vector<Token>&& tokens) const {
    // An empty chunk would repeat its start in starts_ and leave starts_ no longer strictly
    // rising.
    if (tokens.empty()) return;
    if (!end_program_)
        for (const Token& t : tokens) {
            note_end_program(t, after_end_word_, end_program_);
            if (end_program_) break;
        }
    starts_.push_back(end_);
    end_ += tokens.size();
    chunks_.push_back(std::move(tokens));
    cache_.data = chunks_.back().data();
    cache_.start = starts_.back();
    cache_.size = chunks_.back().size();
}

bool ITokenStream::fill(std::size_t i) const {
    // A loop, because a pull may succeed yet add nothing.
    while (i >= end_) {
        if (!source_) return false;
        std::vector<Token> batch = std::move(spare_);
        spare_ = {};
        batch.clear();
        if (!source_->pull(batch)) {
            source_ = nullptr;
            return false;
        }
        add_chunk(std::move(batch));
    }
    return true;
}

bool ITokenStream::contains_end_program() const {
    // The largest position is never reached, so this reads to the end of the source; the cursor
    // stays put and the tokens stay held.
    if (!end_program_) fill(static_cast<std::size_t>(-1));
    return end_program_;
}

void ITokenStream::drain() {
    std::vector<Token> batch;
    while (source_) {
        batch.clear();
        if (!source_->pull(batch)) {
            source_ = nullptr;
            break;
        }
        // Dropped tokens still count, so positions and token_count() stay true.
        end_ += batch.size();
        for (const Token& t : batch)
            if (!end_program_) note_end_program(t, after_end_word_, end_program_);
    }
    // Nothing past the cursor was kept: the cursor is at the end.
    chunks_.clear();
    starts_.clear();
    spare_ = {};
    cache_ = ChunkCache();
    base_ = end_;
    pos_ = end_;
    warned_header = nullptr;
}

void ITokenStream::release_consumed() {
    if (chunks_.size() < 2) return;
    // Keep the layout tokens just before the cursor and the token before them.
    std::size_t keep = pos_ < end_ ? pos_ : end_;
    while (keep > base_) {
        const TokenType type = at(--keep).type;
        if (type == TokenType::NEWLINE || !is_layout_kind(type)) break;
    }
    // Chunks that end at or before `keep`.
    std::size_t whole = 0;
    while (whole + 1 < chunks_.size() && starts_[whole + 1] <= keep) ++whole;
    if (whole == 0) return;
    for (std::size_t c = 0; c < whole; ++c) {
        const std::vector<Token>& chunk = chunks_[c];
        // std::less gives a total order even for pointers into different arrays, which plain <
        // does not promise.
        if (warned_header && std::less_equal<const Token*>()(chunk.data(), warned_header) &&
            std::less<const Token*>()(warned_header, chunk.data() + chunk.size()))
            warned_header = nullptr;
    }
    if (cache_.start < starts_[whole]) cache_ = ChunkCache();
    spare_ = std::move(chunks_[0]);
    spare_.clear();
    chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(whole));
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(whole));
    base_ = starts_.front();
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
    // FAIL_FAST throws before the host records anything.
    if (recovery_mode() == ErrorRecoveryMode::FAIL_FAST) throw error;
    if (host_) host_->add_error(error);
}

}  // namespace trellan::parsers::framework
