/*
 * Turns a path and an encoding name into UTF-8 text with LF line ends, and the remaining options
 * into parse settings. read_source drives the first part: it checks the encoding name, loads the
 * whole file through read_source_bytes, then has decode_source either verify the bytes as UTF-8 or
 * convert them through iconv; both ways end in universal_newlines. The reading and decoding steps
 * report failure by a false result and an error string, and leave it to read_source to end the
 * command. Encoding names are compared in one normalised spelling throughout.
 */
#include "cli/source_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "cli/output.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

// Gives the spelling that the name tests and the alias table expect, so it has to run before
// either: " ISO_8859 1" becomes "iso-8859-1".
std::string normalise_encoding_name(std::string_view name) {
    std::string n = platform::lower(platform::strip(name));
    for (char& c : n)
        if (c == '_' || c == ' ') c = '-';
    return n;
}

bool is_utf8_name(const std::string& n) { return n == "utf-8" || n == "utf8" || n == "u8" || n == "utf"; }

// The name glibc's iconv knows for a few spellings it does not.
std::string iconv_name(const std::string& n) {
    static const std::unordered_map<std::string, std::string> aliases = {
        {"latin-1", "ISO-8859-1"}, {"latin1", "ISO-8859-1"}, {"l1", "ISO-8859-1"},
        {"iso8859-1", "ISO-8859-1"}, {"cp037", "IBM037"},    {"ibm-037", "IBM037"},
        {"cp1047", "IBM1047"},     {"ibm-1047", "IBM1047"}, {"ascii", "ASCII"},
        {"us-ascii", "ASCII"},     {"cp1252", "CP1252"},    {"windows-1252", "CP1252"},
    };
    auto it = aliases.find(n);
    // A name without an alias goes to iconv as it stands, so iconv decides whether it exists.
    return it != aliases.end() ? it->second : n;
}

// Every line end (CR LF, lone CR) as LF.
std::string universal_newlines(std::string text) {
    if (text.find('\r') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the LF of a CR LF pair, so the pair yields one line end: CR LF CR gives two
            // LFs, not three.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The result and `known` together tell two failures apart: `known` false means iconv has no such
// converter, `known` true with a false result means the bytes do not fit the encoding.
bool decode_with_iconv(const std::string& bytes, const std::string& enc, std::string& out, bool& known) {
    iconv_t cd = ::iconv_open("UTF-8", iconv_name(enc).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        known = false;
        return false;
    }
    known = true;
    out.clear();
    std::string in = bytes;
    char* inp = in.data();
    std::size_t inleft = in.size();
    // Room for four output bytes per input byte, and at least 4096: 1000 bytes of input get 4096,
    // 2000 get 8016.
    std::string chunk(std::max<std::size_t>(4096, in.size() * 4 + 16), '\0');
    bool ok = true;
    while (inleft > 0) {
        char* outp = chunk.data();
        std::size_t outleft = chunk.size();
        std::size_t r = ::iconv(cd, &inp, &inleft, &outp, &outleft);
        out.append(chunk.data(), chunk.size() - outleft);
        // E2BIG only says that the chunk is full. iconv has already advanced inp and inleft, so
        // the next round continues from there. Other errors, such as an invalid sequence or a
        // character cut off at the end, fail the decoding.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    return ok;
}

// Where the first byte that is no part of a UTF-8 character lies.
std::optional<std::size_t> first_bad_utf8_byte(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const platform::Utf8Char c = platform::decode_utf8(s, i);
        if (!c.valid) return i;
        i += c.len;
    }
    return std::nullopt;
}

std::string utf8_error(const std::string& bytes, std::size_t at, const std::string& path) {
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char b = static_cast<unsigned char>(bytes[at]);
    std::string hex = "0x";
    hex += digits[b >> 4];
    hex += digits[b & 15];
    return "Cannot read file (not valid UTF-8): " + path + ": byte " + hex + " at line " + std::to_string(line) +
           ", byte offset " + std::to_string(at) +
           "; name the file's encoding with --encoding (latin-1, cp1252, cp037, cp1047, utf-16 ...)";
}

}  // namespace

std::optional<std::string> not_a_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Other stat failures give none, which leaves the reason to the open that follows in
        // read_source_bytes.
        if (errno == ELOOP) return platform::system_reason(ELOOP);
        return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return std::string("is a directory");
    if (S_ISFIFO(st.st_mode)) return std::string("is a FIFO");
    if (S_ISCHR(st.st_mode)) return std::string("is a character device");
    if (S_ISBLK(st.st_mode)) return std::string("is a block device");
    if (S_ISSOCK(st.st_mode)) return std::string("is a socket");
    return std::string("is not a regular file");
}

