// Event-driven JSON output. A document is described once, as a sequence of
// events (begin/end of objects and arrays, keys, scalars), and the sink
// decides what becomes of it: JsonTextSink writes the text straight away,
// byte for byte as write_json would write the same value, and JsonBuildSink
// builds the Json value. Large documents (a program's tree) are so written
// without an intermediate value.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace trellan::platform {

class JsonSink {
public:
    virtual ~JsonSink();

    virtual void begin_object() = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    // The key of the next member; only inside an object. Keys of one object
    // must be distinct: a text sink writes every key it is given.
    virtual void key(std::string_view name) = 0;

    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(std::int64_t v) = 0;
    virtual void number(double v) = 0;
    virtual void string(std::string_view v) = 0;
    // A value that was built already (written iteratively, any depth).
    virtual void value(const Json& v) = 0;
    virtual void value(Json&& v) { value(static_cast<const Json&>(v)); }

    // Conveniences: one member each.
    void member(std::string_view name, std::string_view v) { key(name); string(v); }
    void member(std::string_view name, const std::string& v) { key(name); string(v); }
    void member(std::string_view name, const char* v) { key(name); string(v); }
    void member(std::string_view name, bool v) { key(name); boolean(v); }
    void member(std::string_view name, int v) { key(name); integer(v); }
    void member(std::string_view name, long v) { key(name); integer(v); }
    void member(std::string_view name, long long v) { key(name); integer(static_cast<std::int64_t>(v)); }
    void member(std::string_view name, unsigned v) { key(name); integer(static_cast<std::int64_t>(v)); }
    void member(std::string_view name, unsigned long v) { key(name); unsigned_integer(v); }
    void member(std::string_view name, unsigned long long v) { key(name); unsigned_integer(v); }
    void member(std::string_view name, double v) { key(name); number(v); }
    void member(std::string_view name, std::nullptr_t) { key(name); null(); }
    void member(std::string_view name, const Json& v) { key(name); value(v); }
    void member(std::string_view name, Json&& v) { key(name); value(std::move(v)); }
    // A text or null.
    void member(std::string_view name, const std::optional<std::string>& v) {
        key(name);
        if (v) string(*v); else null();
    }
    // An array of texts.
    void member(std::string_view name, const std::vector<std::string>& list) {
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
    // Unsigned values above INT64_MAX; the default writes them through value().
    virtual void big_unsigned(std::uint64_t v) { value(Json(v)); }
};

// Writes the text of the events. The layouts are write_json's: indent none
// (", " and ": "), indent n (one member per line), and the minimal compact
// form of write_json_compact.
class JsonTextSink final : public JsonSink {
public:
    explicit JsonTextSink(std::string& out, std::optional<int> indent = std::nullopt);
    static JsonTextSink minimal(std::string& out);

    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void key(std::string_view name) override;
    void null() override;
    void boolean(bool v) override;
    void integer(std::int64_t v) override;
    void number(double v) override;
    void string(std::string_view v) override;
    void value(const Json& v) override;

    // Makes the text a stream: whenever a container closes with more than
    // `high_water` bytes in the buffer, they go to `drain` and the buffer is
    // emptied for reuse. flush() hands on what came after the last drain,
    // once the document is complete.
    void drain_at(std::size_t high_water, std::function<void(std::string_view)> drain);
    void flush();

protected:
    void big_unsigned(std::uint64_t v) override;

private:
    JsonTextSink(std::string& out, const char* item_sep, const char* key_sep, bool newlines, std::size_t indent);
    void before_value();
    // before_value(), then `text` quoted, then `suffix`.
    void quoted(std::string_view text, std::string_view suffix);
    void open(char c);
    void close(char c);

    std::string& out_;
    std::string_view item_sep_;
    std::string_view key_sep_;
    bool newlines_;
    std::size_t indent_;
    // Per open container: whether it has an element yet.
    std::vector<unsigned char> has_element_;
    bool after_key_ = false;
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
    void key(std::string_view name) override;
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
