#include "platform/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    AtomicFile file(path);
    int err = file.open();
    if (!err) err = file.write(content);
    if (!err) err = file.commit();
    if (err && !file.folder_failure().empty()) throw IOError(file.folder_failure());
    if (err) throw_errno(err, path);
}

namespace {

// The permission bits a file created by open(..., 0666) would get.
mode_t default_file_mode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

int AtomicFile::open() {
    if (error_ || fd_ >= 0) return error_;
    std::string place = target_;
    struct stat st;
    if (::lstat(place.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(place.c_str(), nullptr)) {
            place = resolved;
            std::free(resolved);
        }
    }
    mode_t mode = default_file_mode();
    if (::stat(place.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return error_ = EISDIR;
        if (!S_ISREG(st.st_mode)) {
            fd_ = ::open(place.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ < 0) error_ = errno;
            return error_;
        }
        if (::access(place.c_str(), W_OK) != 0) return error_ = errno;
        mode = st.st_mode & 07777;
    }
    const std::size_t slash = place.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : place.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? place : place.substr(slash + 1);
    std::string temporary = folder + "." + name + ".tmp-XXXXXX";
    fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        // The target may well be writable: what refused is its folder.
        if (is_directory(folder.empty() ? std::string(".") : folder))
            folder_failure_ = "cannot create a file in " + (folder.empty() ? std::string("./") : folder) + " beside " +
                              place + ": " + std::strerror(error_);
        return error_;
    }
    temporary_ = std::move(temporary);
    target_ = std::move(place);
    if (::fchmod(fd_, mode) != 0) {
        error_ = errno;
        discard();
    }
    return error_;
}

int AtomicFile::write(std::string_view text) {
    if (error_) return error_;
    if (fd_ < 0) return error_ = EBADF;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            discard();
            return error_;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int AtomicFile::commit() {
    if (error_) return error_;
    if (fd_ < 0) return error_ = EBADF;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        error_ = errno;
    } else if (!temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = errno;
        else temporary_.clear();
    }
    if (error_) discard();
    return error_;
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

void write_stderr(std::string_view content) {
    if (!content.empty()) std::fwrite(content.data(), 1, content.size(), stderr);
    std::fflush(stderr);
}

void write_result(int status, std::string_view content) {
    if (status == 0) write_stdout(content);
    else write_stderr(content);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec);
    if (ec) return false;
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec);
    return !ec && pa == pb;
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
