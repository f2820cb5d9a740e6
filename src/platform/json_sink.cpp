#include "platform/json_sink.h"

#include <charconv>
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
}

void JsonTextSink::begin_object() { open('{'); }
void JsonTextSink::end_object() { close('}'); }
void JsonTextSink::begin_array() { open('['); }
void JsonTextSink::end_array() { close(']'); }

void JsonTextSink::key(std::string_view name) {
    before_value();
    append_json_string(out_, name);
    out_.append(key_sep_);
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

void JsonTextSink::string(std::string_view v) {
    before_value();
    append_json_string(out_, v);
}

void JsonTextSink::value(const Json& v) { emit_json(*this, v); }

// ---------------------------------------------------------------------------
// JsonBuildSink

JsonBuildSink::JsonBuildSink() { stack_.reserve(64); }

namespace {

// Makes room for one more member. An ordered object's members are pairs with
// a const key, which the vector copies (value and all) when it grows; here
// the values are moved instead, so adding a member after a large one costs
// no copy of it.
void room_for_member(Json& object) {
    auto& members = object.get_ref<Json::object_t&>();
    if (members.size() < members.capacity()) return;
    Json::object_t grown;
    grown.reserve(members.empty() ? 4 : members.size() * 2);
    for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
}

}  // namespace

void JsonBuildSink::put(Json&& v) {
    if (stack_.empty()) {
        root_ = std::move(v);
        has_root_ = true;
        return;
    }
    Json& top = *stack_.back();
    if (top.is_object()) {
        room_for_member(top);
        top[keys_.back()] = std::move(v);
        keys_.pop_back();
    } else {
        top.push_back(std::move(v));
    }
}

Json& JsonBuildSink::open_slot() {
    Json& top = *stack_.back();
    if (top.is_object()) {
        room_for_member(top);
        Json& slot = top[keys_.back()];
        keys_.pop_back();
        return slot;
    }
    top.push_back(Json());
    return top.back();
}

// A pointer into the parent stays valid while the child is open: nothing is
// added to the parent until the child is closed.
void JsonBuildSink::begin_object() {
    Json& slot = stack_.empty() ? (has_root_ = true, root_) : open_slot();
    slot = Json::object();
    stack_.push_back(&slot);
}

void JsonBuildSink::begin_array() {
    Json& slot = stack_.empty() ? (has_root_ = true, root_) : open_slot();
    slot = Json::array();
    stack_.push_back(&slot);
}

void JsonBuildSink::end_object() { stack_.pop_back(); }
void JsonBuildSink::end_array() { stack_.pop_back(); }
void JsonBuildSink::key(std::string_view name) { keys_.emplace_back(name); }
void JsonBuildSink::null() { put(Json(nullptr)); }
void JsonBuildSink::boolean(bool v) { put(Json(v)); }
void JsonBuildSink::integer(std::int64_t v) { put(Json(v)); }
void JsonBuildSink::big_unsigned(std::uint64_t v) { put(Json(v)); }
void JsonBuildSink::number(double v) { put(Json(v)); }
void JsonBuildSink::string(std::string_view v) { put(Json(std::string(v))); }
void JsonBuildSink::value(const Json& v) { put(Json(v)); }
void JsonBuildSink::value(Json&& v) { put(std::move(v)); }

Json JsonBuildSink::take() {
    has_root_ = false;
    return std::move(root_);
}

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
