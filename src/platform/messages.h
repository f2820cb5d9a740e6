// The forms every message shares: a system error about a file in the tool's
// own words, and a text made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace trellan::platform {

// Why the system refused a file, in the words of this tool's messages: the
// system's own text ("Permission denied", "No space left on device"), but
// "too many levels of symbolic links" for a path that is a symbolic-link
// loop.
std::string system_reason(int err);

// A failure to act on a file, as every message shows it: "cannot read
// unread.cbl: Permission denied", "cannot write out/r.json: No such file or
// directory" (`action` is the verb).
std::string file_error_text(std::string_view action, std::string_view path, int err);

// A message as it may be written to a terminal: every control character
// (C0 but the line feed, DEL, C1) and every byte that is no part of a UTF-8
// character as \xNN (\t and \r as short escapes), so that a byte of the
// source can neither move the cursor nor start an escape sequence. Line
// feeds stay: they end the lines of the message. Every other character is
// kept as it is.
std::string terminal_text(std::string_view s);

}  // namespace trellan::platform
