/*
 * Turns a stream of events (a container opens, a key, a scalar, a container closes) into JSON text
 * or into a Json value, while emit_json does the reverse and replays a finished value as such
 * events into a sink. The text sink forms events in a large buffer reused within the thread, and
 * spills it into the caller's string, which a drain can empty as it grows. The building sink keeps
 * a stack of open containers and puts each one, once closed, into its parent. Inside an object, a
 * key must come before its value.
 */
#include "platform/json_sink.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/errors.h"

namespace trellan::platform {

JsonSink::~JsonSink() = default;

// 9223372036854775807 still goes to integer(), and 9223372036854775808 is the first value to reach
// big_unsigned(). A number that fits the signed type thus gives the same event whichever type held
// it.
void JsonSink::unsigned_integer(std::uint64_t v) {
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        integer(static_cast<std::int64_t>(v));
    else
        big_unsigned(v);
}

// ---------------------------------------------------------------------------
// JsonTextSink

namespace {

// Big enough that handing the text on is rare, small enough to stay in the
// processor's caches.
constexpr std::size_t kBufferSize = 64 * 1024;
// Texts at least this long are not copied into the buffer first.
constexpr std::size_t kDirectFrom = kBufferSize / 4;

// The buffer of the last text sink of the thread, for the next one.
struct SpareBuffer {
    std::unique_ptr<char[]> data;
    // Travels with the buffer, since a sink may have grown it beyond kBufferSize.
    std::size_t capacity = 0;
};
// Null data means that a live sink has the buffer or that none was kept yet. Being per thread, it
// needs no lock.
thread_local SpareBuffer t_spare;

// Copies n bytes; the short texts most keys and values are copied in two
// overlapping moves of a fixed size instead of a call.
inline void copy_text(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n != 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Zero or a negative indent gives no spaces, but the line breaks stay, because the constructor
// takes them from has_value() and not from this number.
std::size_t layout_indent(std::optional<int> indent) {
    return indent && *indent > 0 ? static_cast<std::size_t>(*indent) : 0;
}

}  // namespace

JsonTextSink::JsonTextSink(std::string& out, std::optional<int> indent)
    : JsonTextSink(out, indent ? "," : ", ", ": ", indent.has_value(), layout_indent(indent)) {}

// Each separator must be one or two bytes long: writing one copies two bytes and then advances by
// the stored length.
JsonTextSink::JsonTextSink(std::string& out, std::string_view item_sep, std::string_view key_sep, bool newlines,
                           std::size_t indent)
    : out_(out), newlines_(newlines), indent_(indent) {
    std::memcpy(item_sep_, item_sep.data(), item_sep.size());
    std::memcpy(key_sep_, key_sep.data(), key_sep.size());
    item_sep_len_ = static_cast<unsigned char>(item_sep.size());
    key_sep_len_ = static_cast<unsigned char>(key_sep.size());
    // Taking the spare leaves it null, so a second sink alive on the same thread allocates a
    // buffer of its own.
    if (t_spare.data) {
        buffer_ = std::move(t_spare.data);
        capacity_ = t_spare.capacity;
    } else {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
        capacity_ = kBufferSize;
    }
    at_ = buffer_.get();
    end_ = at_ + capacity_;
}

JsonTextSink JsonTextSink::minimal(std::string& out) { return JsonTextSink(out, ",", ":", false, 0); }

JsonTextSink::~JsonTextSink() {
    // An unfinished document (an error part way) keeps what was written of
    // it, as the text would have had it without a buffer.
    // Nothing more goes to a drain from here: the stream's owner decides
    // what becomes of a document left unfinished.
    drain_ = nullptr;
    // Appending to the string can throw, and an exception must not leave a destructor.
    try {
        spill();
    } catch (...) {
    }
    if (!t_spare.data) {
        t_spare.data = std::move(buffer_);
        t_spare.capacity = capacity_;
    }
}

// The limit is tested after the append, so out_ can pass high_water_ by a whole buffer or a long
// text before it is drained. With a limit of 1000, a string of 900 bytes that gains 200 is handed
// over as one piece of 1100. The drain must use or copy its view before returning, as the string
// is cleared right after.
void JsonTextSink::deliver(const char* text, std::size_t n) {
    out_.append(text, n);
    if (drain_ && out_.size() > high_water_) {
        drain_(out_);
        out_.clear();
    }
}

void JsonTextSink::spill() {
    char* const start = buffer_.get();
    if (at_ == start) return;
    deliver(start, static_cast<std::size_t>(at_ - start));
    at_ = start;
}

// Text already in out_ when the drain is set goes out with the first piece.
void JsonTextSink::drain_at(std::size_t high_water, std::function<void(std::string_view)> drain) {
    high_water_ = high_water;
    drain_ = std::move(drain);
}

// Needed at the end when a drain is set: text below the limit would otherwise stay in out_, as the
// destructor no longer drains.
void JsonTextSink::flush() {
    spill();
    if (drain_ && !out_.empty()) {
        drain_(out_);
        out_.clear();
    }
}

// Spilling first means there is nothing to carry over when the buffer is replaced. Pointers into
// the old buffer are invalid afterwards. With a capacity of 65536, a need of 70000 gives 131072
// bytes, and a need of 200000 gives exactly that.
void JsonTextSink::make_room(std::size_t n) {
    spill();
    if (n <= capacity_) return;
    // One event longer than the buffer (indentation of a very deep value).
    capacity_ = std::max(n, 2 * capacity_);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    at_ = buffer_.get();
    end_ = at_ + capacity_;
}

void JsonTextSink::put(const char* text, std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) >= n) {
        if (n != 0) std::memcpy(at_, text, n);
        at_ += n;
        return;
    }
    spill();
    if (n >= kDirectFrom) {
        deliver(text, n);
        return;
    }
    // Fits without a check: n is below kDirectFrom, the buffer is now empty, and its capacity is
    // never under kBufferSize.
    std::memcpy(at_, text, n);
    at_ += n;
}

