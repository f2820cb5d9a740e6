#include "platform/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace trellan::platform {

namespace {

[[noreturn]] void throw_errno(int err, std::string_view action, const std::string& path) {
    if (err == ENOENT) throw FileNotFoundError(file_error_text(action, path, err));
    throw IOError(file_error_text(action, path, err));
}

}  // namespace


std::string read_file(const std::string& path) {
    if (is_directory(path)) throw_errno(EISDIR, "read", path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw_errno(errno, "read", path);
    std::string out;
    char buf[1 << 16];
    while (true) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        out.append(buf, n);
        if (n < sizeof buf) {
            if (std::ferror(f)) {
                int err = errno ? errno : EIO;
                std::fclose(f);
                throw_errno(err, "read", path);
            }
            break;
        }
    }
    std::fclose(f);
    return out;
}

std::string read_input_file(const std::string& path) {
    std::string bytes = read_file(path);
    note_input_file(path);
    return bytes;
}

// ---- the inputs of the run ------------------------------------------------------

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

struct FileIdHash {
    std::size_t operator()(const FileId& id) const {
        return std::hash<unsigned long long>()(static_cast<unsigned long long>(id.inode) * 1000003ULL ^
                                               static_cast<unsigned long long>(id.device));
    }
};

// How a noted file was found: the path it was read by and its change time
// then. A file of the same device and inode is the input while the path
// still names it or nothing has changed it since; otherwise the input was
// removed and its inode is another file's now.
struct NotedFile {
    std::string path;
    struct timespec changed;
};

bool same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct InputRegistry {
    std::mutex mutex;
    std::unordered_map<FileId, NotedFile, FileIdHash> ids;
    std::vector<std::string> absent;  // absolute, of inputs that did not exist when noted
    std::vector<std::string> noted;   // every input once, in the order noted
};

// Never destroyed: a check may come from a static destructor's write.
InputRegistry& inputs() {
    static auto* registry = new InputRegistry();
    return *registry;
}

std::string absolute_form(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string() : p.string();
}

void note_input(const std::string& path, const struct stat* st) {
    if (path.empty()) return;
    InputRegistry& r = inputs();
    if (st) {
        const std::lock_guard<std::mutex> lock(r.mutex);
        const auto [at, added] = r.ids.try_emplace(FileId{st->st_dev, st->st_ino}, NotedFile{path, st->st_ctim});
        if (added) {
            r.noted.push_back(path);
        } else if (!same_time(at->second.changed, st->st_ctim)) {
            // Another file on a freed inode.
            at->second = NotedFile{path, st->st_ctim};
            r.noted.push_back(path);
        }
        return;
    }
    std::string absolute = absolute_form(path);
    if (absolute.empty()) return;
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (std::find(r.absent.begin(), r.absent.end(), absolute) != r.absent.end()) return;
    r.absent.push_back(std::move(absolute));
    r.noted.push_back(path);
}

}  // namespace

void note_input_file(const std::string& path) {
    struct stat st;
    note_input(path, ::stat(path.c_str(), &st) == 0 ? &st : nullptr);
}

void note_input_file(const std::string& path, int fd) {
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0) note_input(path, &st);
    else note_input_file(path);
}

