// Whole-file reading and writing. Failures throw IOError (FileNotFoundError
// for a missing file) with a message naming the path.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace trellan::platform {

// An output that names a file the run has read (see note_input_file). Not
// an IOError: nothing failed to be written, the command line asked for
// something it cannot have. what() is "OPTION is the input file PATH".
class OutputIsInputError : public std::runtime_error {
public:
    explicit OutputIsInputError(const std::string& path, const std::string& option = "--output")
        : std::runtime_error(option + " is the input file " + path), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The files this process has read as inputs: the sources, the copybooks and
// INCLUDE members, the callees, the catalogs and results files. A file is
// known by its device and inode once it exists (so that every spelling of
// its path, a symbolic or a hard link, is the same file), and by its
// absolute path, "." and ".." resolved, before. Safe to call from several
// threads.
void note_input_file(const std::string& path);
// The same for a file already open on `fd` (what was read is what is noted).
void note_input_file(const std::string& path, int fd);
// Whether `path` names one of the noted inputs.
bool is_input_file(const std::string& path);
// Throws OutputIsInputError(path, option) when `path` names a noted input.
void refuse_input_as_output(const std::string& path, const std::string& option = "--output");
// How many inputs have been noted, and the paths noted from the mark on:
// what a piece of work read, to be handed to the process that writes.
std::size_t input_file_count();
std::vector<std::string> input_files_since(std::size_t mark);

// Reads the whole file as bytes and notes it as an input of the run.
std::string read_input_file(const std::string& path);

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
// temporary: the first one sticks, and later calls do nothing. A target that
// is an input of the run (see note_input_file) is refused by open() with
// OutputIsInputError, before anything is created. A process that is ended by
// SIGINT, SIGTERM or SIGHUP while a temporary file is open removes it and
// then ends by the signal as it would have.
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
    int slot_ = -1;          // its place among the temporaries a signal removes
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
bool path_exists(const std::string& path);
bool is_regular_file(const std::string& path);
bool is_directory(const std::string& path);

}  // namespace trellan::platform
