// Event-driven JSON output. A document is described once, as a sequence of
// events (begin/end of objects and arrays, keys, scalars), and the sink
// decides what becomes of it: JsonTextSink writes the text straight away,
// byte for byte as write_json would write the same value, and JsonBuildSink
// builds the Json value. Large documents (a program's tree) are so written
// without an intermediate value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json.h"

namespace trellan::platform {

// The name of a member. A string literal is looked at as the program is
// compiled, so whether it needs escapes is known before it is written and a
// text sink copies it as it stands. Any other text (a std::string, a view,
// a pointer) is looked at when it is written. A char array that is not a
// constant does not convert: pass it as a view.
class JsonKey {
public:
    template <std::size_t N>
    consteval JsonKey(const char (&literal)[N]) : data_(literal) {
        const std::string_view text(literal);
        bool plain = true;
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\') plain = false;
        }
        size_and_plain_ = text.size() << 1 | (plain ? 1u : 0u);
    }
    template <class T>
        requires(!std::is_array_v<T> && std::is_convertible_v<const T&, std::string_view>)
    constexpr JsonKey(const T& text) {
        const std::string_view view(text);
        data_ = view.data();
        size_and_plain_ = view.size() << 1;
    }

    constexpr std::string_view text() const { return {data_, size_and_plain_ >> 1}; }
    // Known to be written as it stands (a literal of printable ASCII).
    constexpr bool plain() const { return (size_and_plain_ & 1u) != 0; }

private:
    // Two words, so that a key is passed in registers.
    const char* data_ = nullptr;
    std::size_t size_and_plain_ = 0;
};

class JsonSink {
public:
    virtual ~JsonSink();

    virtual void begin_object() = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    // The key of the next member; only inside an object. Keys of one object
    // must be distinct: a text sink writes every key it is given.
    void key(JsonKey name) { write_key(name); }

    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(std::int64_t v) = 0;
    virtual void number(double v) = 0;
    virtual void string(std::string_view v) = 0;
    // A value that was built already (written iteratively, any depth).
    virtual void value(const Json& v) = 0;
    virtual void value(Json&& v) { value(static_cast<const Json&>(v)); }

    // Conveniences: one member each.
    void member(JsonKey name, std::string_view v) { key(name); string(v); }
    void member(JsonKey name, const std::string& v) { key(name); string(v); }
    void member(JsonKey name, const char* v) { key(name); string(v); }
    void member(JsonKey name, bool v) { key(name); boolean(v); }
    void member(JsonKey name, int v) { key(name); integer(v); }
    void member(JsonKey name, long v) { key(name); integer(v); }
    void member(JsonKey name, long long v) { key(name); integer(static_cast<std::int64_t>(v)); }
    void member(JsonKey name, unsigned v) { key(name); integer(static_cast<std::int64_t>(v)); }
    void member(JsonKey name, unsigned long v) { key(name); unsigned_integer(v); }
    void member(JsonKey name, unsigned long long v) { key(name); unsigned_integer(v); }
    void member(JsonKey name, double v) { key(name); number(v); }
    void member(JsonKey name, std::nullptr_t) { key(name); null(); }
    void member(JsonKey name, const Json& v) { key(name); value(v); }
    void member(JsonKey name, Json&& v) { key(name); value(std::move(v)); }
    // A text or null.
    void member(JsonKey name, const std::optional<std::string>& v) {
        key(name);
        if (v) string(*v); else null();
    }
    // An array of texts.
    void member(JsonKey name, const std::vector<std::string>& list) {
        key(name);
        strings(list);
    }
    void strings(const std::vector<std::string>& list) {
        begin_array();
        for (const std::string& s : list) string(s);
        end_array();
    }
    void unsigned_integer(std::uint64_t v);

protected:
    virtual void write_key(JsonKey name) = 0;
    // Unsigned values above INT64_MAX; the default writes them through value().
    virtual void big_unsigned(std::uint64_t v) { value(Json(v)); }
};

