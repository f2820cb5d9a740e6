/*
 * Turns Json values into text and text into Json values. Each writing function picks a Layout and
 * passes it to write_value, which walks the tree with its own stack and leaves scalars to
 * write_scalar. Strings alternate between plain_prefix_of, which finds the run of bytes to copy
 * untouched, and escape_json_char, which rewrites the character that ended the run. Reading first
 * checks nesting on the raw text, then lets nlohmann's SAX parser drive DocumentBuilder. Integers
 * beyond 64 bits pass through both directions as their digits, held in a binary value tagged
 * kNumberTextSubtype.
 */
#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace trellan::platform {

namespace {

const char kHex[] = "0123456789abcdef";

inline char* put_u_escape(char* out, std::uint32_t v) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = kHex[(v >> 12) & 0xF];
    out[3] = kHex[(v >> 8) & 0xF];
    out[4] = kHex[(v >> 4) & 0xF];
    out[5] = kHex[v & 0xF];
    return out + 6;
}

// Bytes written as they are: printable ASCII except '"' and '\\'.
struct PlainTable {
    bool t[256]{};
    // 0x7F is left out, so DEL is escaped. The vector scans below must agree with this table,
    // since the length of the text alone decides which of them looks at a byte.
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x7F; ++c) t[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable kPlain;

// Serves the shortest texts, and every text in a build without SSE2. The cast matters where char
// is signed: a byte such as 0xC3 would otherwise become a negative index.
std::size_t plain_prefix_bytewise(const char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n && kPlain.t[static_cast<unsigned char>(s[i])]) ++i;
    return i;
}

#if defined(__SSE2__)

// One bit per lane whose byte is not plain. As signed bytes, the control
// characters and every byte from 0x80 up are below 0x20; 0x7F is the only
// byte above 0x7E.
inline unsigned special_lanes(__m128i v) {
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(v, _mm_set1_epi8(0x7E)));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    // Lane 0 lands in bit 0, so counting the trailing zeros of a nonzero mask gives the index of
    // the first special byte.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(outside, marks)));
}

// The unaligned load is needed because a run can start at any byte of a string.
inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

#if defined(__x86_64__) || defined(__i386__)
#define TRELLAN_JSON_SCAN_AVX2 1

// Texts from this length on are worth the wider scan.
constexpr std::size_t kWideScanFrom = 64;

// The target attribute compiles this function for AVX2 without asking it of the whole build, so it
// may run only after kAvx2 has been checked. AVX2 has no signed byte "less than", hence the
// swapped operands: 0x20 > v.
__attribute__((target("avx2"))) inline unsigned special_lanes_avx2(const char* p) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), v), _mm256_cmpgt_epi8(v, _mm256_set1_epi8(0x7E)));
    const __m256i marks =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\')));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(outside, marks)));
}

// The plain start of s[0, n), n >= 32, 32 bytes at a time; the last block
// overlaps the one before it.
__attribute__((target("avx2"))) std::size_t plain_prefix_avx2(const char* s, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        if (const unsigned m = special_lanes_avx2(s + i)) return i + static_cast<std::size_t>(__builtin_ctz(m));
    // For n = 70 the loop covers bytes 0 to 63 and this load covers 38 to 69. Bytes 38 to 63 are
    // already known to be plain, so the first bit set can only belong to the new tail.
    if (i < n)
        if (const unsigned m = special_lanes_avx2(s + n - 32))
            return n - 32 + static_cast<std::size_t>(__builtin_ctz(m));
    return n;
}

bool avx2_available() {
    // Called from a static initialiser, which may run before the CPU data that
    // __builtin_cpu_supports reads has been set up.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// Until its initialiser has run this reads as false, and an earlier caller simply takes the
// 16-byte scan, with the same result.
const bool kAvx2 = avx2_available();
#endif

// Returns the index of the first byte that needs an escape, or n when there is none. The branches
// differ only in speed, and none reads outside s[0, n).
std::size_t plain_prefix_of(const char* s, std::size_t n) {
    if (n >= 16) {
#if defined(TRELLAN_JSON_SCAN_AVX2)
        if (n >= kWideScanFrom && kAvx2) return plain_prefix_avx2(s, n);
#endif
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16)
            if (const unsigned m = special_lanes(load16(s + i))) return i + static_cast<std::size_t>(__builtin_ctz(m));
        if (i < n)
            if (const unsigned m = special_lanes(load16(s + n - 16)))
                return n - 16 + static_cast<std::size_t>(__builtin_ctz(m));
        return n;
    }
    // Short texts: the first and the last 8 (or 4) bytes, overlapping, in
    // one register, so that no byte past the text is read.
    if (n >= 8) {
        // For n = 10, lanes 0 to 7 hold bytes 0 to 7 and lanes 8 to 15 hold bytes 2 to 9.
        const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + n - 8)));
        const unsigned m = special_lanes(v);
        if (m == 0) return n;
        const auto lane = static_cast<std::size_t>(__builtin_ctz(m));
        // With n = 10, lane 14 is byte 10 - 16 + 14 = 8. The unsigned n - 16 wraps below zero and
        // adding the lane brings it back.
        return lane < 8 ? lane : n - 16 + lane;
    }
    if (n >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 4, 4);
        const __m128i v = _mm_set_epi32(0, 0, static_cast<int>(tail), static_cast<int>(head));
        // The upper eight lanes are zero filler, which would count as control characters; the mask
        // keeps only the eight lanes that hold text.
        const unsigned m = special_lanes(v) & 0xFFu;
        if (m == 0) return n;
        const auto lane = static_cast<std::size_t>(__builtin_ctz(m));
        // With n = 6 the tail lanes 4 to 7 hold bytes 2 to 5, so lane 7 is byte 6 - 8 + 7 = 5.
        return lane < 4 ? lane : n - 8 + lane;
    }
    return plain_prefix_bytewise(s, n);
}

