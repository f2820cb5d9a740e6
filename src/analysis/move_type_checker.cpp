/*
 * Judges MOVE statements by the categories, lengths, digit counts and signs of their operands, and
 * reports pairs that are not allowed or may lose data. The checker walks the procedure division
 * once and notes the operand texts; the operand reader then indexes just the declared names those
 * texts begin with, and reads each text once. Constants are tried first, and what they leave
 * unresolved is parsed as a data reference and looked up. Two resolved operands go to judge_move,
 * whose verdicts become findings. The reader needs its calls in the order note, index, read, and
 * keeps views of the texts, so the tree must outlive it.
 */
#include "analysis/move_type_checker.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

#include "analysis/tree_walk.h"
#include "records/layout.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/data.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace {

using models::CobolDataItem;
using models::ConditionNameItem;
using platform::Json;

// These texts serve twice: judge_move compares categories by them, and the messages print them.
// describe_item also stores what records::field_category_text returns, so that text must equal the
// constant here for the rules to recognise the category.
constexpr std::string_view kGroup = "group";
constexpr std::string_view kAlphabetic = "alphabetic";
constexpr std::string_view kAlphanumeric = "alphanumeric";
constexpr std::string_view kAlphanumericEdited = "alphanumeric-edited";
constexpr std::string_view kNational = "national";
constexpr std::string_view kNumericInteger = "numeric-integer";
constexpr std::string_view kNumericDecimal = "numeric-decimal";
constexpr std::string_view kNumericEdited = "numeric-edited";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kIndex = "index";
constexpr std::string_view kPointer = "pointer";
constexpr std::string_view kConditionName = "condition-name";
constexpr std::string_view kAlphanumericLiteral = "alphanumeric literal";
constexpr std::string_view kIntegerLiteral = "numeric-integer literal";
constexpr std::string_view kDecimalLiteral = "numeric-decimal literal";
constexpr std::string_view kFigurative = "figurative constant";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// --- constants ---------------------------------------------------------------------

Figurative figurative_of(std::string_view upper_word) {
    static const std::pair<std::string_view, Figurative> kWords[] = {
        {"ZERO", Figurative::ZERO},
        {"ZEROS", Figurative::ZERO},
        {"ZEROES", Figurative::ZERO},
        {"SPACE", Figurative::SPACE},
        {"SPACES", Figurative::SPACE},
        {"HIGH-VALUE", Figurative::HIGH_VALUE},
        {"HIGH-VALUES", Figurative::HIGH_VALUE},
        {"LOW-VALUE", Figurative::LOW_VALUE},
        {"LOW-VALUES", Figurative::LOW_VALUE},
        {"QUOTE", Figurative::QUOTE},
        {"QUOTES", Figurative::QUOTE},
        {"NULL", Figurative::NULL_VALUE},
        {"NULLS", Figurative::NULL_VALUE},
    };
    // The comparison is exact, so the caller must pass the word already upper-cased.
    for (const auto& [word, fig] : kWords)
        if (word == upper_word) return fig;
    return Figurative::NONE;
}

std::string ascii_upper_text(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = platform::ascii_upper(c);
    return out;
}

// A quoted literal, with an optional X, N, NX, Z, G or U prefix, that ends
// the text.
bool read_quoted(std::string_view text, MoveOperand& op) {
    // At most two characters are skipped in search of the opening quote, the length of the longest
    // prefix accepted (NX). A longer word before a quote therefore stops on a character that is no
    // quote and is refused.
    std::size_t i = 0;
    while (i < text.size() && i < 2 && text[i] != '\'' && text[i] != '"') ++i;
    if (i >= text.size() || (text[i] != '\'' && text[i] != '"')) return false;
    const std::string prefix = ascii_upper_text(text.substr(0, i));
    if (!(prefix.empty() || prefix == "X" || prefix == "N" || prefix == "NX" || prefix == "Z" || prefix == "G" ||
          prefix == "U"))
        return false;
    const char quote = text[i];
    std::string content;
    std::size_t j = i + 1;
    bool closed = false;
    while (j < text.size()) {
        // A doubled quote stands for one quote inside the literal: 'IT''S' yields IT'S, four
        // characters. The other quote character is ordinary content.
        if (text[j] == quote) {
            if (j + 1 < text.size() && text[j + 1] == quote) {
                content.push_back(quote);
                j += 2;
                continue;
            }
            closed = true;
            ++j;
            break;
        }
        content.push_back(text[j++]);
    }
    // Anything after the closing quote makes this not a literal. Up to here op is untouched, so
    // the caller can go on to another reader with the same operand.
    if (!closed || j != text.size()) return false;
    op.resolved = true;
    op.is_literal = true;
    op.category = kAlphanumericLiteral;
    // The length counts characters, not bytes, so a multi-byte character in the source counts
    // once.
    std::int64_t length = static_cast<std::int64_t>(platform::count_code_points(content));
    // Two hexadecimal digits make one character under X and four under NX, rounded up: X'C1C2' has
    // length 2 and NX'00410042' also has length 2. Z adds one for the terminating null.
    if (prefix == "X") length = (length + 1) / 2;
    else if (prefix == "NX") length = (length + 3) / 4;
    else if (prefix == "Z") length += 1;
    op.length = length;
    // Only an unprefixed, non-empty literal can count as digits: '123' does, X'12' and '' do not.
    bool digits = prefix.empty() && !content.empty();
    for (char c : content)
        if (!is_digit(c)) digits = false;
    op.all_digits = digits;
    if (digits) {
        std::size_t lead = 0;
        while (lead + 1 < content.size() && content[lead] == '0') ++lead;
        // Leading zeros do not count, but the last character is kept: '007' has one integer digit
        // and so has '000'. These counts let judge_move test a digit literal for high-order
        // truncation like a number.
        op.integer_digits = static_cast<std::int64_t>(content.size() - lead);
        op.decimal_digits = 0;
    }
    return true;
}

