// Reading the bytes of a copybook file. Only regular files are read: the
// file is opened without blocking (a FIFO cannot stall the reader) and
// checked on the open descriptor, so a directory, a device or a pipe is
// refused even when it replaced the file after the path was resolved.
#pragma once

#include <cstddef>
#include <string>

namespace trellan::preprocess {

// The file's bytes, at most `max_bytes` of them (all when npos). Throws
// platform::FileNotFoundError for a missing file and platform::IOError for
// any other failure, with a message such as
// "cannot read copy/A.cpy: No such file or directory".
std::string read_regular_file(const std::string& path, std::size_t max_bytes = std::string::npos);

}  // namespace trellan::preprocess