bool read_source_bytes(const std::string& path, std::string& bytes, std::string& error) {
    // Must come before the open: opening a FIFO for reading would block until some process opens
    // it for writing.
    if (const std::optional<std::string> what = not_a_file(path)) {
        error = path + ": " + *what;
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = os_error_text("read", errno, path);
        return false;
    }
    bytes.clear();
    platform::note_input_file(path, fd);
    struct stat st {};
    // The size only saves reallocations. The loop below reads until end of file, so a file whose
    // reported size is 0 or out of date is still taken as far as it goes.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is built before the close, which may overwrite errno.
            error = os_error_text("read", errno, path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool known_encoding(const std::string& encoding) {
    const std::string enc = normalise_encoding_name(encoding);
    if (is_utf8_name(enc) || enc == "utf-8-sig") return true;
    iconv_t cd = ::iconv_open("UTF-8", iconv_name(enc).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(cd);
    return true;
}

bool decode_source(std::string bytes, const std::string& encoding, const std::string& path, std::string& text,
                   std::string& error) {
    const std::string enc = normalise_encoding_name(encoding);
    if (is_utf8_name(enc) || enc == "utf-8-sig") {
        // Checked before a byte-order mark is removed or line ends change, so the reported offset
        // and line match the file on disk.
        if (const std::optional<std::size_t> bad = first_bad_utf8_byte(bytes)) {
            error = utf8_error(bytes, *bad, path);
            return false;
        }
        // Only "utf-8-sig" drops the mark. With fewer than three bytes the comparison fails, so
        // the erase is not reached.
        if (enc == "utf-8-sig" && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        text = universal_newlines(std::move(bytes));
        return true;
    }
    std::string decoded;
    bool known = false;
    if (!decode_with_iconv(bytes, enc, decoded, known)) {
        error = known ? "Cannot read file (not valid " + encoding + "): " + path : "unknown encoding: " + encoding;
        return false;
    }
    text = universal_newlines(std::move(decoded));
    return true;
}

std::string read_source(const std::string& filepath, const std::string& encoding) {
    // Tested before the file is touched, so a mistyped encoding is a usage error even when the
    // file is missing too.
    if (!known_encoding(encoding)) fail_usage("unknown encoding: " + encoding);
    std::string bytes, error;
    if (!read_source_bytes(filepath, bytes, error)) {
        // For a path that is no regular file, `error` already holds the complete message. The
        // other two cases add their own wording: a missing path is named plainly, while any
        // remaining failure keeps the system's reason.
        if (not_a_file(filepath)) fail(error);
        if (!platform::path_exists(filepath)) fail("File not found: " + filepath);
        fail("Cannot read file: " + error);
    }
    std::string text;
    if (!decode_source(std::move(bytes), encoding, filepath, text, error)) fail(error);
    return text;
}

std::string read_source(const Args& args) {
    return read_source(args.text("file").value_or(""), args.text("encoding").value_or("utf-8"));
}

std::optional<preprocess::SymbolTable> parse_defines(const std::vector<std::string>& defines) {
    if (defines.empty()) return std::nullopt;
    preprocess::SymbolTable table;
    for (const std::string& word : defines) {
        std::string name, value;
        std::size_t eq = word.find('=');
        // Only the first "=" splits: "A=B=C" defines A as "B=C", and "A=" gives A an empty value
        // rather than "TRUE".
        if (eq != std::string::npos) {
            name = std::string(platform::strip(std::string_view(word).substr(0, eq)));
            value = std::string(platform::strip(std::string_view(word).substr(eq + 1)));
        } else {
            name = std::string(platform::strip(word));
            value = "TRUE";
        }
        if (name.empty()) fail_usage("--define needs a symbol name: " + platform::repr(word));
        bool replaced = false;
        // A linear search keeps the table in order of first appearance: A=1, B=2, A=3 ends as A=3,
        // B=2.
        for (auto& [n, v] : table) {
            if (n == name) {
                v = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) table.emplace_back(std::move(name), std::move(value));
    }
    return table;
}

models::ErrorRecoveryMode get_error_recovery(const Args& args) {
    std::string word = args.text("error_recovery").value_or("collect-all");
    // Any word other than "fail-fast" selects COLLECT_ALL, as does an absent option.
    return word == "fail-fast" ? models::ErrorRecoveryMode::FAIL_FAST : models::ErrorRecoveryMode::COLLECT_ALL;
}

preprocess::SourceReading source_reading(const Args& args) {
    preprocess::SourceReading reading;
    reading.copybook_extensions = args.list("copybook_extension");
    if (const std::optional<std::int64_t> width = args.integer("tab_width")) {
        // The range is checked on the 64-bit value, so the narrowing to int below cannot lose
        // anything. Without the option, the default of SourceReading stays.
        if (*width < 1 || *width > 12) fail_usage("--tab-width must be between 1 and 12");
        reading.tab_width = static_cast<int>(*width);
    }
    return reading;
}

models::DialectType dialect_of(const std::string&) {
    // "ibm-enterprise" is the option's only choice.
    return models::DialectType::IBM_ENTERPRISE;
}

}  // namespace trellan::cli