// [+|-] digits [. digits], the sign possibly apart from the digits.
bool read_numeric(std::string_view text, MoveOperand& op) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        while (i < text.size() && is_space(text[i])) ++i;
    }
    // Either side of the point may be empty but not both: .5 and 5. are numbers, a lone point or
    // sign is refused below.
    const std::size_t int_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const std::size_t int_end = i;
    std::size_t dec_start = i;
    std::size_t dec_end = i;
    if (i < text.size() && text[i] == '.') {
        dec_start = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        dec_end = i;
    }
    if (i != text.size() || (int_end == int_start && dec_end == dec_start)) return false;
    // Only significant digits are counted, since zeros at either end lose nothing: 0012.50 has two
    // integer digits and one decimal digit, and 0 has none at all.
    std::size_t lead = int_start;
    while (lead < int_end && text[lead] == '0') ++lead;
    std::size_t trail = dec_end;
    while (trail > dec_start && text[trail - 1] == '0') --trail;
    // Keeps a negative zero such as -0.00 from being reported as losing its sign.
    bool nonzero = lead < int_end || trail > dec_start;
    op.resolved = true;
    op.is_literal = true;
    // The category follows the digits as written, not the trimmed count: 12.00 is a decimal
    // literal although its decimal_digits is 0, while 5. is an integer literal.
    op.category = dec_end > dec_start ? kDecimalLiteral : kIntegerLiteral;
    op.integer_digits = static_cast<std::int64_t>(int_end - lead);
    op.decimal_digits = static_cast<std::int64_t>(trail - dec_start);
    op.is_negative = negative && nonzero;
    // The sign of a literal is carried by is_negative alone; is_signed describes items.
    op.is_signed = false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// The first blank-delimited word of `s`, upper-cased, and the rest trimmed.
std::pair<std::string, std::string_view> first_word(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && !is_space(s[i])) ++i;
    // The second half is a view into the caller's text, so it lives only as long as that text
    // does.
    return {ascii_upper_text(s.substr(0, i)), trim(s.substr(i))};
}

// The name a data reference begins with, upper-cased.
std::string leading_name(std::string_view s) {
    // Stops at the same characters as tokenize, so the name noted from a text is the one
    // parse_reference finds for it: Tab-A(I) OF B gives TAB-A in both.
    s = trim(s);
    std::size_t i = 0;
    while (i < s.size() && !is_space(s[i]) && s[i] != '(' && s[i] != ')' && s[i] != ':') ++i;
    return ascii_upper_text(s.substr(0, i));
}

// --- data names --------------------------------------------------------------------

// One token of a data reference: a word, "(", ")" or ":".
struct Token {
    // A view into the text being split; tokens must not outlive it.
    std::string_view text;
    char punct = 0;  // '(', ')' or ':' for punctuation, else 0
};

// Splits `s` into tokens; false when a quote is left open.
bool tokenize(std::string_view s, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (is_space(c)) {
            ++i;
            continue;
        }
        if (c == '(' || c == ')' || c == ':') {
            out.push_back({s.substr(i, 1), c});
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (c == '\'' || c == '"') {
            // A quoted stretch is one token, so a parenthesis or colon inside quotes is not taken
            // for punctuation.
            ++i;
            while (i < s.size() && s[i] != c) ++i;
            if (i == s.size()) return false;
            ++i;
        } else {
            while (i < s.size() && !is_space(s[i]) && s[i] != '(' && s[i] != ')' && s[i] != ':') ++i;
        }
        out.push_back({s.substr(start, i - start), 0});
    }
    return true;
}

// A data reference taken apart: the name, its qualifiers (nearest first)
// and the reference modification's length (when it has one).
struct DataReference {
    std::string name;
    std::vector<std::string> qualifiers;
    // True with ref_length empty when the length is omitted or is not a plain number, as in A(2:)
    // or A(2:N). The operand is then known to be alphanumeric but its length is not.
    bool ref_modified = false;
    std::optional<std::int64_t> ref_length;
};