#else

std::size_t plain_prefix_of(const char* s, std::size_t n) { return plain_prefix_bytewise(s, n); }

#endif

void write_string(std::string& out, std::string_view s) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const std::size_t run = plain_prefix_of(s.data() + i, n - i);
        if (run > 0) {
            out.append(s.data() + i, run);
            i += run;
            // escape_json_char reads s[i], so the loop must end here when the run reached the end
            // of the text.
            if (i >= n) break;
        }
        char buf[kJsonEscapeMax];
        // The call moves i past the character through its reference parameter; that is what
        // advances the loop here.
        out.append(buf, escape_json_char(s, i, buf));
    }
    out.push_back('"');
}

void write_float(std::string& out, double v) {
    char buf[kJsonFloatMax];
    out.append(buf, json_float_to(buf, v));
}

// The separator lengths are kept beside the pointers so that appending needs no strlen. With
// newlines set and indent 0, members still get lines of their own, just without leading spaces.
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
            // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars
            // cannot run out of room and its error code is not looked at.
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
        // Nothing has been appended at this point, so the caller is free to write the opening
        // bracket itself.
        case Json::value_t::object: return false;
        case Json::value_t::binary: {
            const auto& bytes = v.get_binary();
            // Only bytes tagged as number text have a JSON form. They go out unquoted and
            // unchecked, exactly as number_text stored them.
            if (!bytes.has_subtype() || bytes.subtype() != kNumberTextSubtype)
                throw TypeError("Object of type bytes is not JSON serializable");
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        }
        case Json::value_t::discarded: break;
    }
    throw TypeError("Object of type discarded is not JSON serializable");
}

// Keeps its own stack of open containers, so deep nesting uses heap memory and not the call stack.
// When a value cannot be written the exception leaves the text produced so far in out.
void write_value(std::string& out, const Json& root, const Layout& L) {
    struct Frame {
        const Json* container;
        Json::const_iterator it;
        bool first;
    };
    std::vector<Frame> stack;
    auto open = [&](const Json& v) {
        const bool obj = v.is_object();
        // An empty container is closed at once and never pushed, so it stays "[]" or "{}" even in
        // an indented layout.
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
            // Popped before the newline, so that the closing bracket is indented like the line its
            // container began on: with indent 2, the root's members get two spaces and its closing
            // bracket none.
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
        // Refers into the document and not into the frame, so it stays valid when open() makes the
        // stack grow.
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
    // The root is assigned only when the outermost value is complete; until then everything lives
    // in the frames.
    explicit DocumentBuilder(Json& root) : root_(root) {}
    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        // Text without '.', 'e' or 'E' is an integer that did not fit: 18446744073709551616 keeps
        // all its digits, while 1.0 and 1e3 are stored as doubles.
        if (s.find_first_of(".eE") == std::string::npos) return put(number_text(s));
        return put(Json(v));
    }
    // The lexer clears its text before the next token, so it may be taken.
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json(Json::binary_t(std::move(v)))); }
    bool start_object(std::size_t) { return open(true); }
    bool key(Json::string_t& k) {
        // The key waits in its object's own frame until put() takes it with the value. A nested
        // container works in the next frame, so the key survives while that is being built.
        frames_[depth_ - 1].key = std::move(k);
        return true;
    }
    bool end_object() {
        // The depth drops first, so that put() below hands the finished object to its parent, or
        // to the root at depth 0.
        Frame& f = frames_[--depth_];
        Json value(Json::value_t::object);
        auto& object = *value.get_ptr<Json::object_t*>();
        object.reserve(f.members.size());
        // Both branches give the same object: {"a":1,"b":2,"a":3} becomes a = 3, b = 2. Up to 16
        // members the plain search makes at most 120 key comparisons and needs no hash map.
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
            // Its keys are views of the strings inside object, because those in f.members are
            // moved away. This relies on the reserve above: a reallocation would leave the views
            // dangling.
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
        // The move iterators take the elements over without deep copies, and the known distance
        // between them sizes the array exactly.
        Json value(Json::array_t(std::make_move_iterator(f.items.begin()), std::make_move_iterator(f.items.end())));
        f.items.clear();
        return put(std::move(value));
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Leaves the parser at once with the exception's own type; read_json catches it by the
        // common base class and turns it into a JsonParseError.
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
        // Only a depth reached for the first time adds a frame: [[1],[2]] needs two frames for its
        // three arrays. Adding one can move the others, so no Frame reference may be held across
        // this call.
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].object = object;
        return true;
    }

    // Takes each finished value, scalar or container, to where it belongs: the root, the pending
    // key of an object, or the end of an array. Returning true tells the parser to go on.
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
// An empty text counts as plain.
bool is_plain_json_text(std::string_view s) { return plain_prefix_of(s.data(), s.size()) == s.size(); }
std::size_t plain_json_prefix(std::string_view s) { return plain_prefix_of(s.data(), s.size()); }

