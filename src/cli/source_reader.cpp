#include "cli/source_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/output.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

// Reads every byte of the file; returns 0 or the errno of the failure.
int read_all(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return EISDIR;
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
}

}  // namespace

std::string read_source(const std::string& filepath) {
    std::string bytes;
    int err = read_all(filepath, bytes);
    if (err == ENOENT) fail("File not found: " + filepath);
    if (err != 0) fail("Cannot read file: " + os_error_text(err, filepath));
    if (!platform::is_valid_utf8(bytes)) fail("Cannot read file (not valid UTF-8): " + filepath);
    if (bytes.find('\r') == std::string::npos) return bytes;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

std::optional<preprocess::SymbolTable> parse_defines(const std::vector<std::string>& defines) {
    if (defines.empty()) return std::nullopt;
    preprocess::SymbolTable table;
    for (const std::string& word : defines) {
        std::string name, value;
        std::size_t eq = word.find('=');
        if (eq != std::string::npos) {
            name = std::string(platform::strip(std::string_view(word).substr(0, eq)));
            value = std::string(platform::strip(std::string_view(word).substr(eq + 1)));
        } else {
            name = std::string(platform::strip(word));
            value = "TRUE";
        }
        bool replaced = false;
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
    return word == "fail-fast" ? models::ErrorRecoveryMode::FAIL_FAST : models::ErrorRecoveryMode::COLLECT_ALL;
}

preprocess::SourceReading source_reading(const Args& args) {
    preprocess::SourceReading reading;
    reading.copybook_extensions = args.list("copybook_extension");
    if (const std::optional<std::int64_t> width = args.integer("tab_width")) {
        if (*width < 1 || *width > 12) fail("--tab-width must be between 1 and 12");
        reading.tab_width = static_cast<int>(*width);
    }
    return reading;
}

models::DialectType dialect_of(const std::string&) {
    // "ibm-enterprise" is the option's only choice.
    return models::DialectType::IBM_ENTERPRISE;
}

}  // namespace trellan::cli
