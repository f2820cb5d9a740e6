// Text encodings of copybook files: detection from a bounded prefix of the
// file, and conversion of the whole file's bytes to UTF-8 under a strict or a
// replacing error policy.
//
// Detection answers one of "utf-8-sig", "utf-16", "utf-8", "ascii" and
// "cp037". It rests on byte-order marks, strict UTF-8 validity, the share of
// printable ASCII bytes and a COBOL plausibility score of the prefix read as
// ASCII against the prefix read as EBCDIC code page 037. The EBCDIC code
// pages agree on the whole COBOL character set, so 037 stands for all of
// them; users of another one name it in CopybookSearchPath::encoding.
//
// Conversion knows "utf-8", "utf-8-sig", "utf-16", "ascii" and "cp037" itself
// (their spellings "UTF8", "utf_8", "us-ascii", "ibm037" and the like too),
// and any other name through the C library's iconv ("cp1047", "cp500",
// "latin-1", ...).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::preprocess {

// The number of leading bytes detection examines.
inline constexpr std::size_t DETECT_PREFIX_BYTES = 65536;

// Detects the encoding of the file. Reads at most DETECT_PREFIX_BYTES + 1
// bytes. Throws EncodingError(path, "Failed to detect encoding: <reason>")
// when the file cannot be opened or read, or is not a regular file.
std::string detect_encoding(const std::string& file_path);

// The decision of detect_encoding on a prefix already read; `truncated` says
// that the file goes on beyond it.
std::string detect_encoding_of_prefix(std::string_view prefix, bool truncated);

// How plausibly `text` (UTF-8) is COBOL source: the share of its characters
// in the COBOL character set, plus 0.1 per keyword found (at most three),
// plus 0.05 with `newline_bonus`. 0.0 for the empty text.
double score_cobol_plausibility(std::string_view text, bool newline_bonus);

// `prefix` as strict UTF-8, or none when it is not valid. When `truncated`
// and the failure begins in the last four bytes, the text before the failure
// is taken instead (a character cut by the prefix boundary).
std::optional<std::string> try_strict_utf8(std::string_view prefix, bool truncated);

// Decodes `content` under `encoding` into UTF-8.
//
// `errors` "strict": the first undecodable byte raises EncodingError
// (source_label, "Cannot decode byte 0x.. at offset N as <encoding>: ...");
// an unknown name raises EncodingError(source_label, "Unknown encoding ...").
// `errors` "replace": undecodable input becomes U+FFFD; an unknown name
// decodes as ASCII; when the text holds U+FFFD and `warnings` is given, one
// "Lossy decode of ..." warning is appended. Any other policy text raises
// platform::ValueError. The warning list is untouched when an error is raised.
std::string convert_to_utf8(std::string_view content, const std::string& encoding,
                            const std::string& source_label = "<content>",
                            std::vector<std::string>* warnings = nullptr, const std::string& errors = "replace");

// The character code page 037 gives byte `b`.
char32_t cp037_char(unsigned char b);

}  // namespace trellan::preprocess
