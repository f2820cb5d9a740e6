/*
 * Reads a copybook's bytes through POSIX descriptors and turns failures into the platform's
 * exceptions. The order is open, check the descriptor, then read until the end of the file or the
 * byte limit, with Fd closing the descriptor on each way out.
 */
#include "preprocess/copybook_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace trellan::preprocess {

namespace {

// Takes the error number by value, so building the message cannot change which exception type is
// chosen.
[[noreturn]] void throw_os_error(int err, const std::string& path) {
    const std::string text = platform::file_error_text("read", path, err);
    if (err == ENOENT) throw platform::FileNotFoundError(text);
    throw platform::IOError(text);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string read_regular_file(const std::string& path, std::size_t max_bytes) {
    // c_str() would end at the null byte, and open() would then act on a shorter path than the one
    // given.
    if (path.find('\0') != std::string::npos) throw platform::IOError("embedded null byte in path " + platform::repr(path));
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f.fd < 0) throw_os_error(errno, path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw_os_error(errno, path);
    // A read-only open of a directory succeeds on POSIX systems, so it has to be refused here;
    // EISDIR gives it the usual message form.
    if (S_ISDIR(st.st_mode)) throw_os_error(EISDIR, path);
    if (!S_ISREG(st.st_mode)) throw platform::IOError("Not a regular file: " + platform::repr(path));
    platform::note_input_file(path, f.fd);
    std::string out;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    // The size is just a hint for the allocation; the loop below decides how much is read.
    out.reserve(size < max_bytes ? size : max_bytes);
    char buf[1 << 16];
    while (out.size() < max_bytes) {
        // Keeps the result within the limit: with max_bytes at 70000 the requests are at most
        // 65536 bytes, then 4464 after a full first read.
        const std::size_t want = std::min(sizeof buf, max_bytes - out.size());
        const ssize_t n = ::read(f.fd, buf, want);
        if (n < 0) {
            // A signal interrupted the call before it delivered data, so the same read is
            // repeated.
            if (errno == EINTR) continue;
            throw_os_error(errno, path);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace trellan::preprocess
