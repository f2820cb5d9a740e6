// Whole-file reading and writing. Failures throw IOError (FileNotFoundError
// for a missing file) with a message naming the path.
#pragma once

#include <string>
#include <string_view>

namespace trellan::platform {

// Reads the whole file as bytes.
std::string read_file(const std::string& path);
// Writes the whole text; throws IOError when the write or the close fails.
void write_file(const std::string& path, std::string_view content);
// Writes to standard output and flushes; throws IOError on failure (closed pipe, full disk).
void write_stdout(std::string_view content);
bool path_exists(const std::string& path);
bool is_regular_file(const std::string& path);
bool is_directory(const std::string& path);

}  // namespace trellan::platform