bool is_input_file(const std::string& path) {
    if (path.empty()) return false;
    InputRegistry& r = inputs();
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A device or a FIFO is written in place and replaces nothing.
    if (exists && !S_ISREG(st.st_mode)) return false;
    if (exists) {
        std::optional<NotedFile> noted;
        {
            const std::lock_guard<std::mutex> lock(r.mutex);
            if (const auto at = r.ids.find(FileId{st.st_dev, st.st_ino}); at != r.ids.end()) noted = at->second;
        }
        if (noted) {
            if (same_time(noted->changed, st.st_ctim)) return true;
            struct stat then;
            if (::stat(noted->path.c_str(), &then) == 0 && then.st_dev == st.st_dev && then.st_ino == st.st_ino)
                return true;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (r.absent.empty()) return false;
    }
    const std::string absolute = absolute_form(path);
    if (absolute.empty()) return false;
    const std::lock_guard<std::mutex> lock(r.mutex);
    return std::find(r.absent.begin(), r.absent.end(), absolute) != r.absent.end();
}

void refuse_input_as_output(const std::string& path, const std::string& option) {
    if (is_input_file(path)) throw OutputIsInputError(path, option);
}

std::size_t input_file_count() {
    InputRegistry& r = inputs();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return r.noted.size();
}

std::vector<std::string> input_files_since(std::size_t mark) {
    InputRegistry& r = inputs();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (mark >= r.noted.size()) return {};
    return std::vector<std::string>(r.noted.begin() + static_cast<std::ptrdiff_t>(mark), r.noted.end());
}

// ---- temporary files and the signals that end the process ----------------------

namespace {

// The temporaries open now, for the signal handler: a fixed table, each
// slot claimed and given back through its atomic state, so that the handler
// neither allocates nor takes a lock. The owner is the process that made
// the temporary: a forked worker that inherits the table leaves its
// parent's files alone.
constexpr std::size_t kTemporarySlots = 64;
constexpr std::size_t kTemporaryPathBytes = 4096;
constexpr int kSlotFree = 0, kSlotBusy = 1, kSlotLive = 2;

struct TemporarySlot {
    std::atomic<int> state{kSlotFree};
    pid_t owner = 0;
    char path[kTemporaryPathBytes];
};
static_assert(std::atomic<int>::is_always_lock_free);

TemporarySlot g_temporaries[kTemporarySlots];

extern "C" void remove_temporaries_and_end(int sig) {
    const pid_t self = ::getpid();
    for (TemporarySlot& slot : g_temporaries)
        if (slot.state.load(std::memory_order_acquire) == kSlotLive && slot.owner == self) ::unlink(slot.path);
    // The handler was reset to the default action on entry and the signal
    // is not blocked in it: raised again, it ends the process as it would
    // have without the handler.
    ::raise(sig);
}

// Installed once, for the signals whose action is still the default: one
// ignored (nohup) or handled by someone else is left as it is.
void install_signal_cleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0) continue;
            if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_handler = remove_temporaries_and_end;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            ::sigaction(sig, &action, nullptr);
        }
    });
}

// The slot now holding `path`, or -1 when none is free (the temporary is
// then still removed on every failure, only not on a signal).
int claim_temporary_slot(const std::string& path) {
    if (path.size() >= kTemporaryPathBytes) return -1;
    for (std::size_t i = 0; i < kTemporarySlots; ++i) {
        TemporarySlot& slot = g_temporaries[i];
        int expected = kSlotFree;
        if (!slot.state.compare_exchange_strong(expected, kSlotBusy, std::memory_order_acq_rel)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.owner = ::getpid();
        slot.state.store(kSlotLive, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void release_temporary_slot(int slot) {
    if (slot >= 0) g_temporaries[slot].state.store(kSlotFree, std::memory_order_release);
}

// mkostemp with the temporary's slot claimed, the three signals blocked in
// between so that none can come after the file exists and before the
// handler knows it.
int make_temporary(std::string& temporary, int& slot) {
    install_signal_cleanup();
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &block, &old);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    const int err = errno;
    if (fd >= 0) slot = claim_temporary_slot(temporary);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return fd;
}

}  // namespace

void write_file(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    int err = file.open();
    if (!err) err = file.write(content);
    if (!err) err = file.commit();
    if (err && !file.folder_failure().empty()) throw IOError(file.folder_failure());
    if (err) throw_errno(err, "write", path);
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
    release_temporary_slot(slot_);
    slot_ = -1;
}

int AtomicFile::open() {
    if (error_ || fd_ >= 0) return error_;
    refuse_input_as_output(target_);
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
    fd_ = make_temporary(temporary, slot_);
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
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error_ = errno;
        } else {
            temporary_.clear();
            release_temporary_slot(slot_);
            slot_ = -1;
        }
    }
    if (error_) discard();
    return error_;
}

void write_stdout(std::string_view content) {
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), stdout) != content.size()) {
        int err = errno ? errno : EIO;
        throw IOError(file_error_text("write", "standard output", err));
    }
    if (std::fflush(stdout) != 0) {
        int err = errno ? errno : EIO;
        throw IOError(file_error_text("write", "standard output", err));
    }
}

void write_stderr(std::string_view content) {
    if (!content.empty()) {
        const std::string text = terminal_text(content);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    std::fflush(stderr);
}

void write_result(int status, std::string_view content) {
    if (status == 0) write_stdout(content);
    else write_stderr(content);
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