// Sorts the tokens into words outside parentheses, which must read name, OF or IN, qualifier and
// so on, and groups inside them, of which only a reference modification leaves a trace. Pass a
// fresh ref: qualifiers are appended and ref_modified is tested. On false, ref may be partly
// filled.
bool parse_reference(std::string_view text, DataReference& ref) {
    std::vector<Token> tokens;
    if (!tokenize(text, tokens)) return false;
    std::vector<std::string_view> words;  // outside every parenthesis
    bool after_group = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.punct == '(') {
            // One parenthesised group: subscripts, or (start : length).
            std::size_t colon = 0;
            // Searches for the matching closing parenthesis, with d as the nesting depth. Index 0
            // can stand for "no colon", because the group opens at i and its contents begin at 1
            // or later.
            std::size_t j = i + 1;
            int d = 1;
            for (; j < tokens.size(); ++j) {
                if (tokens[j].punct == '(') ++d;
                else if (tokens[j].punct == ')') {
                    // Only a colon at the group's own depth counts: in A(B(1:2)) it belongs to B's
                    // reference modification, so the group is a subscript of A.
                    if (--d == 0) break;
                } else if (tokens[j].punct == ':' && d == 1 && colon == 0)
                    colon = j;
            }
            if (j == tokens.size()) return false;  // unbalanced
            if (colon != 0) {
                if (ref.ref_modified) return false;
                ref.ref_modified = true;
                // Exactly one token must stand between the colon and the closing parenthesis. For
                // A(2:3) the tokens are A ( 2 : 3 ), with the colon at 3 and the close at 5, so
                // token 4 is the length. An expression such as N + 1 takes more tokens and leaves
                // the length unknown.
                if (j == colon + 2 && tokens[colon + 1].punct == 0) {
                    const std::string_view len = tokens[colon + 1].text;
                    // At most 17 digits are accepted, which keeps std::stoll within range so that
                    // it cannot throw.
                    bool digits = !len.empty() && len.size() < 18;
                    for (char c : len)
                        if (!is_digit(c)) digits = false;
                    if (digits) ref.ref_length = std::stoll(std::string(len));
                }
            }
            // Leaves i on the closing parenthesis; the loop's increment then steps past it.
            i = j;
            after_group = true;
            continue;
        }
        if (t.punct != 0) return false;  // a stray ")" or ":"
        if (after_group && ref.ref_modified) return false;  // nothing follows a reference modification
        words.push_back(t.text);
    }
    // A name followed by joiner and qualifier pairs is an odd number of words: A OF B IN C has
    // five. An even number means a joiner or a qualifier is missing.
    if (words.empty() || words.size() % 2 == 0) return false;
    ref.name = ascii_upper_text(words[0]);
    for (std::size_t k = 1; k < words.size(); k += 2) {
        const std::string joiner = ascii_upper_text(words[k]);
        if (joiner != "OF" && joiner != "IN") return false;
        ref.qualifiers.push_back(ascii_upper_text(words[k + 1]));
    }
    return true;
}

// A declared name: a data item, or a level-88 name with the item it belongs to.
struct Declared {
    // The declared item itself or, for a level-88 name, the item that owns the condition.
    const CobolDataItem* item = nullptr;
    // Null for a plain data item; the test for it tells the two uses of item apart.
    const ConditionNameItem* condition = nullptr;
};

enum class DataKind { other, item, condition };

DataKind data_kind(const models::ASTNode& node) {
    struct Tag {};
    return tree_walk::kind_of<Tag, DataKind>(node, [](const models::ASTNode& n) {
        if (dynamic_cast<const CobolDataItem*>(&n)) return DataKind::item;
        if (dynamic_cast<const ConditionNameItem*>(&n)) return DataKind::condition;
        return DataKind::other;
    });
}

// The enclosing data item, or null at the top of a record. The kind is checked first, which makes
// the static_cast valid.
const CobolDataItem* data_parent(const models::ASTNode& node) {
    const models::ASTNode* up = node.parent();
    if (!up || data_kind(*up) != DataKind::item) return nullptr;
    return static_cast<const CobolDataItem*>(up);
}

// Whether the qualifiers, nearest first, name enclosing items of `d` in
// order; the outermost may name the file of an FD record.
bool qualifies(const Declared& d, const std::vector<std::string>& qualifiers) {
    // A condition name can be qualified by the very item it belongs to, so its search starts
    // there; a data item can only be qualified from its parent up.
    const CobolDataItem* node = d.condition ? d.item : data_parent(*d.item);
    bool file_matched = false;
    // Each qualifier continues the climb where the previous one matched, and levels may be
    // skipped. With A under B under C, both A OF B OF C and A OF C match, while A OF C OF B does
    // not, because nothing above C is named B.
    for (const std::string& q : qualifiers) {
        // The file is the outermost qualifier there can be, so another one after it cannot match.
        if (file_matched) return false;
        while (node && !platform::iequals(node->name, q)) node = data_parent(*node);
        if (node) {
            node = data_parent(*node);
            continue;
        }
        // The climb ran out of items, so the name can only be the file's. The file name is kept on
        // the topmost item, hence the second climb from the start.
        const CobolDataItem* top = d.item;
        while (const CobolDataItem* up = data_parent(*top)) top = up;
        const Json file = top->get_metadata("fd_file_name");
        if (file.is_string() && platform::iequals(file.get<std::string>(), q)) {
            file_matched = true;
            continue;
        }
        return false;
    }
    return true;
}

bool has_text(std::initializer_list<std::string_view> set, std::string_view s) {
    for (std::string_view x : set)
        if (x == s) return true;
    return false;
}

// POINTER, PROCEDURE-POINTER, FUNCTION-POINTER, in any case.
bool names_pointer(std::string_view usage) {
    // A search for the word anywhere in the usage covers all three spellings. A usage shorter than
    // seven characters never enters the loop.
    constexpr std::string_view kWord = "POINTER";
    for (std::size_t i = 0; i + kWord.size() <= usage.size(); ++i)
        if (platform::iequals(usage.substr(i, kWord.size()), kWord)) return true;
    return false;
}

// --- judging -----------------------------------------------------------------------

bool numeric_receiver(const MoveOperand& t) {
    return has_text({kNumericInteger, kNumericDecimal, kNumericEdited, kFloat}, t.category);
}
// The numeric receivers whose digit counts are known. Floating-point is excluded, since it has no
// fixed digit positions to overflow, and callers may dereference both counts after a true result.
bool digit_receiver(const MoveOperand& t) {
    return has_text({kNumericInteger, kNumericDecimal, kNumericEdited}, t.category) && t.integer_digits &&
           t.decimal_digits;
}
bool alphanumeric_item(const MoveOperand& t) {
    return has_text({kAlphabetic, kAlphanumeric, kAlphanumericEdited}, t.category);
}
// ZERO counts as numeric, so moving it to an alphabetic item is an error just as moving the
// literal 0 is.
bool numeric_sender(const MoveOperand& s) {
    return has_text({kNumericInteger, kNumericDecimal, kNumericEdited, kFloat, kIntegerLiteral, kDecimalLiteral},
                    s.category) ||
           s.figurative == Figurative::ZERO;
}
// An operand that fills its receiver, such as SPACES or ALL 'AB', has no length of its own and so
// can never be truncated.
bool alphanumeric_class_sender(const MoveOperand& s) {
    return !s.fills && (alphanumeric_item(s) || s.category == kGroup || s.category == kAlphanumericLiteral);
}
bool alphanumeric_class_receiver(const MoveOperand& t) { return alphanumeric_item(t) || t.category == kGroup; }