// Writes what belongs before the next item and moves place_ on; the caller must have reserved the
// room. With indent 2 at depth 3, a later item gets a comma, a line break and six spaces, and the
// first item the same without the comma. A value after its key, or at the top level, gets nothing.
inline char* JsonTextSink::separate(char* p) {
    switch (place_) {
        case Place::top: return p;
        case Place::after_key: place_ = Place::next; return p;
        case Place::next:
            // Both separators are two bytes long or one; the second byte of a
            // one-byte separator is written and then written over.
            std::memcpy(p, item_sep_, 2);
            p += item_sep_len_;
            break;
        case Place::first: place_ = Place::next; break;
    }
    if (newlines_) {
        *p++ = '\n';
        const std::size_t spaces = indent_ * depth_;
        std::memset(p, ' ', spaces);
        p += spaces;
    }
    return p;
}

void JsonTextSink::quoted(std::string_view text, bool plain, bool is_key) {
    const std::size_t n = text.size();
    const std::size_t run = plain ? n : plain_json_prefix(text);
    // Separation, quotes, the plain start and the key separator in one room
    // unless the text is long.
    const std::size_t around = separation_room() + 4;
    char* p;
    if (run < kDirectFrom) {
        p = separate(room(around + run));
        *p++ = '"';
        copy_text(p, text.data(), run);
        p += run;
        if (run == n) {
            *p++ = '"';
            if (is_key) {
                std::memcpy(p, key_sep_, 2);
                p += key_sep_len_;
            }
            at_ = p;
            return;
        }
        at_ = p;
    } else {
        p = separate(room(around));
        *p++ = '"';
        at_ = p;
        put(text.data(), run);
    }
    // The rest: escapes, and the plain runs between them copied whole.
    std::size_t i = run;
    while (i < n) {
        p = room(kJsonEscapeMax);
        at_ = p + escape_json_char(text, i, p);
        const std::size_t next = plain_json_prefix(text.substr(i));
        put(text.data() + i, next);
        i += next;
    }
    p = room(3);
    *p++ = '"';
    if (is_key) {
        std::memcpy(p, key_sep_, 2);
        p += key_sep_len_;
    }
    at_ = p;
}

void JsonTextSink::open(char c) {
    char* p = separate(room(separation_room() + 1));
    *p++ = c;
    at_ = p;
    // Raised only after separate(), since the bracket itself is indented at the outer level.
    ++depth_;
    place_ = Place::first;
}

