#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace trellan::platform {

namespace {

const char kHex[] = "0123456789abcdef";

inline void append_u_escape(std::string& out, std::uint32_t v) {
    char buf[6] = {'\\', 'u', kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
    out.append(buf, 6);
}

// Bytes written as they are: printable ASCII except '"' and '\\'.
struct PlainTable {
    bool t[256]{};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x7F; ++c) t[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable kPlain;

void write_string(std::string& out, std::string_view s) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        std::size_t run = i;
        while (run < n && kPlain.t[static_cast<unsigned char>(s[run])]) ++run;
        if (run > i) {
            out.append(s.data() + i, run - i);
            i = run;
            if (i >= n) break;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            switch (b) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: append_u_escape(out, b); break;
            }
            ++i;
            continue;
        }
        Utf8Char c = decode_utf8(s, i);
        const char32_t cp = c.valid ? c.cp : kReplacementChar;
        if (cp >= 0x10000) {
            const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
            append_u_escape(out, 0xD800 | (v >> 10));
            append_u_escape(out, 0xDC00 | (v & 0x3FF));
        } else {
            append_u_escape(out, static_cast<std::uint32_t>(cp));
        }
        i += c.len;
    }
    out.push_back('"');
}

void write_float(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
    } else if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
    } else {
        char buf[kFloatReprMax];
        out.append(buf, float_repr_to(buf, v));
    }
}

struct Layout {
    const char* item_sep;
    std::size_t item_sep_len;
    const char* key_sep;
    std::size_t key_sep_len;
    bool newlines;
    std::size_t indent;
};

inline void newline(std::string& out, const Layout& L, std::size_t depth) {
    out.push_back('\n');
    out.append(L.indent * depth, ' ');
}

// Writes a scalar; returns false for a container (written by the caller).
bool write_scalar(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: out += "null"; return true;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return true;
        case Json::value_t::number_integer: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
            out.append(buf, static_cast<std::size_t>(r.ptr - buf));
            return true;
        }
        case Json::value_t::number_unsigned: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>());
            out.append(buf, static_cast<std::size_t>(r.ptr - buf));
            return true;
        }
        case Json::value_t::number_float: write_float(out, v.get<double>()); return true;
        case Json::value_t::string: write_string(out, v.get_ref<const std::string&>()); return true;
        case Json::value_t::array:
        case Json::value_t::object: return false;
        case Json::value_t::binary: {
            const auto& bytes = v.get_binary();
            if (!bytes.has_subtype() || bytes.subtype() != kNumberTextSubtype)
                throw TypeError("Object of type bytes is not JSON serializable");
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        }
        case Json::value_t::discarded: break;
    }
    throw TypeError("Object of type discarded is not JSON serializable");
}

void write_value(std::string& out, const Json& root, const Layout& L) {
    struct Frame {
        const Json* container;
        Json::const_iterator it;
        bool first;
    };
    std::vector<Frame> stack;
    auto open = [&](const Json& v) {
        const bool obj = v.is_object();
        if (v.empty()) {
            out += obj ? "{}" : "[]";
            return;
        }
        out.push_back(obj ? '{' : '[');
        stack.push_back({&v, v.cbegin(), true});
    };
    if (!write_scalar(out, root)) open(root);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.it == f.container->cend()) {
            const bool obj = f.container->is_object();
            stack.pop_back();
            if (L.newlines) newline(out, L, stack.size());
            out.push_back(obj ? '}' : ']');
            continue;
        }
        if (!f.first) out.append(L.item_sep, L.item_sep_len);
        f.first = false;
        if (L.newlines) newline(out, L, stack.size());
        if (f.container->is_object()) {
            write_string(out, f.it.key());
            out.append(L.key_sep, L.key_sep_len);
        }
        const Json& child = *f.it;
        ++f.it;  // before open(): the push may move the frame
        if (!write_scalar(out, child)) open(child);
    }
}