std::string describe(const MoveOperand& op) { return op.category + " " + op.text; }

std::string invalid_operand_text(const MoveOperand& op) {
    // NULL gets its own wording because its category, figurative constant, is otherwise valid in a
    // MOVE.
    if (op.figurative == Figurative::NULL_VALUE) return op.text + " cannot be an operand of MOVE; SET assigns it.";
    return "The " + op.category + " " + op.text + " cannot be an operand of MOVE.";
}

bool invalid_operand(const MoveOperand& op) {
    return op.figurative == Figurative::NULL_VALUE || has_text({kIndex, kPointer, kConditionName}, op.category);
}

}  // namespace

// --- operands ------------------------------------------------------------------------

MoveOperand read_constant_operand(std::string_view text) {
    // Starts unresolved and with the text as written; each form that matches fills it in. A result
    // still unresolved means "no constant known here", which the operand reader takes as leave to
    // try a data name.
    MoveOperand op;
    op.text = std::string(text);
    std::string_view s = trim(text);
    if (s.empty()) return op;
    // Both readers write to op only once the whole text has matched, so a failed attempt leaves it
    // clean for the next.
    if (read_quoted(s, op)) return op;
    if (read_numeric(s, op)) return op;
    auto [word, rest] = first_word(s);
    if (word == "ALL" && !rest.empty()) {
        MoveOperand inner = read_constant_operand(rest);
        // ALL needs a literal or a figurative constant after it; ALL followed by RETURN-CODE, for
        // one, resolves as an inner operand but is refused here.
        if (!inner.resolved || !(inner.is_literal || inner.figurative != Figurative::NONE)) return op;
        // Puts back the whole text, so that messages quote ALL 'AB' and not only 'AB'.
        inner.text = op.text;
        inner.fills = true;
        // The receiver decides how often the literal is repeated, so the length read for one copy
        // must not reach the truncation test.
        inner.length.reset();
        if (inner.figurative == Figurative::NONE) {
            // ALL with a literal repeats it as alphanumeric characters.
            inner.category = kAlphanumericLiteral;
            inner.is_negative = false;
            // The digit counts describe one copy only. Left in place they would have ALL '12'
            // judged as a two-digit number.
            inner.integer_digits.reset();
            inner.decimal_digits.reset();
        }
        return inner;
    }
    // These words count only when they stand alone; with more words after them the text is left to
    // the data name lookup.
    if (rest.empty()) {
        const Figurative fig = figurative_of(word);
        if (fig != Figurative::NONE) {
            op.resolved = true;
            op.figurative = fig;
            op.fills = true;
            op.category = kFigurative;
            return op;
        }
        // A signed integer without digit counts: the sign rule applies to it, while the digit and
        // length rules have nothing to compare.
        if (word == "RETURN-CODE") {
            op.resolved = true;
            op.category = kNumericInteger;
            op.is_signed = true;
            return op;
        }
    }
    // LENGTH OF gives an integer whatever its subject is. The subject is not looked up, so an
    // undeclared name still resolves.
    if (word == "LENGTH") {
        auto [joiner, subject] = first_word(rest);
        if ((joiner == "OF" || joiner == "IN") && !subject.empty()) {
            op.resolved = true;
            op.category = kNumericInteger;
            return op;
        }
    }
    return op;
}