void JsonTextSink::close(char c) {
    if (depth_ == 0) {  // more closed than opened: the bracket alone
        char* p = room(1);
        *p++ = c;
        ended(p);
        return;
    }
    // Lowered first, so that the closing bracket lines up with the line that opened the container.
    // A container still at Place::first is empty and closes on the same line.
    --depth_;
    const std::size_t spaces = indent_ * depth_;
    char* p = room(spaces + 2);
    if (place_ != Place::first && newlines_) {
        *p++ = '\n';
        std::memset(p, ' ', spaces);
        p += spaces;
    }
    *p++ = c;
    place_ = depth_ == 0 ? Place::top : Place::next;
    ended(p);
}

void JsonTextSink::begin_object() { open('{'); }
void JsonTextSink::end_object() { close('}'); }
void JsonTextSink::begin_array() { open('['); }
void JsonTextSink::end_array() { close(']'); }

void JsonTextSink::write_key(JsonKey name) {
    quoted(name.text(), name.plain(), true);
    // Set after quoted(), whose call to separate() has just moved place_ to next; the other order
    // would put a comma between key and value.
    place_ = Place::after_key;
}

void JsonTextSink::null() {
    char* p = separate(room(separation_room() + 4));
    std::memcpy(p, "null", 4);
    ended(p + 4);
}

void JsonTextSink::boolean(bool v) {
    char* p = separate(room(separation_room() + 5));
    if (v) {
        std::memcpy(p, "true", 4);
        ended(p + 4);
    } else {
        std::memcpy(p, "false", 5);
        ended(p + 5);
    }
}

void JsonTextSink::integer(std::int64_t v) {
    constexpr std::size_t kDigits = 20;  // "-9223372036854775808"
    char* p = separate(room(separation_room() + kDigits));
    ended(std::to_chars(p, p + kDigits, v).ptr);
}

void JsonTextSink::big_unsigned(std::uint64_t v) {
    constexpr std::size_t kDigits = 20;  // "18446744073709551615"
    char* p = separate(room(separation_room() + kDigits));
    ended(std::to_chars(p, p + kDigits, v).ptr);
}

void JsonTextSink::number(double v) {
    char* p = separate(room(separation_room() + kJsonFloatMax));
    ended(p + json_float_to(p, v));
}

void JsonTextSink::string(std::string_view v) {
    quoted(v, false, false);
    // quoted() leaves the text in the buffer, so a string that is the whole document is handed on
    // here instead of waiting for the destructor.
    if (depth_ == 0) spill();
}

// Replayed as events on this same sink, so a nested value continues the current separators and
// indentation.
void JsonTextSink::value(const Json& v) { emit_json(*this, v); }

// ---------------------------------------------------------------------------
// JsonBuildSink

namespace {
std::vector<JsonBuildSink::Frame>& spare_frames() {
    thread_local std::vector<JsonBuildSink::Frame> spare;
    return spare;
}
}  // namespace

// Takes over the frames of an earlier builder on this thread, whose member lists keep their
// capacity. The exchange leaves the spare list empty, so a builder nested in this one starts with
// its own.
JsonBuildSink::JsonBuildSink() : frames_(std::exchange(spare_frames(), {})) {}

JsonBuildSink::~JsonBuildSink() {
    auto& spare = spare_frames();
    if (spare.empty()) spare = std::move(frames_);
}

// depth_ counts the open containers, while frames_ may be longer, with closed frames waiting for
// reuse. A reused frame can hold remains of an unfinished document, hence the reset here.
void JsonBuildSink::open(bool object) {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& f = frames_[depth_++];
    f.object = object;
    f.members.clear();
    if (!object) f.array = Json::array();
}

