// The PICTURE clause node: the picture string as written, its measurement
// (character positions, digit counts, sign, P scaling, editing kind) and its
// validation messages.
//
// A clause is complete when its constructor returns: the category analysis
// runs first (handing edited pictures to the edited analysis), then the
// validation. Every picture is measured, however malformed; legality is
// reported only through `is_valid` and `validation_errors`.
//
// Repeat counts are never expanded into one entry per position: the picture
// is walked as runs of (symbol, count), so X(999999999999) costs the same as
// X(9). A count above kMaxPictureRepeatCount is measured as that bound and
// reported by the validation; sizes saturate instead of overflowing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/ast_node.h"
#include "models/source_location.h"

namespace trellan::models {

// Largest repeat count a picture can give one symbol; larger counts are
// measured as this value and flagged by the validation.
inline constexpr std::int64_t kMaxPictureRepeatCount = 2147483647;

// Most messages one clause records; a picture with more faults gets these
// and a closing message saying that further ones were left out.
inline constexpr std::size_t kMaxPictureValidationErrors = 100;

// One written symbol of a picture with the number of times it repeats.
// `symbol` is one character of the picture as written (case kept; a UTF-8
// sequence for a non-ASCII character), or "CR" / "DB" (always upper case),
// each of which stands for two positions per occurrence. The view points
// into the analysed text or into static storage.
struct PictureSymbolRun {
    std::string_view symbol;
    std::int64_t count = 0;

    bool operator==(const PictureSymbolRun&) const = default;
};

class PictureClause : public ASTNode {
public:
    // `currency_symbols`: the characters the program declares as currency
    // signs (CURRENCY SIGN), one UTF-8 character each; each stands for a
    // currency position as $ does, and $ is one in every case.
    PictureClause(std::string pattern, SourceLocation location, std::vector<std::string> currency_symbols = {});

    std::string class_name() const override { return "PictureClause"; }

    // --- fields, in their declared order -----------------------------------
    std::string pattern;                        // as written: no trimming, case kept
    std::optional<std::int64_t> size;           // character positions
    std::optional<std::int64_t> integer_digits; // digit positions before the decimal point
    std::optional<std::int64_t> decimal_digits; // digit positions after it
    std::optional<std::int64_t> total_digits;   // all digit positions
    bool is_signed = false;
    bool has_scaling_factor = false;
    std::int64_t scaling_factor = 0;
    bool is_edited = false;
    bool is_numeric_edited = false;
    bool is_alphanumeric_edited = false;
    bool is_valid = true;
    std::vector<std::string> validation_errors;
    // The declared currency characters the picture was measured with (not
    // part of the document).
    std::vector<std::string> currency_symbols;

    // How many of the `size` positions are national (N) or DBCS (G)
    // characters, which take two bytes each. Not part of the document.
    std::int64_t double_byte_positions = 0;

    // --- analyses ----------------------------------------------------------
    // True when the picture holds an editing or insertion symbol
    // (Z * + - , . / $) or the pair CR or DB, once the repeat counts "(n)" are
    // removed; case-insensitive.
    static bool _is_edited_pattern(std::string_view pattern);

    // The picture as runs of symbols with their repeat counts: "9(3)" gives
    // ("9", 3); "ZZ9.99CR" gives Z, Z, 9, ., 9, 9, CR each once. A count that
    // is not an integer gives 1, zero or a negative count gives 0, a count
    // above kMaxPictureRepeatCount gives that bound. An opening parenthesis
    // without a closing one, or one that does not follow a symbol, is a
    // symbol of its own. The views point into `pattern`.
    static std::vector<PictureSymbolRun> _expand_symbols(std::string_view pattern);

    // {"node_type", "pattern", "size", "integer_digits", "decimal_digits",
    //  "total_digits", "is_signed", "has_scaling_factor", "scaling_factor",
    //  "is_edited", "is_numeric_edited", "is_alphanumeric_edited", "is_valid",
    //  "validation_errors", "location", "metadata"}
    void write_dict(platform::JsonSink& out) const override;

private:
    void _parse_pattern();
    void _validate_pattern();
    void _parse_edited_pattern(std::string_view pattern);
    void _parse_fallback(std::string_view pattern);
};

}  // namespace trellan::models