std::size_t escape_json_char(std::string_view s, std::size_t& pos, char* out) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
        ++pos;
        char short_form = 0;
        switch (b) {
            case '"': short_form = '"'; break;
            case '\\': short_form = '\\'; break;
            case '\b': short_form = 'b'; break;
            case '\f': short_form = 'f'; break;
            case '\n': short_form = 'n'; break;
            case '\r': short_form = 'r'; break;
            case '\t': short_form = 't'; break;
            default: return static_cast<std::size_t>(put_u_escape(out, b) - out);
        }
        out[0] = '\\';
        out[1] = short_form;
        return 2;
    }
    const Utf8Char c = decode_utf8(s, pos);
    pos += c.len;
    // Malformed UTF-8 becomes the replacement character and does not fail the write.
    const char32_t cp = c.valid ? c.cp : kReplacementChar;
    if (cp < 0x10000) return static_cast<std::size_t>(put_u_escape(out, static_cast<std::uint32_t>(cp)) - out);
    // Above 0xFFFF a surrogate pair is needed: U+1F600 leaves v = 0xF600, whose upper bits give
    // 0xD83D and whose low ten bits give 0xDE00.
    const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
    char* end = put_u_escape(out, 0xD800 | (v >> 10));
    return static_cast<std::size_t>(put_u_escape(end, 0xDC00 | (v & 0x3FF)) - out);
}

void append_json_float(std::string& out, double v) { write_float(out, v); }

std::size_t json_float_to(char* out, double v) {
    // float_repr_to writes straight into the caller's buffer, so its longest result must fit the
    // size promised for this function.
    static_assert(kFloatReprMax <= kJsonFloatMax);
    auto put = [out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return text.size();
    };
    // NaN and the infinities are written as bare words, which standard JSON does not have;
    // read_json rejects them.
    if (std::isnan(v)) return put("NaN");
    if (std::isinf(v)) return put(v < 0 ? "-Infinity" : "Infinity");
    return float_repr_to(out, v);
}

void write_json_to(std::string& out, const Json& value, std::optional<int> indent) {
    if (indent) {
        // A negative indent counts as 0. The item separator has no trailing space here because a
        // line break follows it.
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
            // Skips the escaped character, so that \" does not end the string. After a backslash
            // at the very end i passes the size, and the loop condition stops there.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With max_depth 2, [[1]] passes and [[[1]]] throws at its third bracket, before
            // anything is built.
            if (++depth > max_depth)
                throw JsonParseError("JSON nesting deeper than " + std::to_string(max_depth) + " levels");
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not take the count below zero. Whether brackets match
            // in kind and number is left to the parser.
            if (depth > 0) --depth;
        }
    }
    try {
        Json result;
        DocumentBuilder builder(result);
        // The returned flag can be ignored: the builder's callbacks return true, and a syntax
        // error arrives as an exception.
        Json::sax_parse(text.begin(), text.end(), &builder);
        return result;
    } catch (const nlohmann::json::exception& e) {
        throw JsonParseError(e.what());
    }
}

// The digits are not checked, and write_scalar later copies them out as they are, so the caller
// must pass a valid JSON number.
Json number_text(std::string_view digits) {
    return Json::binary(std::vector<std::uint8_t>(digits.begin(), digits.end()), kNumberTextSubtype);
}

// The view points into value and lasts only as long as value is alive and unchanged. Any other
// kind of value gives an empty view.
std::string_view number_text_of(const Json& value) {
    if (!value.is_binary()) return {};
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kNumberTextSubtype) return {};
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace trellan::platform