// Both operands must be resolved. An error ends the judgement and stands alone; otherwise the
// warnings and infos are independent tests, so one pair can yield several, and an empty result
// means nothing to report.
std::vector<MoveVerdict> judge_move(const MoveOperand& s, const MoveOperand& t) {
    std::vector<MoveVerdict> out;
    // The operands as the messages name them, made only for a finding.
    auto from = [&] { return describe(s); };
    auto to = [&] { return describe(t); };
    auto error = [&](const char* rule) {
        out.push_back({rule, "error", "Moving the " + from() + " to the " + to() + " is not allowed."});
        return out;
    };

    // Errors: the first that applies is the only finding.
    if (invalid_operand(s) || invalid_operand(t)) {
        // When both operands are invalid, the sender is the one named.
        out.push_back({"INVALID_OPERAND", "error", invalid_operand_text(invalid_operand(s) ? s : t)});
        return out;
    }
    // A group on either side makes the move a plain copy of characters, so the rules on category,
    // digits and sign are skipped and only the comparison of lengths remains.
    const bool group_move = s.category == kGroup || t.category == kGroup;
    if (!group_move) {
        if (s.category == kFloat && alphanumeric_item(t)) return error("FLOAT_TO_ALPHANUMERIC");
        // Testing the figurative value rather than the text catches SPACE, SPACES and ALL SPACES
        // alike.
        if ((s.category == kAlphabetic || s.category == kAlphanumericEdited || s.figurative == Figurative::SPACE) &&
            numeric_receiver(t))
            return error("NONNUMERIC_TO_NUMERIC");
        // Also catches a decimal sender to an alphabetic receiver, since that counts as an
        // alphanumeric item here. The next rule is thus left with integers, numeric-edited items
        // and ZERO.
        if ((s.category == kNumericDecimal || s.category == kDecimalLiteral) && alphanumeric_item(t))
            return error("DECIMAL_TO_ALPHANUMERIC");
        if (numeric_sender(s) && t.category == kAlphabetic) return error("NUMERIC_TO_ALPHABETIC");
    }

    // Warnings.
    if (!group_move && s.category == kNational && t.category != kNational)
        out.push_back({"NATIONAL_TO_NON_NATIONAL", "warning",
                       "The national " + s.text + " moved to the " + to() + " may lose characters."});
    // A literal of digits only, such as '0123', passes without this warning, and its digit counts
    // are compared further down instead.
    if (!group_move && numeric_receiver(t) &&
        (s.figurative == Figurative::HIGH_VALUE || s.figurative == Figurative::LOW_VALUE ||
         s.figurative == Figurative::QUOTE || (s.category == kAlphanumericLiteral && !s.all_digits)))
        out.push_back({"NONDIGIT_TO_NUMERIC", "warning",
                       s.text + " holds characters that are not digits and is moved to the " + to() + "."});
    // Both lengths must be known: an unknown one gives no finding, and the checker counts such a
    // pair as unchecked. X(10) to X(8) warns, X(8) to X(10) does not.
    if (alphanumeric_class_sender(s) && alphanumeric_class_receiver(t) && s.length && t.length &&
        *s.length > *t.length)
        out.push_back({"TRUNCATION", "warning",
                       "The " + from() + " (" + std::to_string(*s.length) + ") is longer than the " + to() + " (" +
                           std::to_string(*t.length) + ") and is truncated."});
    // An integer item moves into an alphanumeric one as its digits do (an
    // unsigned DISPLAY integer of its PICTURE, whatever its usage), left
    // justified: the digits past the receiver's length are lost.
    if (s.category == kNumericInteger && !s.is_literal && s.integer_digits &&
        (t.category == kAlphanumeric || t.category == kAlphanumericEdited) && t.length &&
        *s.integer_digits > *t.length)
        out.push_back({"TRUNCATION", "warning",
                       "The " + from() + " (" + std::to_string(*s.integer_digits) + " digits) is longer than the " +
                           to() + " (" + std::to_string(*t.length) + ") and its last digits are truncated."});
    // Guards the two digit comparisons, which dereference all four counts. ZERO, floating-point
    // items and LENGTH OF carry no counts and drop out here.
    const bool numeric_pair = !group_move && digit_receiver(t) && s.integer_digits && s.decimal_digits &&
                              (numeric_sender(s) || s.category == kAlphanumericLiteral);
    // Moving 1234 to a PIC 999 item compares 4 with 3 and warns; moving 0012 compares 2 with 3 and
    // does not, because leading zeros were left out of the count.
    if (numeric_pair && *s.integer_digits > *t.integer_digits)
        out.push_back({"HIGH_ORDER_TRUNCATION", "warning",
                       "The " + from() + " has " + std::to_string(*s.integer_digits) + " integer digits and the " +
                           to() + " only " + std::to_string(*t.integer_digits) +
                           ", so high-order digits may be lost."});
    // Applies to negative literals, while the sign rule for items below excludes literals, so one
    // pair never gets both findings.
    if (!group_move && s.is_negative && digit_receiver(t) && !t.is_signed)
        out.push_back({"NEGATIVE_TO_UNSIGNED", "warning",
                       "The negative literal " + s.text + " loses its sign in the unsigned " + to() + "."});

    // Infos.
    if (numeric_pair && *s.decimal_digits > *t.decimal_digits)
        out.push_back({"LOW_ORDER_TRUNCATION", "info",
                       "The " + from() + " has " + std::to_string(*s.decimal_digits) + " decimal places and the " +
                           to() + " only " + std::to_string(*t.decimal_digits) + ", so low-order digits are cut off."});
    if (!group_move && !s.is_literal && s.is_signed && digit_receiver(t) && !t.is_signed)
        out.push_back({"SIGN_LOST", "info", "The signed " + from() + " loses its sign in the unsigned " + to() + "."});
    return out;
}

// --- findings and report ---------------------------------------------------------------

Json MoveFinding::to_dict() const {
    Json d = Json::object();
    d["rule"] = rule;
    d["severity"] = severity;
    // An unknown paragraph, line or column is written as null, while an unknown file leaves its
    // key out altogether.
    d["paragraph"] = paragraph ? Json(*paragraph) : Json(nullptr);
    d["line"] = line ? Json(*line) : Json(nullptr);
    d["column"] = column ? Json(*column) : Json(nullptr);
    if (file) d["file"] = *file;
    d["source"] = source;
    d["source_category"] = source_category;
    d["target"] = target;
    d["target_category"] = target_category;
    d["message"] = message;
    return d;
}

// The severity is compared as exact text, so it must be spelled as judge_move writes it: error,
// warning or info.
std::int64_t MoveTypeReport::count(std::string_view severity) const {
    std::int64_t n = 0;
    for (const MoveFinding& f : findings)
        if (f.severity == severity) ++n;
    return n;
}

Json MoveTypeReport::to_dict() const {
    Json list = Json::array();
    for (const MoveFinding& f : findings) list.push_back(f.to_dict());
    Json summary = Json::object();
    summary["move_statements"] = move_statements;
    summary["move_pairs"] = move_pairs;
    summary["checked_pairs"] = checked_pairs;
    summary["unresolved_pairs"] = unresolved_pairs;
    summary["unchecked"] = unchecked;
    summary["corresponding_skipped"] = corresponding_skipped;
    // The three severity counts are computed from the findings at this point, so they cannot drift
    // from the list.
    summary["error_count"] = count("error");
    summary["warning_count"] = count("warning");
    summary["info_count"] = count("info");
    Json d = Json::object();
    d["findings"] = std::move(list);
    d["summary"] = std::move(summary);
    return d;
}