// Writes the text of the events. The layouts are write_json's: indent none
// (", " and ": "), indent n (one member per line), and the minimal compact
// form of write_json_compact.
//
// The text is made in a buffer of the sink's own and handed on in pieces,
// through deliver(), when the buffer is full and whenever a top-level value
// is complete (so the text holds the whole document once its last event is
// written) and when the sink goes.
class JsonTextSink final : public JsonSink {
public:
    explicit JsonTextSink(std::string& out, std::optional<int> indent = std::nullopt);
    static JsonTextSink minimal(std::string& out);
    ~JsonTextSink() override;
    JsonTextSink(const JsonTextSink&) = delete;
    JsonTextSink& operator=(const JsonTextSink&) = delete;

    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void null() override;
    void boolean(bool v) override;
    void integer(std::int64_t v) override;
    void number(double v) override;
    void string(std::string_view v) override;
    void value(const Json& v) override;

    // Makes the text a stream: once more than `high_water` bytes have
    // gathered in the text, they go to `drain` and the text is emptied for
    // reuse. flush() hands on what came after the last drain, once the
    // document is complete.
    void drain_at(std::size_t high_water, std::function<void(std::string_view)> drain);
    // Hands on what is buffered now (to the drain, when there is one).
    void flush();

protected:
    void write_key(JsonKey name) override;
    void big_unsigned(std::uint64_t v) override;

private:
    // Where the next value stands: the top level, the first or a later
    // element of a container, or the value of a key just written.
    enum class Place : unsigned char { top, first, next, after_key };

    JsonTextSink(std::string& out, std::string_view item_sep, std::string_view key_sep, bool newlines,
                 std::size_t indent);

    // The position to write at, with at least `n` bytes of room.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) make_room(n);
        return at_;
    }
    void make_room(std::size_t n);
    // The most bytes separate() writes.
    std::size_t separation_room() const { return 3 + indent_ * depth_; }
    // Writes what goes before a value (separator, line break, indentation).
    char* separate(char* p);
    // A scalar ends at `p`; a complete top-level value is handed on.
    void ended(char* p) {
        at_ = p;
        if (depth_ == 0) spill();
    }
    // Moves what is buffered into the text.
    void spill();
    // Buffered, or handed on directly when long.
    void put(const char* text, std::size_t n);
    // Every byte of the document leaves the sink here.
    void deliver(const char* text, std::size_t n);
    // Separation, then `text` between quotes, then the key separator for a
    // key.
    void quoted(std::string_view text, bool plain, bool is_key);
    void open(char c);
    void close(char c);

    std::string& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    char* at_ = nullptr;   // next byte to write
    char* end_ = nullptr;  // end of the buffer
    char item_sep_[2]{};
    char key_sep_[2]{};
    unsigned char item_sep_len_ = 0;
    unsigned char key_sep_len_ = 0;
    bool newlines_;
    Place place_ = Place::top;
    std::size_t indent_;
    std::size_t depth_ = 0;
    std::size_t high_water_ = std::numeric_limits<std::size_t>::max();
    std::function<void(std::string_view)> drain_;
};

// Builds the value of the events. The members of an open object are kept
// aside and the object is made, with room for its members and a few more,
// when it closes, so a growing object never moves (and so deep-copies) the nested
// values it already holds. A key given twice keeps its first place and takes
// the last value. The frames' storage is kept for the next builder of the
// thread.
class JsonBuildSink final : public JsonSink {
public:
    JsonBuildSink();
    ~JsonBuildSink() override;
    JsonBuildSink(const JsonBuildSink&) = delete;
    JsonBuildSink& operator=(const JsonBuildSink&) = delete;

    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void null() override;
    void boolean(bool v) override;
    void integer(std::int64_t v) override;
    void number(double v) override;
    void string(std::string_view v) override;
    void value(const Json& v) override;
    void value(Json&& v) override;

    // The finished value (null when nothing was written).
    Json take();

    struct Frame {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
    };

protected:
    void write_key(JsonKey name) override;
    void big_unsigned(std::uint64_t v) override;

private:
    void open(bool object);
    void close();
    void put(Json&& v);

    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    Json root_;
};

// Replays a built value as events (iteratively).
void emit_json(JsonSink& out, const Json& v);

}  // namespace trellan::platform
