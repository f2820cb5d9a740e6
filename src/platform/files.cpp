#include "platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"
#include "platform/text.h"

namespace trellan::platform {

namespace {

// "[Errno 2] No such file or directory: 'x.cbl'"
std::string errno_message(int err, const std::string& path) {
    return "[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": " + repr(path);
}

[[noreturn]] void throw_errno(int err, const std::string& path) {
    if (err == ENOENT) throw FileNotFoundError(errno_message(err, path));
    throw IOError(errno_message(err, path));
}

}  // namespace

std::string read_file(const std::string& path) {
    if (is_directory(path)) throw_errno(EISDIR, path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw_errno(errno, path);
    std::string out;
    char buf[1 << 16];
    while (true) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        out.append(buf, n);
        if (n < sizeof buf) {
            if (std::ferror(f)) {
                int err = errno ? errno : EIO;
                std::fclose(f);
                throw_errno(err, path);
            }
            break;
        }
    }
    std::fclose(f);
    return out;
}

void write_file(const std::string& path, std::string_view content) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw_errno(errno, path);
    std::size_t n = content.empty() ? 0 : std::fwrite(content.data(), 1, content.size(), f);
    int err = 0;
    if (n != content.size()) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    if (err) throw_errno(err, path);
}

void write_stdout(std::string_view content) {
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), stdout) != content.size()) {
        int err = errno ? errno : EIO;
        throw IOError("[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": '<stdout>'");
    }
    if (std::fflush(stdout) != 0) {
        int err = errno ? errno : EIO;
        throw IOError("[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": '<stdout>'");
    }
}

bool path_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace trellan::platform