// --- the checker ---------------------------------------------------------------------------

namespace {

// The declared names of one program and the layouts of the records that
// have been asked for a group length.
class OperandReader {
public:
    // The items of get_data_items() (every DATA DIVISION section's entries
    // and all the data items below them) with their level-88 names, walked
    // on a stack.
    // Makes room for one operand text (kept by the tree, which outlives
    // the reader) and wants the name it begins with.
    struct Read;
    Read* note(const std::string& text) {
        // The key is a view of the caller's string. Equal texts share one entry, and its address
        // stays valid while more texts are added, since std::unordered_map does not move its
        // elements on a rehash.
        const auto [it, added] = read_.try_emplace(text);
        // An empty list marks the name as wanted; index fills it and passes over the names without
        // an entry.
        if (added) by_name_.try_emplace(leading_name(text));
        return &it->second;
    }

    // Indexes the wanted names among the declared items: call once, after
    // every note and before any read.
    void index(const models::CobolProgram& program) {
        const models::CobolDivision* data = program.data_division();
        // Without a DATA DIVISION the lists stay empty, so every data name is read as unresolved.
        if (!data) return;
        std::string key;
        // One key buffer is reused for all the names, which spares an allocation for most of them.
        auto add = [&](const std::string& name, Declared d) {
            key.assign(name);
            for (char& c : key) c = platform::ascii_upper(c);
            const auto it = by_name_.find(key);
            // Repeated names are all kept, so that qualifiers can choose among them and an
            // ambiguous reference can be noticed. A second call to index would enter each item
            // twice and make every name ambiguous.
            if (it != by_name_.end()) it->second.push_back(d);
        };
        std::vector<const CobolDataItem*> stack;
        for (const auto& entry : data->section_map()) {
            const auto& top = entry.second->data_items();
            // Pushed from last to first, so that the first item is popped first and the walk
            // follows the order of declaration.
            for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back(*it);
            while (!stack.empty()) {
                const CobolDataItem* item = stack.back();
                stack.pop_back();
                // The items lie apart in memory: the one eight places down
                // the stack is asked for ahead, and the children of this
                // one all at once before their classes are looked at.
                if (stack.size() >= 8) {
                    const CobolDataItem* far = stack[stack.size() - 8];
                    __builtin_prefetch(&far->name);
                    __builtin_prefetch(&far->children());
                }
                add(item->name, {item, nullptr});
                const auto& kids = item->children();
                for (const models::NodePtr& child : kids) __builtin_prefetch(child.get());
                // The children pushed from here on are in forward order; reversing just that part
                // of the stack after the loop lets the first child come off first, ahead of the
                // items already waiting.
                const std::size_t mark = stack.size();
                for (const models::NodePtr& child : kids) {
                    if (!child) continue;
                    switch (data_kind(*child)) {
                        case DataKind::item:
                            stack.push_back(static_cast<const CobolDataItem*>(child.get()));
                            break;
                        case DataKind::condition: {
                            const auto* c = static_cast<const ConditionNameItem*>(child.get());
                            // A condition name is entered with its owner, where qualifies begins
                            // its climb.
                            add(c->name, {item, c});
                            break;
                        }
                        case DataKind::other:
                            break;
                    }
                }
                std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
            }
        }
    }

    // One operand as read, with the group it names (sized when asked).
    struct Read {
        MoveOperand op;
        // Set only while the operand is a group whose length has not been asked for; size_group
        // clears it.
        const CobolDataItem* group = nullptr;
        // Set after the first reading even when the operand stayed unresolved, so a failed lookup
        // is not repeated either.
        bool done = false;
    };

    // Programs repeat their operands: each noted text is read once.
    Read& read(Read& r, const std::string& text) {
        if (!r.done) {
            r.op = read_new(text, r.group);
            r.done = true;
        }
        return r;
    }

    // Gives a group operand its length (which lays out its record, once).
    void size_group(Read& r) {
        // Makes the call harmless for operands that are no group and for groups already sized,
        // including when sender and receiver are the same entry, as in MOVE A TO A.
        if (!r.group) return;
        r.op.length = group_length(*r.group);
        // Cleared even when no length was found, so that the lookup is not tried again.
        r.group = nullptr;
    }

private:
    std::unordered_map<std::string, std::vector<Declared>> by_name_;
    // One layout per record, keyed by the record's topmost item, so several groups of one record
    // share it.
    std::unordered_map<const CobolDataItem*, std::unique_ptr<models::RecordLayout>> layouts_;
    std::unordered_map<std::string_view, Read> read_;

    MoveOperand read_new(const std::string& text, const CobolDataItem*& group) {
        // Constants come first, so words such as SPACES or RETURN-CODE are never looked up as data
        // names.
        MoveOperand op = read_constant_operand(text);
        if (op.resolved) return op;
        const std::string_view s = trim(text);
        // The result of a function is not worked out; the operand stays unresolved and its pairs
        // are counted as such.
        if (s.empty() || first_word(s).first == "FUNCTION") return op;
        DataReference ref;
        if (!parse_reference(s, ref)) return op;
        const auto it = by_name_.find(ref.name);
        if (it == by_name_.end()) return op;
        const Declared* found = nullptr;
        for (const Declared& d : it->second) {
            if (!qualifies(d, ref.qualifiers)) continue;
            // Two declarations fit the qualifiers, so the operand is left unresolved rather than
            // judged by a guess.
            if (found) return op;  // ambiguous
            found = &d;
        }
        if (!found) return op;
        op.resolved = true;
        if (found->condition) {
            op.category = kConditionName;
            return op;
        }
        // A reference modification is alphanumeric whatever the item itself is: a part of a PIC
        // 9(8) item such as D(1:4) is judged as four characters. The length stays empty when it is
        // not a plain number.
        if (ref.ref_modified) {
            op.category = kAlphanumeric;
            op.length = ref.ref_length;
            return op;
        }
        describe_item(*found->item, op);
        // Only marks the group for later sizing, because laying out a record is needless work when
        // no pair compares its length.
        if (op.category == kGroup) group = found->item;
        return op;
    }

