// Whole-file reading and writing. Failures throw IOError (FileNotFoundError
// for a missing file) with a message naming the path.
#pragma once

#include <string>
#include <string_view>

namespace trellan::platform {

// Reads the whole file as bytes.
std::string read_file(const std::string& path);
// Writes the whole text, whole or not at all (see AtomicFile); throws IOError
// naming `path` when the write, the close or the rename fails.
void write_file(const std::string& path, std::string_view content);

// A file that is replaced only once its new content is complete: the text
// goes to a temporary file in the target's folder, and commit() renames it
// over the target. A write that fails midway (a full disk, a file-size
// limit) leaves the previous file as it was, and the temporary is removed.
// A target that exists and is no regular file (/dev/null, a FIFO, a
// terminal) is written in place, as nothing could be renamed over it. A
// symbolic link is followed, so the file it names is replaced and the link
// stays. Every failure is an errno value about the target, never the
// temporary: the first one sticks, and later calls do nothing.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file (or opens the target in place).
    int open();
    int write(std::string_view text);
    // Closes the file and puts it in the target's place.
    int commit();
    // When open() failed because the target's folder, which exists, takes
    // no new file (the temporary is made there): the failure's text naming
    // the folder, "cannot create a file in ro/ beside ro/out.json:
    // Permission denied"; empty for every other failure.
    const std::string& folder_failure() const { return folder_failure_; }

private:
    void discard();

    std::string target_;
    std::string temporary_;  // empty when writing in place
    int fd_ = -1;
    int error_ = 0;
    std::string folder_failure_;
};
// Writes to standard output and flushes; throws IOError on failure (closed pipe, full disk).
void write_stdout(std::string_view content);
// Writes to standard error and flushes; a failure there has nowhere to go.
void write_stderr(std::string_view content);
// A command's text: to standard output when it succeeded (status 0), to
// standard error when it failed.
void write_result(int status, std::string_view content);
// Whether the two paths name one file: the same file system entry when both
// exist (links followed), the same absolute path once "." and ".." segments
// are resolved when either does not.
bool same_file(const std::string& a, const std::string& b);
bool path_exists(const std::string& path);
bool is_regular_file(const std::string& path);
bool is_directory(const std::string& path);

}  // namespace trellan::platform