// Builds the document as nlohmann's own DOM builder does, with two
// differences. Integers too large for 64 bits arrive as doubles, and keep
// their text instead. And a container's members are gathered first and the
// container made at its end at its exact size: an object's member vector
// holds pairs with a const key, which the vector copies, values and all,
// each time it grows, so an object built key by key copied everything read
// into it so far (a deep copy per growth step). A key met again keeps the
// place of its first occurrence and takes the last value, as before.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& root) : root_(root) {}
    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        if (s.find_first_of(".eE") == std::string::npos) return put(number_text(s));
        return put(Json(v));
    }
    // The lexer clears its text before the next token, so it may be taken.
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json(Json::binary_t(std::move(v)))); }
    bool start_object(std::size_t) { return open(true); }
    bool key(Json::string_t& k) {
        frames_[depth_ - 1].key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame& f = frames_[--depth_];
        Json value(Json::value_t::object);
        auto& object = *value.get_ptr<Json::object_t*>();
        object.reserve(f.members.size());
        if (f.members.size() <= kLinearKeys) {
            for (auto& [k, v] : f.members) {
                const std::string& key = k;  // a lambda may not capture a structured binding under clang
                auto it = std::find_if(object.begin(), object.end(), [&](const auto& m) { return m.first == key; });
                if (it != object.end())
                    it->second = std::move(v);
                else
                    object.emplace_back(std::move(k), std::move(v));
            }
        } else {
            std::unordered_map<std::string_view, std::size_t> seen;
            seen.reserve(f.members.size());
            for (auto& [k, v] : f.members) {
                auto found = seen.find(k);
                if (found != seen.end()) {
                    (object.begin() + static_cast<std::ptrdiff_t>(found->second))->second = std::move(v);
                    continue;
                }
                object.emplace_back(std::move(k), std::move(v));
                // The object does not grow past its reserved size, so its keys stay put.
                seen.emplace(object.back().first, object.size() - 1);
            }
        }
        f.members.clear();
        return put(std::move(value));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        Frame& f = frames_[--depth_];
        Json value(Json::array_t(std::make_move_iterator(f.items.begin()), std::make_move_iterator(f.items.end())));
        f.items.clear();
        return put(std::move(value));
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    static constexpr std::size_t kLinearKeys = 16;

    // One open container; frames are kept for reuse by the next container
    // at the same depth, with the room their lists have grown.
    struct Frame {
        bool object = false;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
        std::string key;
    };

    Json& root_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;

    bool open(bool object) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].object = object;
        return true;
    }

    bool put(Json&& v) {
        if (depth_ == 0) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.object)
            f.members.emplace_back(std::move(f.key), std::move(v));
        else
            f.items.push_back(std::move(v));
        return true;
    }
};

}  // namespace

void append_json_string(std::string& out, std::string_view s) { write_string(out, s); }
bool is_plain_json_text(std::string_view s) {
    for (unsigned char c : s)
        if (!kPlain.t[c]) return false;
    return true;
}
void append_json_float(std::string& out, double v) { write_float(out, v); }

void write_json_to(std::string& out, const Json& value, std::optional<int> indent) {
    if (indent) {
        Layout L{",", 1, ": ", 2, true, static_cast<std::size_t>(*indent > 0 ? *indent : 0)};
        write_value(out, value, L);
    } else {
        Layout L{", ", 2, ": ", 2, false, 0};
        write_value(out, value, L);
    }
}

std::string write_json(const Json& value, std::optional<int> indent) {
    std::string out;
    write_json_to(out, value, indent);
    return out;
}

std::string write_json_compact(const Json& value) {
    std::string out;
    Layout L{",", 1, ":", 1, false, 0};
    write_value(out, value, L);
    return out;
}

Json read_json(std::string_view text, int max_depth) {
    // Depth check first, outside strings, so that the parser never builds a
    // document deeper than the limit.
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                throw JsonParseError("JSON nesting deeper than " + std::to_string(max_depth) + " levels");
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    try {
        Json result;
        DocumentBuilder builder(result);
        Json::sax_parse(text.begin(), text.end(), &builder);
        return result;
    } catch (const nlohmann::json::exception& e) {
        throw JsonParseError(e.what());
    }
}

Json number_text(std::string_view digits) {
    return Json::binary(std::vector<std::uint8_t>(digits.begin(), digits.end()), kNumberTextSubtype);
}

std::string_view number_text_of(const Json& value) {
    if (!value.is_binary()) return {};
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kNumberTextSubtype) return {};
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace trellan::platform