    void describe_item(const CobolDataItem& item, MoveOperand& op) {
        const std::string_view usage = item.usage_in_force();
        // The usage is tested ahead of the subordinate items, so a group whose usage in force is
        // INDEX or a pointer is classed by the usage and rejected by judge_move, not treated as a
        // group.
        if (platform::iequals(usage, "INDEX")) {
            op.category = kIndex;
            return;
        }
        if (names_pointer(usage)) {
            op.category = kPointer;
            return;
        }
        if (item.has_subordinate_items()) {
            op.category = kGroup;  // its length when a pair needs it
            return;
        }
        const models::PictureClause* picture = item.picture_clause;
        const records::FieldCategory category = records::_classify(item, picture);
        // Without a PICTURE only a floating-point usage describes the item:
        // any other entry is incomplete (a COPY left unexpanded in the
        // middle of it, say), and its category unknown.
        if (!picture && category != records::FieldCategory::FLOAT) {
            // Withdraws the resolved mark the caller has set, so that the pair is counted as
            // unresolved and not judged on a guessed category.
            op.resolved = false;
            op.category.clear();
            return;
        }
        if (category == records::FieldCategory::NUMERIC ||
            category == records::FieldCategory::NUMERIC_EDITED) {
            // The picture cannot be null here: the test above let an item without one pass only
            // when it is floating-point.
            const records::DigitCounts digits = records::_digit_counts(picture);
            op.integer_digits = digits.integer_digits;
            op.decimal_digits = digits.decimal_digits;
            op.is_signed = records::_is_signed(picture);
            // The decimal digits decide the category: PIC 9(5)V99 is numeric-decimal and PIC 9(5)
            // numeric-integer. A numeric-edited item keeps its own category whatever its decimals.
            if (category == records::FieldCategory::NUMERIC)
                op.category = digits.decimal_digits > 0 ? kNumericDecimal : kNumericInteger;
            else
                op.category = kNumericEdited;
            return;
        }
        op.category = std::string(records::field_category_text(category));
        if (category == records::FieldCategory::FLOAT) {
            // Floating-point gets a sign but no digit counts and no length, so a move to an
            // unsigned receiver is reported for its sign and not for digits.
            op.is_signed = true;
            return;
        }
        // When the size is unknown the length stays empty, and a comparison that needs it is
        // counted as unchecked.
        if (picture && picture->size) op.length = *picture->size;
    }

    std::optional<std::int64_t> group_length(const CobolDataItem& item) {
        const CobolDataItem& record = models::record_of(item);
        std::unique_ptr<models::RecordLayout>& layout = layouts_[&record];
        // The reference into the map lets a missing layout be built in place, on the first request
        // for its record.
        if (!layout) layout = std::make_unique<models::RecordLayout>(models::layout_record(record));
        const models::ItemLayout* entry = layout->find(item);
        // A group the layout does not hold has no known length, which is not the same as length 0.
        if (!entry) return std::nullopt;
        return entry->occurrence_size;
    }
};

enum class NodeKind { other, move, paragraph };

NodeKind kind_of(const models::ASTNode& node) {
    struct Tag {};
    return tree_walk::kind_of<Tag, NodeKind>(node, [](const models::ASTNode& n) {
        if (dynamic_cast<const models::statements::MoveStatement*>(&n)) return NodeKind::move;
        if (dynamic_cast<const models::CobolParagraph*>(&n)) return NodeKind::paragraph;
        return NodeKind::other;
    });
}

// The procedure a MOVE belongs to: its paragraph; for the statements right
// after a section header the section, and at the head of the division
// "PROCEDURE DIVISION".
std::string procedure_of(const models::ASTNode& move, const models::CobolParagraph* paragraph) {
    if (paragraph && !paragraph->paragraph_name.empty()) return paragraph->paragraph_name;
    // Climbs from the paragraph when there is one without a name, else from the MOVE itself, to
    // the nearest section that has a name.
    for (const models::ASTNode* n = paragraph ? paragraph->parent() : move.parent(); n; n = n->parent()) {
        if (const auto* section = dynamic_cast<const models::CobolSection*>(n)) {
            const std::string name = section->procedure_name();
            if (!name.empty()) return name;
        }
    }
    return "PROCEDURE DIVISION";
}

}  // namespace

