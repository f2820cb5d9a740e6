// A pool of forked worker processes that run numbered pieces of work and
// send each result back to the parent, and the file reading of a worker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::cli {

// Where the work of one index writes its payload, in a worker: straight into
// the worker's shared memory file, as the payload is made, so that no
// payload is held whole in the worker.
class PayloadWriter {
public:
    PayloadWriter(const PayloadWriter&) = delete;
    PayloadWriter& operator=(const PayloadWriter&) = delete;

    void append(std::string_view text);
    // Drops what the payload holds so far (a work that fails midway and
    // writes another payload instead).
    void restart() { end_ = start_; }
    std::uint64_t size() const { return end_ - start_; }

private:
    friend struct PayloadFile;
    PayloadWriter(int fd, std::uint64_t start) : fd_(fd), start_(start), end_(start) {}

    int fd_;
    std::uint64_t start_;
    std::uint64_t end_;
    int error_ = 0;  // the first failed write; the worker then ends
};

// Runs work(i, payload) for every i in [0, count) in min(workers, count)
// forked processes and returns the outcomes in index order. The parent hands
// out indices one at a time over a socket pair per worker (u32 index). A
// worker's work appends each payload to a shared memory file of the worker's
// own, and the worker answers with one frame on its socket (u32 index, u64
// offset, u64 length): the payloads never pass through the socket, and the
// parent maps the files once the work is done. A worker that dies before its frame is complete (or whose work
// throws) gives that index no payload and `failure` the reason; a fresh
// worker takes over the remaining indices. Standard output and error are
// flushed before each fork; workers end with _exit and run no exit handlers.
struct WorkOutcome {
    bool done = false;
    // The payload; it lives as long as the WorkResults it came in (or the
    // storage() taken from them).
    std::string_view payload;
    std::string failure;
};

using WorkFunction = std::function<void(std::size_t index, PayloadWriter& payload)>;

// The outcomes of run_in_workers, with the storage their payloads live in.
class WorkResults {
public:
    std::size_t size() const { return outcomes_.size(); }
    bool empty() const { return outcomes_.empty(); }
    WorkOutcome& operator[](std::size_t i) { return outcomes_[i]; }
    const WorkOutcome& operator[](std::size_t i) const { return outcomes_[i]; }
    // Keeps the payloads alive for as long as the holder keeps it.
    const std::shared_ptr<const void>& storage() const { return storage_; }

private:
    friend WorkResults run_in_workers(std::size_t, std::size_t, const WorkFunction&);
    std::vector<WorkOutcome> outcomes_;
    std::shared_ptr<const void> storage_;
};

WorkResults run_in_workers(std::size_t count, std::size_t workers, const WorkFunction& work);

// Reads a file and decodes it with the named encoding (line ends made LF).
// Returns false and sets `error` to the reason when the file cannot be read
// or decoded, or the encoding is unknown.
bool read_text_file(const std::string& path, const std::string& encoding, std::string& text, std::string& error);

// A rendered JSON text as it reads when it stands `depth` levels deep in a
// document indented by `indent` (every line after the first shifted).
std::string indent_nested(std::string_view text, int indent, int depth);
// Appends `text` to `out` with `pad` after each of its line ends.
void append_shifted(std::string& out, std::string_view text, std::string_view pad);

}  // namespace trellan::cli