void JsonBuildSink::close() {
    // Lowering depth_ before put() makes the finished container land in its parent, or in root_
    // when it was the outermost.
    Frame& f = frames_[--depth_];
    Json done;
    if (f.object) {
        done = Json::object();
        auto& members = done.get_ref<Json::object_t&>();
        // A little room beyond the members: a caller that adds a key to a
        // built document must not make the object grow, since growing copies
        // the members (their keys are const), nested values and all.
        members.reserve(f.members.size() + 4);
        for (auto& [name, v] : f.members) {
            auto placed = members.emplace(std::move(name), std::move(v));
            // A repeated key leaves v unmoved in emplace, so it can still be assigned: the last
            // value wins and keeps the first one's position. Members a:1, b:2, a:3 become a:3,
            // b:2.
            if (!placed.second) placed.first->second = std::move(v);
        }
        f.members.clear();
    } else {
        done = std::move(f.array);
    }
    put(std::move(done));
}

// The pending key is moved out with the value, so each member needs its own write_key() first. At
// depth 0 a further value replaces the root.
void JsonBuildSink::put(Json&& v) {
    if (depth_ == 0) {
        root_ = std::move(v);
        return;
    }
    Frame& f = frames_[depth_ - 1];
    if (f.object)
        f.members.emplace_back(std::move(f.key), std::move(v));
    else
        f.array.push_back(std::move(v));
}

void JsonBuildSink::begin_object() { open(true); }
void JsonBuildSink::begin_array() { open(false); }
void JsonBuildSink::end_object() { close(); }
void JsonBuildSink::end_array() { close(); }
// Needs an open object, as it writes to the innermost frame.
void JsonBuildSink::write_key(JsonKey name) { frames_[depth_ - 1].key.assign(name.text()); }
void JsonBuildSink::null() { put(Json(nullptr)); }
void JsonBuildSink::boolean(bool v) { put(Json(v)); }
void JsonBuildSink::integer(std::int64_t v) { put(Json(v)); }
void JsonBuildSink::big_unsigned(std::uint64_t v) { put(Json(v)); }
void JsonBuildSink::number(double v) { put(Json(v)); }
void JsonBuildSink::string(std::string_view v) { put(Json(std::string(v))); }
void JsonBuildSink::value(const Json& v) { put(Json(v)); }
void JsonBuildSink::value(Json&& v) { put(std::move(v)); }

// Moves the result out, so call it once, after the outermost container has been closed.
Json JsonBuildSink::take() { return std::move(root_); }

// ---------------------------------------------------------------------------

void emit_json(JsonSink& out, const Json& root) {
    struct Frame {
        const Json* container;
        Json::const_iterator it;
    };
    // An explicit stack instead of recursion, so a deeply nested value uses heap memory and not
    // the call stack. Frames point into root, which must stay unchanged during the walk.
    std::vector<Frame> stack;
    // Returns true when the value was emitted whole, and false for a container, which the caller
    // then opens.
    auto scalar = [&out](const Json& v) -> bool {
        switch (v.type()) {
            case Json::value_t::null: out.null(); return true;
            case Json::value_t::boolean: out.boolean(v.get<bool>()); return true;
            case Json::value_t::number_integer: out.integer(v.get<std::int64_t>()); return true;
            case Json::value_t::number_unsigned: out.unsigned_integer(v.get<std::uint64_t>()); return true;
            case Json::value_t::number_float: out.number(v.get<double>()); return true;
            case Json::value_t::string: out.string(v.get_ref<const std::string&>()); return true;
            case Json::value_t::array:
            case Json::value_t::object: return false;
            case Json::value_t::binary: throw TypeError("Object of type bytes is not JSON serializable");
            case Json::value_t::discarded: break;
        }
        throw TypeError("Object of type discarded is not JSON serializable");
    };
    auto open = [&](const Json& v) {
        if (v.is_object())
            out.begin_object();
        else
            out.begin_array();
        stack.push_back({&v, v.cbegin()});
    };
    // A scalar root leaves the stack empty and the loop does not run. An object with key a holding
    // the array [1] gives begin_object, key a, begin_array, integer 1, end_array, end_object.
    if (!scalar(root)) open(root);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.it == f.container->cend()) {
            // Read before the pop, which destroys the frame that f refers to.
            const bool obj = f.container->is_object();
            stack.pop_back();
            if (obj)
                out.end_object();
            else
                out.end_array();
            continue;
        }
        if (f.container->is_object()) out.key(f.it.key());
        const Json& child = *f.it;
        ++f.it;  // before open(): the push may move the frame
        if (!scalar(child)) open(child);
    }
}

}  // namespace trellan::platform