MoveTypeReport MoveTypeChecker::check(const models::CobolProgram& program) const {
    MoveTypeReport report;
    const models::CobolDivision* division = program.procedure_division();
    // Without a PROCEDURE DIVISION the report is empty and all its counts stay at their initial
    // values.
    if (!division) return report;
    // The MOVEs in procedure order, each with its paragraph.
    struct Found {
        const models::statements::MoveStatement* move;
        const models::CobolParagraph* paragraph;
    };
    std::vector<Found> moves;
    struct Entry {
        const models::ASTNode* node;
        const models::CobolParagraph* paragraph;
    };
    std::vector<Entry> stack{{division, nullptr}};
    while (!stack.empty()) {
        // Copied, not referenced, because the pushes below may move the stack's storage.
        const Entry e = stack.back();
        stack.pop_back();
        tree_walk::prefetch_stack_ahead(stack, [](const Entry& entry) { return entry.node; });
        const NodeKind kind = kind_of(*e.node);
        // A paragraph becomes the context of everything below it. Carrying it on the stack spares
        // a climb through the parents for each MOVE.
        const models::CobolParagraph* paragraph =
            kind == NodeKind::paragraph ? static_cast<const models::CobolParagraph*>(e.node) : e.paragraph;
        if (kind == NodeKind::move)
            moves.push_back({static_cast<const models::statements::MoveStatement*>(e.node), paragraph});
        // Each child is asked for from memory as it is pushed (the tree is
        // larger than the caches), which helps the siblings reached later.
        const auto& kids = e.node->children();
        // Children go on the stack last first, so they are visited in source order, which is also
        // the order of the findings.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!*it) continue;
            tree_walk::prefetch_node(it->get());
            stack.push_back({it->get(), paragraph});
        }
    }
    // Skips the walk through the data items when there is nothing to look up.
    if (moves.empty()) return report;

    // One pass over the MOVE nodes, which lie apart in memory: each is
    // asked for eight ahead, its operand texts four ahead. Every operand
    // text is hashed once, here; the pairs below touch only what is noted.
    OperandReader reader;
    struct Noted {
        OperandReader::Read* read;
        const std::string* text;
    };
    // A flat list holding, for each MOVE that is not CORRESPONDING, its source and then its
    // targets. The second pass reads it front to back, so both passes must skip the same MOVEs and
    // agree on the target counts.
    std::vector<Noted> noted;
    std::vector<std::uint32_t> target_counts(moves.size(), 0);
    constexpr std::size_t kFar = 8, kNear = 4;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (i + kFar < moves.size()) {
            const auto* ahead = moves[i + kFar].move;
            __builtin_prefetch(&ahead->source);
            __builtin_prefetch(&ahead->targets);
        }
        if (i + kNear < moves.size()) {
            const auto* ahead = moves[i + kNear].move;
            __builtin_prefetch(ahead->source.data());
            if (!ahead->targets.empty()) __builtin_prefetch(ahead->targets.data());
        }
        const models::statements::MoveStatement& move = *moves[i].move;
        ++report.move_statements;
        if (move.is_corresponding) {
            ++report.corresponding_skipped;
            // The null is what makes the second pass skip this MOVE, for which nothing was noted.
            moves[i].move = nullptr;  // nothing more to look at
            continue;
        }
        noted.push_back({reader.note(move.source), &move.source});
        for (const std::string& t : move.targets) noted.push_back({reader.note(t), &t});
        target_counts[i] = static_cast<std::uint32_t>(move.targets.size());
    }
    // Must stand between the two loops: the names wanted are complete only now, and the reads
    // below need the index.
    reader.index(program);
    std::size_t next = 0;

    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!moves[i].move) continue;
        // The source is taken from the list even when the MOVE has no targets; otherwise next
        // would fall out of step for all the MOVEs after it.
        const Noted& source_noted = noted[next++];
        OperandReader::Read& source_read = reader.read(*source_noted.read, *source_noted.text);
        for (std::uint32_t k = 0; k < target_counts[i]; ++k) {
            // One MOVE with three targets counts as three pairs. Each pair ends up either checked
            // or unresolved, so those two counts add up to move_pairs.
            ++report.move_pairs;
            const Noted& target_noted = noted[next++];
            OperandReader::Read& target_read = reader.read(*target_noted.read, *target_noted.text);
            // Only TRUNCATION looks at a group's length.
            if (source_read.group && alphanumeric_class_receiver(target_read.op)) {
                // Sizing happens before judge_move, which sees only the operands. A source group
                // sized for an earlier pair has its group pointer cleared, and the second branch
                // then takes care of a target group still to be sized.
                reader.size_group(source_read);
                reader.size_group(target_read);
            } else if (target_read.group && alphanumeric_class_sender(source_read.op)) {
                reader.size_group(target_read);
            }
            const MoveOperand& source = source_read.op;
            const MoveOperand& target = target_read.op;
            // A literal or figurative constant cannot receive.
            if (!source.resolved || !target.resolved || target.is_literal || target.figurative != Figurative::NONE) {
                ++report.unresolved_pairs;
                // The unchecked count covers unresolved pairs and also, below, pairs that were
                // judged without a length comparison, so it can overlap checked_pairs.
                ++report.unchecked;
                continue;
            }
            ++report.checked_pairs;
            // The same two class tests as the truncation rule, so a pair counts here only when
            // that rule would have applied but lacked a length.
            if (alphanumeric_class_sender(source) && alphanumeric_class_receiver(target) &&
                (!source.length || !target.length))
                ++report.unchecked;
            // The verdicts belong to this loop alone, so their strings can be moved into the
            // finding.
            for (MoveVerdict& v : judge_move(source, target)) {
                const models::statements::MoveStatement& move = *moves[i].move;
                MoveFinding f;
                f.rule = std::move(v.rule);
                f.severity = std::move(v.severity);
                // Worked out only for a finding, since it may have to climb the tree.
                f.paragraph = procedure_of(move, moves[i].paragraph);
                if (move.location) {
                    f.line = move.location->line;
                    f.column = move.location->column;
                    if (move.location->file) f.file = *move.location->file;
                }
                f.source = source.text;
                f.source_category = source.category;
                f.target = target.text;
                f.target_category = target.category;
                f.message = std::move(v.message);
                report.findings.push_back(std::move(f));
            }
        }
    }
    // The findings stand in the order of the walk: by MOVE, then by target, then in the order of
    // the rules. They are not sorted by line or severity.
    return report;
}

}  // namespace trellan::analysis
