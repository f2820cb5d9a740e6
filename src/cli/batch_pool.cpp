#include "cli/batch_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "cli/output.h"
#include "cli/source_reader.h"
#include "platform/text.h"

namespace trellan::cli {

namespace {

// ---------------------------------------------------------------------------
// Pool plumbing

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Reads exactly n bytes; false at end of input or on an error.
bool read_exact(int fd, char* p, std::size_t n) {
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Writes all n bytes at the offset; false on an error.
bool pwrite_all(int fd, const char* p, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(offset));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
        offset += static_cast<std::uint64_t>(w);
    }
    return true;
}

constexpr std::size_t kFrameSize = 4 + 8 + 8;  // u32 index, u64 offset, u64 length

}  // namespace

// A worker's shared memory file, empty at the start; the payloads follow one
// another in it.
struct PayloadFile {
    int fd;
    std::uint64_t end = 0;
    PayloadWriter begin() const { return PayloadWriter(fd, end); }
    // The payload is complete: the next one follows it. False when a write
    // of it failed.
    bool close(const PayloadWriter& payload) {
        end = payload.end_;
        return payload.error_ == 0;
    }
};

void PayloadWriter::append(std::string_view text) {
    if (error_ != 0) return;
    if (!pwrite_all(fd_, text.data(), text.size(), end_)) {
        error_ = errno ? errno : EIO;
        return;
    }
    end_ += text.size();
}

namespace {

// `fd` is the worker's socket, `out` its shared memory file.
[[noreturn]] void worker_main(int fd, int out, const WorkFunction& work) {
    PayloadFile file{out};
    for (;;) {
        std::uint32_t index = 0;
        if (!read_exact(fd, reinterpret_cast<char*>(&index), sizeof index)) ::_exit(0);
        PayloadWriter payload = file.begin();
        const std::uint64_t offset = file.end;
        try {
            work(index, payload);
        } catch (...) {
            ::_exit(70);
        }
        if (!file.close(payload)) ::_exit(71);
        char frame[kFrameSize];
        const std::uint64_t len = payload.size();
        std::memcpy(frame, &index, 4);
        std::memcpy(frame + 4, &offset, 8);
        std::memcpy(frame + 12, &len, 8);
        if (!write_all(fd, frame, sizeof frame)) ::_exit(71);
    }
}

// The workers' shared memory files, mapped (or read, where a mapping cannot
// be made) once every worker is done.
struct SharedOutputs {
    std::vector<std::pair<void*, std::size_t>> mappings;
    std::deque<std::string> copies;  // elements never move: views into them stay valid
    SharedOutputs() = default;
    SharedOutputs(const SharedOutputs&) = delete;
    SharedOutputs& operator=(const SharedOutputs&) = delete;
    ~SharedOutputs() {
        for (auto [base, size] : mappings) ::munmap(base, size);
    }

    // The contents of the file (empty when it cannot be read); closes it.
    std::string_view take(int fd) {
        struct stat st;
        std::string_view out;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            const auto size = static_cast<std::size_t>(st.st_size);
            // Populated at once: one call maps every page, where touching
            // them one by one would take a fault each.
            void* base = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
            if (base != MAP_FAILED) {
                mappings.emplace_back(base, size);
                out = std::string_view(static_cast<const char*>(base), size);
            } else {
                std::string copy(size, '\0');
                std::size_t got = 0;
                while (got < size) {
                    ssize_t n = ::pread(fd, copy.data() + got, size - got, static_cast<off_t>(got));
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    got += static_cast<std::size_t>(n);
                }
                copy.resize(got);
                copies.push_back(std::move(copy));
                out = copies.back();
            }
        }
        ::close(fd);
        return out;
    }
};

std::string describe_end(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = ::strsignal(sig);
        return "worker process died while parsing this file (killed by signal " + std::to_string(sig) +
               (name ? std::string(": ") + name : std::string()) + ")";
    }
    if (WIFEXITED(status))
        return "worker process died while parsing this file (exit status " + std::to_string(WEXITSTATUS(status)) +
               ")";
    return "worker process died while parsing this file";
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t output = 0;  // index of its shared memory file
    std::int64_t task = -1;  // index being worked on, or -1
    std::string buf;
};

}  // namespace

std::string indent_nested(std::string_view text, int indent, int depth) {
    const std::string pad(static_cast<std::size_t>(std::max(0, indent) * std::max(0, depth)), ' ');
    if (pad.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    append_shifted(out, text, pad);
    return out;
}

void append_shifted(std::string& out, std::string_view text, std::string_view pad) {
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        out.append(text.substr(start, nl + 1 - start));
        out += pad;
        start = nl + 1;
    }
    out.append(text.substr(start));
}

bool read_text_file(const std::string& path, const std::string& encoding, std::string& text, std::string& error) {
    std::string bytes;
    if (!read_source_bytes(path, bytes, error)) return false;
    return decode_source(std::move(bytes), encoding, path, text, error);
}

