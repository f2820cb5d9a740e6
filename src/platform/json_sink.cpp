#include "platform/json_sink.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/errors.h"

namespace trellan::platform {

JsonSink::~JsonSink() = default;

void JsonSink::unsigned_integer(std::uint64_t v) {
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        integer(static_cast<std::int64_t>(v));
    else
        big_unsigned(v);
}

// ---------------------------------------------------------------------------
// JsonTextSink

JsonTextSink::JsonTextSink(std::string& out, std::optional<int> indent)
    : JsonTextSink(out, indent ? "," : ", ", ": ", indent.has_value(),
                   indent && *indent > 0 ? static_cast<std::size_t>(*indent) : 0) {}

JsonTextSink::JsonTextSink(std::string& out, const char* item_sep, const char* key_sep, bool newlines,
                           std::size_t indent)
    : out_(out), item_sep_(item_sep), key_sep_(key_sep), newlines_(newlines), indent_(indent) {
    has_element_.reserve(64);
}

JsonTextSink JsonTextSink::minimal(std::string& out) { return JsonTextSink(out, ",", ":", false, 0); }

void JsonTextSink::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (has_element_.empty()) return;  // the top-level value
    if (has_element_.back()) out_.append(item_sep_);
    has_element_.back() = true;
    if (newlines_) {
        out_.push_back('\n');
        out_.append(indent_ * has_element_.size(), ' ');
    }
}

namespace {

// Copies `text` to `p` and returns the end; an empty view may have no data,
// which memcpy must not be given.
char* copy_into(char* p, std::string_view text) {
    if (text.empty()) return p;
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

}  // namespace

void JsonTextSink::quoted(std::string_view text, std::string_view suffix) {
    // Most keys and texts are short and plain: the separator, the line break
    // and indentation, the quoted text and the suffix go out in one append.
    constexpr std::size_t kQuick = 256;
    const bool separated = !after_key_ && !has_element_.empty();
    std::size_t before = 0;
    if (separated) {
        if (has_element_.back()) before += item_sep_.size();
        if (newlines_) before += 1 + indent_ * has_element_.size();
    }
    if (before + text.size() + 2 + suffix.size() > kQuick || !is_plain_json_text(text)) {
        before_value();
        append_json_string(out_, text);
        out_.append(suffix);
        return;
    }
    char buf[kQuick];
    char* p = buf;
    if (after_key_) {
        after_key_ = false;
    } else if (separated) {
        if (has_element_.back()) {
            p = copy_into(p, item_sep_);
        }
        has_element_.back() = true;
        if (newlines_) {
            *p++ = '\n';
            const std::size_t spaces = indent_ * has_element_.size();
            std::memset(p, ' ', spaces);
            p += spaces;
        }
    }
    *p++ = '"';
    p = copy_into(p, text);
    *p++ = '"';
    p = copy_into(p, suffix);
    out_.append(buf, static_cast<std::size_t>(p - buf));
}

void JsonTextSink::open(char c) {
    before_value();
    out_.push_back(c);
    has_element_.push_back(false);
}

void JsonTextSink::close(char c) {
    const bool any = has_element_.back();
    has_element_.pop_back();
    if (any && newlines_) {
        out_.push_back('\n');
        out_.append(indent_ * has_element_.size(), ' ');
    }
    out_.push_back(c);
    if (out_.size() > high_water_) flush();
}

void JsonTextSink::drain_at(std::size_t high_water, std::function<void(std::string_view)> drain) {
    high_water_ = high_water;
    drain_ = std::move(drain);
}

void JsonTextSink::flush() {
    if (!drain_ || out_.empty()) return;
    drain_(out_);
    out_.clear();
}

void JsonTextSink::begin_object() { open('{'); }
void JsonTextSink::end_object() { close('}'); }
void JsonTextSink::begin_array() { open('['); }
void JsonTextSink::end_array() { close(']'); }

void JsonTextSink::key(std::string_view name) {
    quoted(name, key_sep_);
    after_key_ = true;
}

void JsonTextSink::null() {
    before_value();
    out_ += "null";
}

void JsonTextSink::boolean(bool v) {
    before_value();
    out_ += v ? "true" : "false";
}

void JsonTextSink::integer(std::int64_t v) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void JsonTextSink::big_unsigned(std::uint64_t v) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void JsonTextSink::number(double v) {
    before_value();
    append_json_float(out_, v);
}

void JsonTextSink::string(std::string_view v) { quoted(v, {}); }

void JsonTextSink::value(const Json& v) { emit_json(*this, v); }

// ---------------------------------------------------------------------------
// JsonBuildSink

namespace {
std::vector<JsonBuildSink::Frame>& spare_frames() {
    thread_local std::vector<JsonBuildSink::Frame> spare;
    return spare;
}
}  // namespace

JsonBuildSink::JsonBuildSink() : frames_(std::exchange(spare_frames(), {})) {}

JsonBuildSink::~JsonBuildSink() {
    auto& spare = spare_frames();
    if (spare.empty()) spare = std::move(frames_);
}

void JsonBuildSink::open(bool object) {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& f = frames_[depth_++];
    f.object = object;
    f.members.clear();
    if (!object) f.array = Json::array();
}

void JsonBuildSink::close() {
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
            if (!placed.second) placed.first->second = std::move(v);
        }
        f.members.clear();
    } else {
        done = std::move(f.array);
    }
    put(std::move(done));
}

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
void JsonBuildSink::key(std::string_view name) { frames_[depth_ - 1].key.assign(name); }
void JsonBuildSink::null() { put(Json(nullptr)); }
void JsonBuildSink::boolean(bool v) { put(Json(v)); }
void JsonBuildSink::integer(std::int64_t v) { put(Json(v)); }
void JsonBuildSink::big_unsigned(std::uint64_t v) { put(Json(v)); }
void JsonBuildSink::number(double v) { put(Json(v)); }
void JsonBuildSink::string(std::string_view v) { put(Json(std::string(v))); }
void JsonBuildSink::value(const Json& v) { put(Json(v)); }
void JsonBuildSink::value(Json&& v) { put(std::move(v)); }

Json JsonBuildSink::take() { return std::move(root_); }

// ---------------------------------------------------------------------------

void emit_json(JsonSink& out, const Json& root) {
    struct Frame {
        const Json* container;
        Json::const_iterator it;
    };
    std::vector<Frame> stack;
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
    if (!scalar(root)) open(root);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.it == f.container->cend()) {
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