WorkResults run_in_workers(std::size_t count, std::size_t workers, const WorkFunction& work) {
    WorkResults out;
    std::vector<WorkOutcome>& results = out.outcomes_;
    results.resize(count);
    if (count == 0) return out;
    workers = std::max<std::size_t>(1, std::min(workers, count));

    std::vector<Worker> pool;
    pool.reserve(workers);
    std::size_t next = 0;
    // One shared memory file per worker process started (a worker that took
    // over from a dead one has a file of its own), and where in which file
    // each payload lies.
    std::vector<int> outputs;
    struct Place {
        std::size_t output = 0;
        std::uint64_t offset = 0, length = 0;
    };
    std::vector<Place> places(count);

    auto spawn = [&](Worker& w) -> bool {
        const int mem = ::memfd_create("trellan-batch", MFD_CLOEXEC);
        if (mem < 0) return false;
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
            ::close(mem);
            return false;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(sv[0]);
            ::close(sv[1]);
            ::close(mem);
            return false;
        }
        if (pid == 0) {
            // Only this worker's own end stays open: a worker holding
            // another worker's socket would hide that worker's death.
            for (const Worker& other : pool)
                if (other.fd >= 0) ::close(other.fd);
            for (int f : outputs) ::close(f);
            ::close(sv[0]);
            worker_main(sv[1], mem, work);
        }
        ::close(sv[1]);
        w.pid = pid;
        w.fd = sv[0];
        w.task = -1;
        w.buf.clear();
        w.output = outputs.size();
        outputs.push_back(mem);
        return true;
    };
    auto retire = [&](Worker& w) {
        if (w.fd >= 0) ::close(w.fd);
        w.fd = -1;
        if (w.pid > 0) {
            int st = 0;
            while (::waitpid(w.pid, &st, 0) < 0 && errno == EINTR) {
            }
        }
        w.pid = -1;
    };
    auto assign = [&](Worker& w) {
        if (next >= count) {
            // No work left: closing the socket ends the worker.
            retire(w);
            return;
        }
        const auto index = static_cast<std::uint32_t>(next++);
        w.task = index;
        // A worker that cannot take the index has died; its end of input
        // reports that below.
        (void)::send(w.fd, &index, sizeof index, MSG_NOSIGNAL);
    };

    for (std::size_t i = 0; i < workers; ++i) {
        pool.emplace_back();
        if (!spawn(pool.back())) {
            pool.pop_back();
            break;
        }
        assign(pool.back());
    }
    if (pool.empty()) throw std::runtime_error(std::string("cannot start worker processes: ") + std::strerror(errno));

    std::vector<pollfd> fds;
    std::vector<std::size_t> owner;
    std::vector<char> readbuf(1 << 16);
    for (;;) {
        fds.clear();
        owner.clear();
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].fd >= 0 && pool[i].task >= 0) {
                fds.push_back({pool[i].fd, POLLIN, 0});
                owner.push_back(i);
            }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("poll failed: ") + std::strerror(errno));
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents) continue;
            Worker& w = pool[owner[k]];
            ssize_t got = ::read(w.fd, readbuf.data(), readbuf.size());
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) {
                // The worker died before finishing its file.
                w.buf.clear();
                ::close(w.fd);
                w.fd = -1;
                int st = 0;
                while (::waitpid(w.pid, &st, 0) < 0 && errno == EINTR) {
                }
                w.pid = -1;
                results[static_cast<std::size_t>(w.task)].failure = describe_end(st);
                w.task = -1;
                if (next < count && spawn(w)) assign(w);
                continue;
            }
            w.buf.append(readbuf.data(), static_cast<std::size_t>(got));
            if (w.buf.size() < kFrameSize) continue;
            std::uint32_t index;
            Place place;
            std::memcpy(&index, w.buf.data(), 4);
            std::memcpy(&place.offset, w.buf.data() + 4, 8);
            std::memcpy(&place.length, w.buf.data() + 12, 8);
            place.output = w.output;
            if (index < count && static_cast<std::int64_t>(index) == w.task) {
                results[index].done = true;
                places[index] = place;
            }
            // A worker sends one frame for each index it is given.
            w.buf.clear();
            w.task = -1;
            assign(w);
        }
    }
    // A file that no worker could take (the pool could not be restarted).
    for (WorkOutcome& r : results)
        if (!r.done && r.failure.empty()) r.failure = "no worker process could parse this file";
    for (Worker& w : pool) retire(w);

    // Every worker has ended: what their files hold is final.
    auto shared = std::make_shared<SharedOutputs>();
    std::vector<std::string_view> contents;
    contents.reserve(outputs.size());
    for (int f : outputs) contents.push_back(shared->take(f));
    for (std::size_t i = 0; i < count; ++i) {
        if (!results[i].done) continue;
        const Place& p = places[i];
        const std::string_view file = contents[p.output];
        if (p.offset > file.size() || p.length > file.size() - p.offset) {
            // The file is shorter than the worker said (it could not be read back).
            results[i].done = false;
            results[i].failure = "worker process sent an unreadable result for this file";
            continue;
        }
        results[i].payload = file.substr(static_cast<std::size_t>(p.offset), static_cast<std::size_t>(p.length));
    }
    out.storage_ = std::move(shared);
    return out;
}

}  // namespace trellan::cli
