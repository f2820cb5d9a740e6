/*
 * Turns the conditions of IF, EVALUATE, SEARCH and PERFORM UNTIL statements into constraints on
 * the fields that an incoming boundary feeds. The driver first builds look-up tables of fed names,
 * end-of-file flags and READ boundaries, then walks the PROCEDURE division in source order and
 * hands each matching statement to its extractor. An extractor breaks its condition down to single
 * comparisons, resolves their operands through the layout index and files the outcome as named
 * arms of a branch, or as a sequence constraint for a loop that waits on an end-of-file flag. What
 * can't be modelled becomes a text reason that starts with the statement's origin, so failure is
 * reported through the unsupported lists and an empty result.
 */
#include "analysis/constraints.h"

#include <ostream>

#include "analysis/program_flow/scanner.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "platform/text.h"
#include "records/values.h"

namespace trellan::analysis {

namespace st = models::statements;
using platform::Json;
using records::ProgramLayoutIndex;
using records::ResolvedField;

namespace {

std::string qualified_name(const ResolvedField& field) { return field.description().qualified_name(); }

// "None" stands for a statement without a location in origin texts.
std::string line_text(const std::optional<models::SourceLocation>& location) {
    return location ? std::to_string(location->line) : std::string("None");
}

Json optional_int(const std::optional<std::int64_t>& v) { return v ? Json(*v) : Json(nullptr); }

// Joins origin, text and value with no separator, so a text has to bring its own leading ": " and
// trailing space. The wording matters beyond display: _extract_perform_until searches finished
// reasons for marker phrases to decide which ones to drop.
void add_reason(std::vector<std::string>& unsupported, const std::string& origin, std::string_view text,
            std::string_view value = {}) {
    std::string r;
    r.reserve(origin.size() + text.size() + value.size());
    r += origin;
    r += text;
    r += value;
    unsupported.push_back(std::move(r));
}

}  // namespace

// --- records -----------------------------------------------------------------------

Json FieldConstraint::to_dict() const {
    Json d = Json::object();
    d["field"] = qualified_name(field);
    d["op"] = op;
    d["values"] = Json::array();
    for (const std::string& v : values) d["values"].push_back(v);
    d["origin"] = origin;
    // Comparisons and value sets carry a negation in op itself (eq becomes ne, in_set becomes
    // not_in_set) and leave this false. The constraints built here that can set it are the
    // figurative and class ones, which have no opposite op.
    d["negated"] = negated;
    return d;
}

Json SequenceConstraint::to_dict() const {
    Json d = Json::object();
    Json b = Json::object();
    b["category"] = boundary.category;
    b["key"] = boundary.key;
    d["boundary"] = std::move(b);
    // The one place here that creates a sequence constraint, _extract_perform_until, passes no
    // length, so its constraints show null.
    d["length"] = optional_int(length);
    d["origin"] = origin;
    return d;
}

std::vector<std::string> ArmMap::ids() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (const Entry& e : *this) out.push_back(e.first);
    return out;
}

Json BranchConstraints::to_dict() const {
    Json d = Json::object();
    d["branch_id"] = branch_id;
    d["parent_proc"] = parent_proc ? Json(*parent_proc) : Json(nullptr);
    d["line"] = optional_int(line);
    d["column"] = optional_int(column);
    Json arms_doc = Json::object();
    for (const auto& [id, list] : arms) {
        // An arm without constraints becomes an empty array instead of being left out, which keeps
        // arms such as AT_END visible in the output.
        Json l = Json::array();
        for (const FieldConstraint& c : list) l.push_back(c.to_dict());
        arms_doc[id] = std::move(l);
    }
    d["arms"] = std::move(arms_doc);
    d["unsupported"] = unsupported;
    return d;
}

Json ConstraintReport::to_dict() const {
    Json d = Json::object();
    Json b = Json::array();
    for (const BranchConstraints& x : branches) b.push_back(x.to_dict());
    d["branches"] = std::move(b);
    Json s = Json::array();
    for (const SequenceConstraint& x : sequence_constraints) s.push_back(x.to_dict());
    d["sequence_constraints"] = std::move(s);
    d["unsupported"] = Json::array();
    for (const std::string& r : unsupported) d["unsupported"].push_back(r);
    return d;
}

std::ostream& operator<<(std::ostream& os, const FieldConstraint& c) { return os << platform::write_json(c.to_dict()); }
std::ostream& operator<<(std::ostream& os, const SequenceConstraint& c) {
    return os << platform::write_json(c.to_dict());
}
std::ostream& operator<<(std::ostream& os, const BranchConstraints& b) { return os << platform::write_json(b.to_dict()); }
std::ostream& operator<<(std::ostream& os, const ConstraintReport& r) { return os << platform::write_json(r.to_dict()); }

std::string _branch_id(const std::optional<std::string>& paragraph_name,
                       const std::optional<models::SourceLocation>& location) {
    std::string id = paragraph_name && !paragraph_name->empty() ? *paragraph_name : std::string("?");
    id += '@';
    id += location ? std::to_string(location->line) : std::string("?");
    id += ':';
    id += location ? std::to_string(location->column) : std::string("?");
    return id;
}

// --- tables ------------------------------------------------------------------------

std::optional<std::string_view> relational_op(std::string_view leaf_operator) {
    // Leaf operator names are matched exactly, in upper case. No result isn't an error:
    // _extract_comparison then goes on to try condition names and class or sign tests.
    if (leaf_operator == "EQUAL") return "eq";
    if (leaf_operator == "NOT_EQUAL") return "ne";
    if (leaf_operator == "GREATER") return "gt";
    if (leaf_operator == "LESS") return "lt";
    if (leaf_operator == "GREATER_OR_EQUAL") return "ge";
    if (leaf_operator == "LESS_OR_EQUAL") return "le";
    return std::nullopt;
}

// Gives the logical complement, so the boundary value changes sides: NOT (x > 5) is x <= 5, hence
// gt becomes le and not lt. Applying it twice returns the first op, and an op outside the six
// comes back unchanged.
std::string_view negated_relational(std::string_view op) {
    if (op == "eq") return "ne";
    if (op == "ne") return "eq";
    if (op == "gt") return "le";
    if (op == "le") return "gt";
    if (op == "lt") return "ge";
    if (op == "ge") return "lt";
    return op;
}

// Gives the op for swapped operands, which is not the same as negating it: 5 < x says x > 5, so lt
// becomes gt. eq and ne are symmetric and fall through unchanged.
std::string_view flipped_relational(std::string_view op) {
    if (op == "gt") return "lt";
    if (op == "lt") return "gt";
    if (op == "ge") return "le";
    if (op == "le") return "ge";
    return op;
}

bool is_figurative_name(std::string_view w) {
    // The comparison is case-sensitive, so a caller must pass the word trimmed and in upper case,
    // as _figurative_name does.
    for (const records::FigurativeConstant& f : records::kFigurativeConstants)
        if (f.word == w) return true;
    return false;
}

std::optional<std::string_view> class_word_op(std::string_view w) {
    // The three ALPHABETIC words share one op. The difference between them survives because
    // _extract_class_or_sign stores the word itself as the constraint's value.
    if (w == "NUMERIC") return "class_numeric";
    if (w == "ALPHABETIC" || w == "ALPHABETIC-UPPER" || w == "ALPHABETIC-LOWER") return "class_alphabetic";
    return std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> sign_word_relational(std::string_view w) {
    using P = std::pair<std::string_view, std::string_view>;
    // A sign test is only a comparison with zero, so it's returned as an op and a value. That lets
    // the caller negate it like any other comparison: NOT POSITIVE becomes le 0.
    if (w == "POSITIVE") return P{"gt", "0"};
    if (w == "NEGATIVE") return P{"lt", "0"};
    if (w == "ZERO" || w == "ZEROS" || w == "ZEROES") return P{"eq", "0"};
    return std::nullopt;
}

std::optional<std::string_view> relational_text_op(std::string_view token) {
    // The token must already be in upper case and free of white space, so "not  =" has to arrive
    // as "NOT=". _parse_relational_text prepares it that way.
    if (token == "=") return "eq";
    if (token == "<>") return "ne";
    if (token == ">=") return "ge";
    if (token == "<=") return "le";
    if (token == ">") return "gt";
    if (token == "<") return "lt";
    if (token == "NOT=") return "ne";
    return std::nullopt;
}

// --- relational condition text -------------------------------------------------

namespace {

// The byte length of the white-space character at `pos`; 0 when there is
// none there.
std::size_t space_at(std::string_view s, std::size_t pos) {
    // Reads s[pos] without a check, so pos must lie inside the text. ASCII bytes are decided
    // directly and only bytes from 0x80 up are decoded, since a white-space character may take
    // several bytes there.
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) return platform::is_space(c) ? 1 : 0;
    const platform::Utf8Char u = platform::decode_utf8(s, pos);
    return platform::is_space(u.cp) ? u.len : 0;
}

std::size_t skip_spaces(std::string_view s, std::size_t pos) {
    // Returns s.size() when nothing but white space is left, so callers must compare the result
    // with the length before reading at it.
    while (pos < s.size()) {
        const std::size_t n = space_at(s, pos);
        if (!n) break;
        pos += n;
    }
    return pos;
}

// Whether a white-space character ends right before `pos`.
bool space_before(std::string_view s, std::size_t pos) {
    // Needs pos > 0. Steps back over UTF-8 continuation bytes to the lead byte, then checks that
    // the white space found there ends exactly at pos. For a three-byte space ending at pos 3, b
    // goes from 2 to 0 and space_at must return 3.
    std::size_t b = pos - 1;
    while (b > 0 && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80) --b;
    return space_at(s, b) == pos - b;
}

bool letter_is(char c, char upper) { return platform::ascii_upper(c) == upper; }

// The length of the operator starting at `q`, tried in the order NOT =,
// <>, >=, <=, =, >, <; 0 when none starts there.
std::size_t operator_at(std::string_view s, std::size_t q) {
    const std::size_t n = s.size();
    // NOT only as a word of its own: a data name may end in NOT (WS-KNOT).
    if (q + 2 < n && (q == 0 || space_before(s, q)) && letter_is(s[q], 'N') && letter_is(s[q + 1], 'O') &&
        letter_is(s[q + 2], 'T')) {
        // White space between NOT and the equals sign may be absent or of any length, and it
        // counts towards the result: "NOT  =" with two spaces gives 6. When no equals sign
        // follows, the later checks fail on the letter N and the result is 0.
        const std::size_t e = skip_spaces(s, q + 3);
        if (e < n && s[e] == '=') return e + 1 - q;
    }
    // The two-character operators must be tried before the single ones; otherwise ">= 5" would be
    // read as ">" with "= 5" as its right part.
    if (q + 1 < n) {
        const char a = s[q], b = s[q + 1];
        if ((a == '<' && b == '>') || (a == '>' && b == '=') || (a == '<' && b == '=')) return 2;
    }
    if (q < n && (s[q] == '=' || s[q] == '>' || s[q] == '<')) return 1;
    return 0;
}

}  // namespace

std::optional<RelationalTextParts> _match_relational_text(std::string_view s) {
    // Finds the leftmost operator and cuts the text around it. In "WS-CODE >= 5" the tries at the
    // name's letters fail, then p = 7 skips the space to q = 8, where ">=" has length 2; the right
    // part starts at r = 11, giving "WS-CODE", ">=" and "5". Operators inside quoted literals
    // aren't treated specially.
    const std::size_t n = s.size();
    const std::size_t first_lf = s.find('\n');
    const std::size_t last_lf = s.rfind('\n');
    // The left part s[0, p) holds no line feed.
    const std::size_t limit = first_lf == std::string_view::npos ? n : first_lf;
    std::size_t p = 0;
    // p may equal limit because the left part can end right at the line feed or at the end of the
    // text; only going past it would put the line feed inside the left part.
    while (p <= limit) {
        // The operator must begin right after the white space that starts at p.
        const std::size_t q = skip_spaces(s, p);
        // Only white space is left, so no later start can meet an operator either.
        if (q >= n) break;
        if (const std::size_t len = operator_at(s, q)) {
            // When an operator is found but a line feed follows further right, the search isn't
            // over: control falls through to the next start.
            const std::size_t r = skip_spaces(s, q + len);
            // The right part runs to the end and holds no line feed.
            if (last_lf == std::string_view::npos || r > last_lf)
                return RelationalTextParts{s.substr(0, p), s.substr(q, len), s.substr(r)};
        }
        // Every start up to q meets the same operator place: go on after it.
        p = q + 1;
        while (p < n && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
    }
    return std::nullopt;
}

bool _is_bare_identifier(std::string_view t) {
    // Accepts an ASCII letter followed by letters, digits and hyphens. "WS-EOF" passes, while
    // "9X", "A B" and "TAB(1)" don't. Callers take a text that passes as a condition name, so
    // loosening the test would send broken conditions down that path.
    if (t.empty() || !platform::ascii_alpha(t[0])) return false;
    for (char c : t)
        if (!platform::ascii_alnum(c) && c != '-') return false;
    return true;
}

namespace {

// Whether the text holds AND or OR as a word outside quoted literals.
bool holds_logical_word(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = s.find(c, i + 1);
            // An unclosed quote makes the rest of the text a literal, so no logical word can
            // follow.
            if (close == std::string_view::npos) return false;
            i = close + 1;
            continue;
        }
        const std::size_t sp = space_at(s, i);
        if (sp || c == '(' || c == ')') {
            i += sp ? sp : 1;
            continue;
        }
        // The byte at i is no quote, parenthesis or white space here, so the word holds at least
        // one byte and the loop moves on.
        std::size_t j = i;
        while (j < n && s[j] != '\'' && s[j] != '"' && s[j] != '(' && s[j] != ')' && !space_at(s, j)) ++j;
        const std::string_view word = s.substr(i, j - i);
        // Whole words are compared, so ORDER-NO or ANDY does not count as OR or AND.
        if (platform::iequals(word, "AND") || platform::iequals(word, "OR")) return true;
        i = j;
    }
    return false;
}

}  // namespace

// Tries two readings in turn: a comparison around an operator, then a bare word as a condition
// name. Whichever step fails appends the reason, so a caller that gets no constraint needs to add
// none of its own. The text "WS-A NOT = 'X'" gives WS-A ne X, and with negate set it gives WS-A eq
// X.
std::optional<FieldConstraint> _parse_relational_text(std::string_view text, ProgramLayoutIndex& index,
                                                      const FedNames& fed_names, const std::string& origin,
                                                      std::vector<std::string>& unsupported, bool negate) {
    const std::string_view trimmed = platform::strip(text);
    if (trimmed.empty()) {
        add_reason(unsupported, origin, ": SEARCH WHEN has no condition text");
        return std::nullopt;
    }
    if (const std::optional<RelationalTextParts> m = _match_relational_text(trimmed)) {
        const std::string_view left = platform::strip(m->left);
        // An operator with nothing before it, as in "= 5", is not handed on; it falls through to
        // the final reason because it isn't a bare word either.
        if (!left.empty()) {
            const std::string_view right = platform::strip(m->right);
            // The match stops at the first operator, so for "A = 1 OR B = 2" the right part is "1
            // OR B = 2". Without this test that whole tail would become the value compared with A.
            if (!holds_logical_word(right)) {
                // Drops the white space and raises the letters, because the operator is cut from
                // the text as written and the table knows only the compact spelling "NOT=".
                std::string token;
                for (std::size_t i = 0; i < m->op.size();) {
                    const std::size_t sp = space_at(m->op, i);
                    if (sp) {
                        i += sp;
                        continue;
                    }
                    token.push_back(platform::ascii_upper(m->op[i]));
                    ++i;
                }
                // Each operator that operator_at accepts has an entry in the table, so the
                // fallback value only satisfies the type.
                const std::string_view op = relational_text_op(token).value_or("eq");
                // Negation comes before the sides are swapped, as for a condition tree.
                return _build_relational_constraint(left, negate ? negated_relational(op) : op, right, index,
                                                    fed_names, origin, unsupported);
            }
            add_reason(unsupported, origin, ": SEARCH WHEN condition text not structurally parseable in v1: ",
                       platform::repr(trimmed));
            return std::nullopt;
        }
    }
    if (_is_bare_identifier(trimmed))
        return _extract_condition_name_value(trimmed, negate, index, fed_names, origin, unsupported);
    add_reason(unsupported, origin, ": SEARCH WHEN condition text not structurally parseable in v1: ",
               platform::repr(trimmed));
    return std::nullopt;
}

// --- boundary-fed fields and end-of-file flags --------------------------------

namespace {
bool incoming(std::string_view direction) { return direction == kDirectionIn || direction == kDirectionBidirectional; }
}  // namespace

FedNames _boundary_fed_names(const BoundaryReport& report) {
    FedNames names;
    // A boundary's own direction decides about its records, but each call argument has a direction
    // of its own. An outgoing boundary can therefore still add the names of incoming arguments.
    for (const Boundary& b : report.boundaries) {
        if (incoming(b.direction))
            for (const std::string& r : b.record_names) names.insert(platform::upper(r));
        for (const CallArg& a : b.call_args)
            if (incoming(a.direction)) names.insert(platform::upper(a.name));
    }
    return names;
}

bool _is_boundary_fed(const ResolvedField& resolved, const FedNames& fed_names) {
    // With no fed names the answer is known before any upper-case copies are built. Otherwise one
    // match is enough: the record's name, the field's own name or its qualified name, so a fed
    // record feeds all fields that resolve into it. Names go into the set in upper case, and the
    // look-ups must do the same.
    if (fed_names.empty()) return false;
    if (fed_names.count(platform::upper(resolved.record().name))) return true;
    if (fed_names.count(platform::upper(resolved.description().name))) return true;
    return fed_names.count(platform::upper(resolved.description().qualified_name())) > 0;
}

// Maps each field that a READ sets at end of file to the files concerned. READ CUST-FILE AT END
// MOVE 'Y' TO WS-EOF gives WS-EOF with the list CUST-FILE. The moved value isn't examined, and
// only statements standing directly in the AT END list count, not those nested below them.
EofFlags _collect_eof_flags(const models::CobolProgram& ast) {
    EofFlags flags;
    const models::StatementListPtr all = ast.get_all_statements();
    if (!all) return flags;
    for (const auto* node : *all) {
        const auto* read = dynamic_cast<const st::IOReadStatement*>(node);
        if (!read) continue;
        const std::optional<st::StatementList> at_end = read->at_end_clause();
        if (!at_end || at_end->empty()) continue;
        for (const st::CobolStatement* s : *at_end) {
            const auto* move = dynamic_cast<const st::MoveStatement*>(s);
            if (!move) continue;
            // One flag may serve several files; they're kept in statement order, repeats included.
            // _extract_perform_until uses only the first.
            for (const std::string& target : move->targets) flags[platform::upper(target)].push_back(read->file_name);
        }
    }
    return flags;
}

// Returns the operand texts of the comparisons from left to right, repeats included. Literals such
// as 'Y' are in the list too, because nothing is resolved here; the caller looks each text up
// among the flags and passes over those it doesn't find.
std::vector<std::string> _condition_field_names(const st::CobolExpression* expr) {
    std::vector<std::string> out;
    std::vector<const st::CobolExpression*> stack;
    if (expr) stack.push_back(expr);
    while (!stack.empty()) {
        const st::CobolExpression* e = stack.back();
        stack.pop_back();
        if (const auto* l = dynamic_cast<const st::LogicalExpression*>(e)) {
            // The right side is pushed first so that the left side is popped first, which keeps
            // the names in written order. Missing sides are left out.
            if (l->right_condition()) stack.push_back(l->right_condition());
            if (l->left_condition()) stack.push_back(l->left_condition());
        } else if (const auto* c = dynamic_cast<const st::ConditionalExpression*>(e)) {
            for (const st::ExprOperand* cell : {&c->left_operand(), &c->right_operand()}) {
                const std::string* t = st::operand_text(*cell);
                // Operands without a plain text, such as computed expressions, add no name.
                if (!t) continue;
                const std::string_view s = platform::strip(*t);
                if (!s.empty()) out.emplace_back(s);
            }
        }
    }
    return out;
}

ReadBoundaries _read_boundaries(const BoundaryReport& report) {
    // The map holds pointers into the report's boundaries, so the report has to outlive it and its
    // list must not change meanwhile. Keys are stored as given, whereas _find_read_boundary_ref
    // looks them up in upper case.
    ReadBoundaries out;
    for (const Boundary& b : report.boundaries)
        if (b.ref.category == "READ") out.emplace(b.ref.key, &b.ref);  // the first one stays
    return out;
}

const BoundaryRef* _find_read_boundary_ref(const ReadBoundaries& reads, const std::optional<std::string>& file_name) {
    // A missing name, an empty name and a file without a READ boundary all give null, and the
    // caller then tries the next name of the condition.
    if (!file_name || file_name->empty()) return nullptr;
    auto it = reads.find(platform::upper(*file_name));
    return it == reads.end() ? nullptr : it->second;
}

// --- conditions --------------------------------------------------------------------

std::string _strip_outer_quotes(std::string_view text) { return std::string(platform::strip_literal_quotes(text)); }

std::optional<std::string> _figurative_name(std::string_view text) {
    // Only white space is trimmed, so a quoted 'SPACES' keeps its quotes and remains a literal,
    // while the bare word spaces is returned as SPACES.
    std::string upper = platform::upper(platform::strip(text));
    if (is_figurative_name(upper)) return upper;
    return std::nullopt;
}

// Joins a leading sign to its number when spaces stand between them: "- 5" becomes "-5". A text
// without a sign gives no result, and so do "-A", "-." and "-1.2.3". A comma counts as a point and
// is kept as written.
std::optional<std::string> _signed_number(std::string_view text) {
    const std::string_view t = platform::strip(text);
    if (t.size() < 2 || (t[0] != '+' && t[0] != '-')) return std::nullopt;
    std::size_t i = 1;
    while (i < t.size() && t[i] == ' ') ++i;
    const std::string_view number = t.substr(i);
    std::size_t digits = 0, points = 0;
    for (char c : number) {
        if (platform::ascii_digit(c)) ++digits;
        else if (c == '.' || c == ',') ++points;
        else return std::nullopt;
    }
    if (!digits || points > 1) return std::nullopt;
    std::string out(1, t[0]);
    out += number;
    return out;
}

namespace {

// The field a class, sign or condition-name test names, or none with its
// reason: `missing` for a blank name, the unresolvable-operand reason with
// the name as given.
const ResolvedField* resolve_tested(std::string_view name, std::string_view missing, ProgramLayoutIndex& index,
                                    const std::string& origin, std::vector<std::string>& unsupported) {
    const std::string_view trimmed = platform::strip(name);
    if (trimmed.empty()) {
        add_reason(unsupported, origin, missing);
        return nullptr;
    }
    const ResolvedField* resolved = index.resolve(trimmed);
    if (!resolved) add_reason(unsupported, origin, ": unresolvable operand: ", name);
    return resolved;
}

// Whether a boundary feeds the field; the reason when none does.
bool fed_or_reason(const ResolvedField& field, const FedNames& fed_names, const std::string& origin,
                   std::vector<std::string>& unsupported) {
    if (_is_boundary_fed(field, fed_names)) return true;
    add_reason(unsupported, origin, ": field not boundary-fed: ", qualified_name(field));
    return false;
}

}  // namespace

// Needs exactly one side to resolve to a field; the other side supplies the value. For 100 <
// WS-AMT the right side resolves, lt is flipped to gt and the result is WS-AMT gt 100. A negation
// must already be part of op. The order of the checks decides which single reason a condition with
// several problems gets.
std::optional<FieldConstraint> _build_relational_constraint(std::string_view left_text, std::string_view op,
                                                            std::string_view right_text, ProgramLayoutIndex& index,
                                                            const FedNames& fed_names, const std::string& origin,
                                                            std::vector<std::string>& unsupported) {
    if (left_text.empty()) {
        add_reason(unsupported, origin, ": comparison missing left operand");
        return std::nullopt;
    }
    const ResolvedField* left_field = index.resolve(left_text);
    // Both pointers are used together below, so the result of the first resolve call has to stay
    // valid through the second. An empty right text is not looked up; it is reported later as a
    // missing operand if the left side is a field.
    const ResolvedField* right_field = right_text.empty() ? nullptr : index.resolve(right_text);
    const ResolvedField* field_ref = nullptr;
    std::string_view value_text;
    // With a field on each side there is no fixed value to record for either of them.
    if (left_field && right_field) {
        add_reason(unsupported, origin, ": comparison between two resolved fields not supported in v1: ",
                   qualified_name(*left_field) + " vs " + qualified_name(*right_field));
        return std::nullopt;
    }
    if (left_field) {
        field_ref = left_field;
        value_text = right_text;
    } else if (right_field) {
        field_ref = right_field;
        value_text = left_text;
        // The constraint is written with the field on the left, so swapping the sides must turn
        // the comparison round as well.
        op = flipped_relational(op);
    } else {
        add_reason(unsupported, origin, ": unresolvable operand(s) in comparison: ",
                   platform::repr(left_text) + " / " + platform::repr(right_text));
        return std::nullopt;
    }
    if (!fed_or_reason(*field_ref, fed_names, origin, unsupported)) return std::nullopt;
    if (value_text.empty()) {
        add_reason(unsupported, origin, ": comparison missing operand for field ", qualified_name(*field_ref));
        return std::nullopt;
    }
    // This must come before the quotes are stripped. Afterwards the literal 'ZERO' and the
    // figurative constant ZERO would look the same.
    if (std::optional<std::string> fig = _figurative_name(value_text)) {
        if (op != "eq" && op != "ne") {
            add_reason(unsupported, origin, ": unsupported relational comparison against figurative constant");
            return std::nullopt;
        }
        // A figurative constant uses an op of its own, so the difference between eq and ne moves
        // into the negated flag.
        return FieldConstraint(*field_ref, "figurative", {std::move(*fig)}, origin, op == "ne");
    }
    // The sign test sees the text with its quotes still on, so a quoted '- 5' stays the characters
    // inside the quotes, while a bare - 5 becomes -5.
    std::string value = _signed_number(value_text).value_or(_strip_outer_quotes(value_text));
    return FieldConstraint(*field_ref, std::string(op), {std::move(value)}, origin, false);
}

std::optional<FieldConstraint> _extract_class_or_sign(const st::ConditionalExpression& expr,
                                                      std::string_view class_word, bool is_not, bool negate,
                                                      ProgramLayoutIndex& index, const FedNames& fed_names,
                                                      const std::string& origin,
                                                      std::vector<std::string>& unsupported) {
    // An IS NOT and an outer negation cancel out. In the ELSE of IF X IS NOT NUMERIC both are
    // true, so the constraint says X is numeric.
    const bool effective = negate != is_not;
    const std::string* text = st::operand_text(expr.left_operand());
    const std::string_view name = text ? std::string_view(*text) : std::string_view();
    const ResolvedField* resolved =
        resolve_tested(name, ": class/sign condition missing operand", index, origin, unsupported);
    if (!resolved || !fed_or_reason(*resolved, fed_names, origin, unsupported)) return std::nullopt;
    // A sign test has an opposite comparison, so the negation goes into the op: IS NOT POSITIVE
    // gives le 0, with the flag left false.
    if (auto sign = sign_word_relational(class_word)) {
        const std::string_view op = effective ? negated_relational(sign->first) : sign->first;
        return FieldConstraint(*resolved, std::string(op), {std::string(sign->second)}, origin, false);
    }
    // Class tests have no opposite op, so their negation is kept in the flag. The word is stored
    // as the value.
    if (auto op = class_word_op(class_word))
        return FieldConstraint(*resolved, std::string(*op), {std::string(class_word)}, origin, effective);
    add_reason(unsupported, origin, ": unsupported class condition: ",
               std::string(class_word) + " (DBCS/KANJI double-byte tests are out of v1 scope)");
    return std::nullopt;
}

std::optional<FieldConstraint> _extract_condition_name_value(std::string_view name, bool negate,
                                                             ProgramLayoutIndex& index, const FedNames& fed_names,
                                                             const std::string& origin,
                                                             std::vector<std::string>& unsupported) {
    const ResolvedField* resolved =
        resolve_tested(name, ": condition-name test missing operand", index, origin, unsupported);
    // resolve_tested has already added the reason for a blank or unknown name.
    if (!resolved) return std::nullopt;
    // The tested name's own values, not those of its field's other names.
    const std::vector<std::string>* values = index.condition_values(platform::strip(name));
    // A name that resolves but has no values is an ordinary field, which can't be tested on its
    // own. This comes before the boundary check, so such a field gets this reason even when no
    // boundary feeds it.
    if (!values || values->empty()) {
        add_reason(unsupported, origin, ": bare condition name resolves to a non-condition field: ",
                   qualified_name(*resolved));
        return std::nullopt;
    }
    if (!fed_or_reason(*resolved, fed_names, origin, unsupported)) return std::nullopt;
    // The whole value list goes into one constraint. With values A and B, the plain test means the
    // field is one of them and the negated test means it is neither.
    return FieldConstraint(*resolved, negate ? "not_in_set" : "in_set", *values, origin, false);
}

// Picks the extractor by the leaf's operator name: a comparison, a condition name, or a class or
// sign test spelled "IS ..." or "IS NOT ...". Each path ends in one constraint or in one appended
// reason.
std::optional<FieldConstraint> _extract_comparison(const st::ConditionalExpression& expr, bool negate,
                                                   ProgramLayoutIndex& index, const FedNames& fed_names,
                                                   const std::string& origin, std::vector<std::string>& unsupported) {
    const std::string& op_name = expr.op;
    if (const std::optional<std::string_view> rel = relational_op(op_name)) {
        const std::string_view op = negate ? negated_relational(*rel) : *rel;
        const std::string* left = st::operand_text(expr.left_operand());
        const std::string* right = st::operand_text(expr.right_operand());
        // Only the left side is refused here. A right side without plain text is passed on as
        // empty, so that _build_relational_constraint can name the field whose operand is missing.
        if (!left) {
            add_reason(unsupported, origin, ": comparison operand is not a plain value");
            return std::nullopt;
        }
        return _build_relational_constraint(platform::strip(*left), op,
                                            right ? platform::strip(*right) : std::string_view(), index, fed_names,
                                            origin, unsupported);
    }
    if (op_name == "CONDITION_NAME") {
        const std::string* left = st::operand_text(expr.left_operand());
        return _extract_condition_name_value(left ? std::string_view(*left) : std::string_view(), negate, index,
                                             fed_names, origin, unsupported);
    }
    // "IS NOT " must be tested before "IS ", which it also starts with; otherwise the class word
    // would come out as "NOT NUMERIC". The prefix is 7 characters long, the shorter one 3.
    if (op_name.rfind("IS NOT ", 0) == 0)
        return _extract_class_or_sign(expr, std::string_view(op_name).substr(7), true, negate, index, fed_names,
                                      origin, unsupported);
    if (op_name.rfind("IS ", 0) == 0)
        return _extract_class_or_sign(expr, std::string_view(op_name).substr(3), false, negate, index, fed_names,
                                      origin, unsupported);
    const Json raw = expr.get_metadata("raw_condition");
    std::string raw_text = raw.is_string() ? raw.get<std::string>() : std::string();
    // The source text of the condition is preferred in the reason; the operator name stands in
    // when the metadata is absent, empty or not a string.
    add_reason(unsupported, origin, ": unparseable condition text: ", raw_text.empty() ? op_name : raw_text);
    return std::nullopt;
}

namespace {

// The alternatives of a subtree as pieces of a shared pool: a piece is one
// constraint, or two pieces one after the other. A product or a union makes
// at most kMaxConditionVariants new pieces, whatever the sizes of its sides,
// and the constraints are written out once at the end.
class VariantPool {
public:
    struct List {
        // Indexes into nodes_ of the pool that made them. A list means nothing to another pool.
        std::vector<std::uint32_t> pieces;
        bool truncated = false;  // the true list is longer
    };

    List leaf(FieldConstraint c) {
        leaves_.push_back(std::move(c));
        nodes_.push_back({static_cast<std::uint32_t>(leaves_.size() - 1), 0, true});
        List l;
        l.pieces.push_back(static_cast<std::uint32_t>(nodes_.size() - 1));
        return l;
    }

    // Left-major cross product; empty when either side is.
    List product(List left, const List& right) {
        // An AND is modelled only when both sides are. If one side gave no alternative, keeping
        // the other alone would describe a weaker condition than the one written.
        if (left.pieces.empty() || right.pieces.empty()) return {};
        // Multiplied in 64 bits so the count is exact before it is compared with the limit. For
        // sides {a, b} and {c, d} the count is 4 and the pieces are ac, ad, bc, bd.
        const std::uint64_t count = static_cast<std::uint64_t>(left.pieces.size()) * right.pieces.size();
        List out;
        out.truncated = left.truncated || right.truncated || count > kMaxConditionVariants;
        // A plain chain of ANDs goes through here at each step, reusing the left list and adding
        // one node instead of building a new list.
        if (left.pieces.size() == 1 && right.pieces.size() == 1) {
            // The one alternative grows by the right side's.
            left.pieces[0] = concat(left.pieces[0], right.pieces[0]);
            left.truncated = out.truncated;
            return left;
        }
        out.pieces.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxConditionVariants)));
        for (std::uint32_t a : left.pieces)
            for (std::uint32_t b : right.pieces) {
                // The truncated flag was already set from the full count, so the loops can simply
                // stop.
                if (out.pieces.size() == kMaxConditionVariants) return out;
                out.pieces.push_back(concat(a, b));
            }
        return out;
    }

    // The left side's alternatives, then the right side's.
    static List join(List left, const List& right) {
        left.truncated = left.truncated || right.truncated;
        for (std::uint32_t b : right.pieces) {
            // Tested only when another piece is waiting, so a union that exactly fills the limit
            // isn't marked as truncated.
            if (left.pieces.size() == kMaxConditionVariants) {
                left.truncated = true;
                break;
            }
            left.pieces.push_back(b);
        }
        return left;
    }

    // Expands each piece into its leaves in written order. Constraints are copied and not moved,
    // because one piece can be part of several alternatives after a product.
    Variants write_out(const List& list) const {
        Variants out;
        out.reserve(list.pieces.size());
        std::vector<std::uint32_t> stack;
        for (std::uint32_t piece : list.pieces) {
            ConstraintList variant;
            stack.assign(1, piece);
            while (!stack.empty()) {
                // This refers to an element of nodes_, not of the stack, so the pushes below leave
                // it valid.
                const Node& n = nodes_[stack.back()];
                stack.pop_back();
                if (n.leaf) {
                    variant.push_back(leaves_[n.a]);
                } else {
                    // The second piece goes on the stack first, so the first piece is expanded
                    // before it.
                    stack.push_back(n.b);
                    stack.push_back(n.a);
                }
            }
            out.push_back(std::move(variant));
        }
        return out;
    }

private:
    struct Node {
        std::uint32_t a;  // the leaf index, or the first piece
        std::uint32_t b;  // the second piece
        bool leaf;
    };
    // Adds a node and leaves both pieces as they were, which is why product can use the same piece
    // in many pairs.
    std::uint32_t concat(std::uint32_t a, std::uint32_t b) {
        nodes_.push_back({a, b, false});
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }
    std::vector<FieldConstraint> leaves_;
    std::vector<Node> nodes_;
};

}  // namespace

// Rewrites a condition tree as alternatives, each a list of constraints that hold together. With
// negate set, each leaf is negated and AND and OR change places. IF A = 1 AND B = 2 gives the
// single alternative [A eq 1, B eq 2]; negated, it gives two, [A ne 1] and [B ne 2]. The walk uses
// its own stack instead of recursion, so deep nesting doesn't use up the call stack.
Variants _extract_expr(const st::CobolExpression* expr, bool negate, ProgramLayoutIndex& index,
                       const FedNames& fed_names, const std::string& origin, std::vector<std::string>& unsupported) {
    VariantPool pool;
    struct Frame {
        const st::CobolExpression* expr;
        int stage;
    };
    std::vector<Frame> frames;
    // Each finished expression leaves exactly one list here, an empty one if it failed. The pops
    // for a logical node depend on that.
    std::vector<VariantPool::List> results;
    frames.push_back({expr, 0});
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.expr) {
            frames.pop_back();
            add_reason(unsupported, origin, ": missing condition expression");
            results.emplace_back();
            continue;
        }
        if (const auto* logical = dynamic_cast<const st::LogicalExpression*>(f.expr)) {
            // The sides of an unknown operator are not visited, so the only reason given is the
            // one for the operator.
            if (logical->op != "AND" && logical->op != "OR") {
                frames.pop_back();
                add_reason(unsupported, origin, ": unsupported logical operator: ", logical->op);
                results.emplace_back();
                continue;
            }
            if (f.stage == 0) {
                // The stage has to be stored before the push, because push_back may move the
                // frames and leave f dangling.
                f.stage = 1;
                frames.push_back({logical->left_condition(), 0});
                continue;
            }
            if (f.stage == 1) {
                f.stage = 2;
                frames.push_back({logical->right_condition(), 0});
                continue;
            }
            frames.pop_back();
            // True for a plain AND and for a negated OR. These need both sides at once and are
            // multiplied; the other two cases are unions.
            const bool conjunction = (logical->op == "AND") != negate;
            // The right side was finished last, so its list is on top. Taking them in the other
            // order would reverse the constraints within each alternative.
            VariantPool::List right = std::move(results.back());
            results.pop_back();
            VariantPool::List left = std::move(results.back());
            results.pop_back();
            results.push_back(conjunction ? pool.product(std::move(left), right)
                                          : VariantPool::join(std::move(left), right));
            continue;
        }
        frames.pop_back();
        if (const auto* leaf = dynamic_cast<const st::ConditionalExpression*>(f.expr)) {
            std::optional<FieldConstraint> c = _extract_comparison(*leaf, negate, index, fed_names, origin, unsupported);
            results.push_back(c ? pool.leaf(std::move(*c)) : VariantPool::List{});
            continue;
        }
        add_reason(unsupported, origin, ": unsupported expression node: ", f.expr->class_name());
        results.emplace_back();
    }
    const VariantPool::List& top = results.back();
    // The flag of the root list covers its whole subtree, so one reason is enough. The text spells
    // the limit out as a number and has to be kept in step with kMaxConditionVariants.
    if (top.truncated)
        add_reason(unsupported, origin, ": condition yields more than 256 alternatives; only the first 256 are modeled");
    return pool.write_out(top);
}

// --- arms --------------------------------------------------------------------------

void _register_variants(ArmMap& arms, std::string_view base_arm_id, Variants variants) {
    // No alternatives means no arm at all, not an empty one. A single alternative keeps the plain
    // id, while two give THEN#1 and THEN#2, numbered from 1.
    if (variants.empty()) return;
    if (variants.size() == 1) {
        arms.set(std::string(base_arm_id), std::move(variants.front()));
        return;
    }
    for (std::size_t k = 0; k < variants.size(); ++k)
        arms.set(std::string(base_arm_id) + "#" + std::to_string(k + 1), std::move(variants[k]));
}

namespace {

std::string quoted_type(const st::WhenSelector& s) { return s.type ? platform::repr(*s.type) : std::string("None"); }

// The constraint of one Literal value or Range bound: none with a reason for
// a data name; a figurative constant only with eq, or ne for a negated value.
std::optional<FieldConstraint> selector_value(const ResolvedField& field, std::string_view op, const std::string& value,
                                              st::WhenSelector::ValueKind kind, const std::string& origin,
                                              std::vector<std::string>& unsupported) {
    using Kind = st::WhenSelector::ValueKind;
    // The content of a data name is known only when the program runs, so there is no value to
    // store.
    if (kind == Kind::data_name) {
        add_reason(unsupported, origin, ": EVALUATE selector value is a data name: ", value);
        return std::nullopt;
    }
    if (kind == Kind::figurative) {
        // A Range bound arrives with ge or le, or with lt or gt when negated, so a figurative
        // constant as a bound always ends here.
        if (op != "eq" && op != "ne") {
            add_reason(unsupported, origin, ": unsupported relational comparison against figurative constant");
            return std::nullopt;
        }
        return FieldConstraint(field, "figurative", {platform::upper(platform::strip(value))}, origin, op == "ne");
    }
    // Unlike in _build_relational_constraint, no quotes are stripped: the selector's value is used
    // as it stands, apart from closing the gap after a sign.
    return FieldConstraint(field, std::string(op), {_signed_number(value).value_or(value)}, origin, false);
}

// One constraint as the only alternative; none stays none.
std::optional<Variants> sole(std::optional<FieldConstraint> c) {
    if (!c) return std::nullopt;
    Variants v(1);
    v.front().push_back(std::move(*c));
    return v;
}

// The first selector of one WHEN clause as alternatives, each a conjunction:
// as written, exactly one (empty for ANY); with `negate`, the negation's
// (one per conjunct, none for ANY). None with one reason appended.
std::optional<Variants> selector_alternatives(const std::vector<st::WhenSelector>& selectors,
                                              const st::EvaluateSubject& subject, bool is_true_form, bool negate,
                                              ProgramLayoutIndex& index, const FedNames& fed_names,
                                              const std::string& origin, std::vector<std::string>& unsupported) {
    if (selectors.empty()) {
        add_reason(unsupported, origin, ": WHEN clause has no selectors");
        return std::nullopt;
    }
    const st::WhenSelector& sel = selectors.front();
    const std::string type = sel.get("type");
    // ANY is always met: Variants(1) is one alternative with no constraints. Its negation can't be
    // met, which an empty list of alternatives expresses. Both differ from nullopt, which stands
    // for a failure with a reason.
    if (type == "Any") return negate ? Variants{} : Variants(1);
    // Under EVALUATE TRUE each selector is a condition in itself. A Literal is read as a condition
    // name, and a Condition as text unless it carries an operator entry. The subject isn't
    // resolved in this form.
    if (is_true_form) {
        if (type == "Literal")
            return sole(_extract_condition_name_value(sel.get("value"), negate, index, fed_names, origin, unsupported));
        if (type == "Condition" && !sel.has("operator"))
            return sole(_parse_relational_text(sel.get("text"), index, fed_names, origin, unsupported, negate));
        add_reason(unsupported, origin, ": EVALUATE TRUE selector type ", quoted_type(sel) + " not supported in v1");
        return std::nullopt;
    }
    if (type == "Condition") {
        add_reason(unsupported, origin, ": compound WHEN condition text not structurally parseable in v1");
        return std::nullopt;
    }
    const std::string* subject_text = std::get_if<std::string>(&subject);
    if (!subject_text) {
        add_reason(unsupported, origin, ": EVALUATE subject is a computed expression, not a bare field reference");
        return std::nullopt;
    }
    const ResolvedField* field = index.resolve(platform::strip(*subject_text));
    if (!field) {
        add_reason(unsupported, origin, ": unresolvable EVALUATE subject: ", *subject_text);
        return std::nullopt;
    }
    // From here on the subject is known to be a fed field, and the selector only supplies the
    // values to compare it with.
    if (!fed_or_reason(*field, fed_names, origin, unsupported)) return std::nullopt;
    if ((type == "Literal" || type == "Range") && sel.negated) {
        add_reason(unsupported, origin, ": WHEN NOT selector not supported in v1");
        return std::nullopt;
    }
    // Callers pass the op of the clause as written, and negation is applied in this one place. A
    // literal 5 gives eq 5, or ne 5 when negated.
    const auto op = [negate](std::string_view written) { return negate ? negated_relational(written) : written; };
    if (type == "Literal")
        return sole(selector_value(*field, op("eq"), sel.get("value"), sel.value_kind, origin, unsupported));
    if (type == "Range") {
        std::optional<FieldConstraint> lo =
            selector_value(*field, op("ge"), sel.get("start"), sel.start_kind, origin, unsupported);
        // Returns before the upper bound is looked at, so that a failing range adds one reason and
        // not two.
        if (!lo) return std::nullopt;
        std::optional<FieldConstraint> hi =
            selector_value(*field, op("le"), sel.get("end"), sel.end_kind, origin, unsupported);
        if (!hi) return std::nullopt;
        // Both bounds hold together; outside the range one of them fails.
        Variants v(negate ? 2 : 1);
        // With one alternative, front and back are the same list, so 1 THRU 9 gives [ge 1, le 9].
        // Negated there are two lists, [lt 1] and [gt 9].
        v.front().push_back(std::move(*lo));
        v.back().push_back(std::move(*hi));
        return v;
    }
    add_reason(unsupported, origin, ": unrecognized selector type: ", quoted_type(sel));
    return std::nullopt;
}

}  // namespace

std::optional<ConstraintList> _extract_evaluate_selector(const std::vector<st::WhenSelector>& selectors,
                                                         const st::EvaluateSubject& subject, bool is_true_form,
                                                         ProgramLayoutIndex& index, const FedNames& fed_names,
                                                         const std::string& origin,
                                                         std::vector<std::string>& unsupported) {
    std::optional<Variants> v =
        selector_alternatives(selectors, subject, is_true_form, false, index, fed_names, origin, unsupported);
    if (!v) return std::nullopt;
    // Without negation each successful path yields exactly one alternative, so front exists. For
    // ANY it is an empty list.
    return std::move(v->front());
}

std::optional<Variants> _negated_evaluate_selector(const std::vector<st::WhenSelector>& selectors,
                                                   const st::EvaluateSubject& subject, bool is_true_form,
                                                   ProgramLayoutIndex& index, const FedNames& fed_names,
                                                   const std::string& origin, std::vector<std::string>& unsupported) {
    // The result can be present and still empty, which happens for ANY. Callers must tell that
    // apart from nullopt.
    return selector_alternatives(selectors, subject, is_true_form, true, index, fed_names, origin, unsupported);
}

namespace {

constexpr const char* kOtherAfterUnsupported = "WHEN OTHER: not modeled because a prior WHEN arm was itself unsupported";

// The alternatives of a conjunction of `sides` (each a list of
// alternatives), left-major like an AND of ORs. At least one side.
Variants all_hold(std::vector<Variants> sides) {
    // Constraints of one alternative are multiplied together, alternatives of one side are joined,
    // and the sides are multiplied again. Sides {[lt 1], [gt 3]} and {[ne 7]} give [lt 1, ne 7]
    // and [gt 3, ne 7]. The constraints are moved out of sides. A truncated list isn't reported
    // here, so the caller limits the count beforehand.
    VariantPool pool;
    std::optional<VariantPool::List> all;
    for (Variants& alternatives : sides) {
        VariantPool::List either;
        for (ConstraintList& conjunction : alternatives) {
            std::optional<VariantPool::List> each;
            for (FieldConstraint& c : conjunction) {
                VariantPool::List leaf = pool.leaf(std::move(c));
                each = each ? pool.product(std::move(*each), leaf) : std::move(leaf);
            }
            // An alternative without constraints has no piece to add.
            if (each) either = VariantPool::join(std::move(either), *each);
        }
        all = all ? pool.product(std::move(*all), either) : std::move(either);
    }
    return all ? pool.write_out(*all) : Variants{};
}

BranchConstraints new_branch(const st::CobolStatement& statement, const std::string& paragraph_name) {
    std::optional<std::int64_t> line, column;
    if (statement.location) {
        line = statement.location->line;
        column = statement.location->column;
    }
    return BranchConstraints(_branch_id(paragraph_name, statement.location), paragraph_name, line, column);
}

void keep_branch(BranchConstraints&& branch, ConstraintReport& report) {
    // A branch with neither arms nor reasons has nothing to tell and is dropped.
    if (!branch.arms.empty() || !branch.unsupported.empty()) report.branches.push_back(std::move(branch));
}

}  // namespace

void ConstraintExtractor::_extract_if(const st::IfStatement& statement, const std::string& paragraph_name,
                                      ProgramLayoutIndex& index, const FedNames& fed_names, ConstraintReport& report) {
    // The tree is read twice, the second time negated, and the ELSE arms come from that reading
    // whether or not the statement has an ELSE part. An operand that can't be modelled is normally
    // reported twice, once under IF@12 and once under IF@12/ELSE, for example.
    BranchConstraints branch = new_branch(statement, paragraph_name);
    const std::string origin = "IF@" + line_text(statement.location);
    _register_variants(branch.arms, "THEN",
                       _extract_expr(statement.condition.get(), false, index, fed_names, origin, branch.unsupported));
    _register_variants(branch.arms, "ELSE",
                       _extract_expr(statement.condition.get(), true, index, fed_names, origin + "/ELSE",
                                     branch.unsupported));
    keep_branch(std::move(branch), report);
}

void ConstraintExtractor::_extract_evaluate(const st::EvaluateStatement& statement, const std::string& paragraph_name,
                                            ProgramLayoutIndex& index, const FedNames& fed_names,
                                            ConstraintReport& report) {
    BranchConstraints branch = new_branch(statement, paragraph_name);
    // Selectors are matched against a single subject, so any other number of subjects yields one
    // reason and no arms.
    if (statement.subjects.size() != 1) {
        branch.unsupported.emplace_back("multi-subject EVALUATE (ALSO) not supported in v1");
        report.branches.push_back(std::move(branch));
        return;
    }
    const st::EvaluateSubject& subject = statement.subjects.front();
    const std::string* subject_text = std::get_if<std::string>(&subject);
    const bool is_true_form = subject_text && platform::upper(platform::strip(*subject_text)) == "TRUE";
    const std::string prefix = "EVALUATE@" + line_text(statement.location) + "/WHEN#";
    const bool has_other = statement.default_when() != nullptr;
    const std::string other_origin = "EVALUATE@" + line_text(statement.location) + "/WHEN OTHER";
    bool any_when_unsupported = false;
    // What WHEN OTHER requires: for every WHEN clause, the alternatives of
    // its negation; or why that is not modeled.
    std::vector<Variants> not_matched;
    const char* other_not_modeled = nullptr;
    std::size_t n = 0;
    for (const st::WhenClause* when : statement.when_clauses()) {
        // Counted for each clause, modelled or not, so WHEN_3 is the third clause even when the
        // second has no arm.
        ++n;
        const std::string number = std::to_string(n);
        std::optional<ConstraintList> arm = _extract_evaluate_selector(
            when->selectors, subject, is_true_form, index, fed_names, prefix + number, branch.unsupported);
        if (arm) branch.arms.set("WHEN_" + number, std::move(*arm));
        else any_when_unsupported = true;
        // Negations serve only WHEN OTHER. Once that can't be modelled they aren't computed any
        // more, but the remaining clauses still get arms of their own.
        if (!has_other || any_when_unsupported || other_not_modeled) continue;
        // The arm above reflects only the first selector. Negating that one alone would let values
        // matched by the other selectors count as WHEN OTHER.
        if (when->selectors.size() > 1) {
            other_not_modeled = "WHEN OTHER: not modeled because a prior WHEN clause has more than one selector";
            continue;
        }
        // The clause was modelled as written, so its negation is too; its
        // reasons would only repeat those of the clause.
        std::vector<std::string> repeated;
        // Three outcomes matter here: no value means the negation can't be modelled, an empty list
        // means the clause takes everything, and otherwise its alternatives become one more side
        // that has to hold.
        std::optional<Variants> negation = _negated_evaluate_selector(when->selectors, subject, is_true_form, index,
                                                                      fed_names, other_origin, repeated);
        if (!negation)
            other_not_modeled = kOtherAfterUnsupported;
        else if (negation->empty())
            other_not_modeled = "WHEN OTHER: not modeled because a prior WHEN ANY arm matches every value";
        else
            not_matched.push_back(std::move(*negation));
    }
    if (has_other) {
        std::size_t count = 1;
        for (const Variants& v : not_matched) {
            // Counts the combinations before any are built. A negated range contributes 2 and the
            // other modelled selectors 1, so ten ranges would give 1024. Leaving the loop once the
            // limit is passed also keeps the product from overflowing.
            count *= v.size();
            if (count > kMaxWhenOtherVariants) break;
        }
        // At most one reason is given for WHEN OTHER, and a clause that failed takes precedence
        // over the others.
        if (any_when_unsupported)
            branch.unsupported.emplace_back(kOtherAfterUnsupported);
        else if (other_not_modeled)
            branch.unsupported.emplace_back(other_not_modeled);
        else if (count > kMaxWhenOtherVariants)
            branch.unsupported.push_back("WHEN OTHER: not modeled because its negated WHEN arms yield more than " +
                                         std::to_string(kMaxWhenOtherVariants) + " alternatives");
        if (any_when_unsupported || other_not_modeled || count > kMaxWhenOtherVariants || not_matched.empty()) {
            // The arm is still registered, without constraints, so the report shows that WHEN
            // OTHER exists. An EVALUATE with no other WHEN clause also ends here, without a
            // reason.
            branch.arms.set("WHEN_OTHER", {});
        } else {
            _register_variants(branch.arms, "WHEN_OTHER", all_hold(std::move(not_matched)));
        }
    }
    keep_branch(std::move(branch), report);
}

void ConstraintExtractor::_extract_search(const st::SearchStatement& statement, const std::string& paragraph_name,
                                          ProgramLayoutIndex& index, const FedNames& fed_names,
                                          ConstraintReport& report) {
    // Each WHEN text yields at most one constraint and is taken on its own: an arm doesn't record
    // that the earlier WHEN conditions failed. A clause that can't be modelled leaves a gap in the
    // numbering.
    BranchConstraints branch = new_branch(statement, paragraph_name);
    const std::string prefix = "SEARCH@" + line_text(statement.location) + "/WHEN#";
    std::size_t n = 0;
    for (const st::SearchWhen& when : statement.when_clauses()) {
        ++n;
        const std::string number = std::to_string(n);
        std::optional<FieldConstraint> c =
            _parse_relational_text(when.condition, index, fed_names, prefix + number, branch.unsupported);
        if (c) {
            ConstraintList l;
            l.push_back(std::move(*c));
            branch.arms.set("WHEN_" + number, std::move(l));
        }
    }
    const std::optional<st::StatementList> at_end = statement.at_end_clause();
    // AT END depends on the table being searched to its end, which no constraint on one field
    // expresses, so the arm is empty. It appears only if the clause holds statements.
    if (at_end && !at_end->empty()) branch.arms.set("AT_END", {});
    keep_branch(std::move(branch), report);
}

// Looks for an end-of-file flag first. If WS-EOF is set in the AT END of a READ of CUST-FILE,
// PERFORM UNTIL WS-EOF = 'Y' becomes a sequence constraint on that file's READ boundary. Only when
// no flag matches is the condition examined as a whole, and then only to decide which reasons to
// report.
void ConstraintExtractor::_extract_perform_until(const st::PerformStatement& statement, const std::string&,
                                                 ProgramLayoutIndex& index, const FedNames& fed_names,
                                                 const EofFlags& eof_flags, const ReadBoundaries& read_boundaries,
                                                 ConstraintReport& report) {
    const std::string origin = "PERFORM-UNTIL@" + line_text(statement.location);
    const st::CobolExpression* tree =
        statement.until_condition ? statement.until_condition->condition_tree() : nullptr;
    for (const std::string& name : _condition_field_names(tree)) {
        auto it = eof_flags.find(platform::upper(name));
        if (it == eof_flags.end() || it->second.empty()) continue;
        // Only the first file that sets the flag is considered. If it has no READ boundary, the
        // search goes on with the next name in the condition.
        const BoundaryRef* ref = _find_read_boundary_ref(read_boundaries, it->second.front());
        if (!ref) continue;
        report.sequence_constraints.emplace_back(*ref, std::nullopt, origin);
        // One sequence constraint per loop: the first flag that leads to a boundary wins, and the
        // rest of the condition is not examined.
        return;
    }
    if (!tree) {
        // Without a tree, the loop is reported only if its condition has operands; otherwise it
        // leaves no trace in the report.
        if (statement.until_condition && !statement.until_condition->operands.empty())
            report.unsupported.push_back(origin + ": condition has no structural decomposition available");
        return;
    }
    // Reasons are collected apart from the report because they may be dropped below.
    std::vector<std::string> local;
    const Variants variants = _extract_expr(tree, false, index, fed_names, origin, local);
    // The constraints themselves aren't kept. Having any shows that the condition depends on a fed
    // field, and then one general reason replaces the detailed ones.
    if (!variants.empty()) {
        report.unsupported.push_back(origin +
                                     ": condition touches a boundary-fed field but matches no recognized "
                                     "EOF/loop-flag pattern; not modeled as a sequence constraint in v1");
        return;
    }
    for (std::string& reason : local) {
        bool out_of_scope = false;
        // Marker phrases are looked for in the wording of the reasons, so rewording a reason
        // elsewhere can change which loops are reported.
        for (std::string_view marker : kOutOfScopeMarkers)
            if (reason.find(marker) != std::string::npos) out_of_scope = true;
        if (!out_of_scope) report.unsupported.push_back(std::move(reason));
    }
}

// --- the walk ----------------------------------------------------------------------

std::vector<WalkParagraph> _all_paragraphs(const models::CobolDivision& division) {
    std::vector<WalkParagraph> out;
    for (const models::CobolParagraph* p : division.paragraphs()) {
        if (!p) continue;
        out.push_back({p, p->paragraph_name.empty() ? std::string(program_flow::kDivisionHeadKey) : p->paragraph_name});
    }
    for (models::CobolProcedure* proc : division.sections()) {
        const auto* section = dynamic_cast<const models::CobolSection*>(proc);
        if (!section) continue;  // a division without sections lists its paragraphs here
        std::string section_name = section->procedure_name();
        if (section_name.empty()) section_name = std::string(program_flow::kDivisionHeadKey);
        for (const models::CobolParagraph* p : section->paragraphs())
            if (p) out.push_back({p, p->paragraph_name.empty() ? section_name : p->paragraph_name});
    }
    return out;
}

std::vector<st::StatementList> _nested_statement_lists(const st::CobolStatement& statement) {
    // Collects the non-empty lists in a fixed order: the shared clauses first, then the WHEN
    // clauses with WHEN OTHER last. That order sets the order of the walk and so the order of
    // branches in the report.
    std::vector<st::StatementList> out;
    if (statement.children().empty()) return out;  // nested statements are children
    for (st::Clause c : kNestedStatementAttrs) {
        if (!statement.has_clause(c)) continue;
        st::StatementList l = statement.clause_statements(c);
        if (!l.empty()) out.push_back(std::move(l));
    }
    if (const auto* ev = dynamic_cast<const st::EvaluateStatement*>(&statement)) {
        for (const st::WhenClause* w : ev->when_clauses()) {
            st::StatementList l = w->statements();
            if (!l.empty()) out.push_back(std::move(l));
        }
        if (const st::WhenClause* other = ev->default_when()) {
            st::StatementList l = other->statements();
            if (!l.empty()) out.push_back(std::move(l));
        }
    } else if (const auto* search = dynamic_cast<const st::SearchStatement*>(&statement)) {
        for (st::SearchWhen& w : search->when_clauses())
            if (!w.statements.empty()) out.push_back(std::move(w.statements));
    }
    return out;
}

void _walk_list(const std::string& procedure, const std::vector<models::ASTNode*>& statements, const WalkVisit& visit) {
    // Visits a statement before the statements nested in it, and those before its next sibling.
    // The explicit stack takes the place of recursion, and pushing in reverse makes the statements
    // come off in source order.
    std::vector<const st::CobolStatement*> stack;
    for (auto it = statements.rbegin(); it != statements.rend(); ++it)
        if (const auto* s = dynamic_cast<const st::CobolStatement*>(*it)) stack.push_back(s);
    while (!stack.empty()) {
        const st::CobolStatement* s = stack.back();
        stack.pop_back();
        visit(procedure, *s);
        // The lists last only for this turn of the loop; the pointers pushed from them refer to
        // nodes of the tree and remain usable.
        const std::vector<st::StatementList> nested = _nested_statement_lists(*s);
        for (auto l = nested.rbegin(); l != nested.rend(); ++l)
            for (auto it = l->rbegin(); it != l->rend(); ++it)
                if (*it) stack.push_back(*it);
    }
}

void _walk_statements(const models::CobolDivision& division, const WalkVisit& visit) {
    for (const WalkParagraph& p : _all_paragraphs(division)) _walk_list(p.procedure, p.paragraph->statements(), visit);
}

// --- the driver --------------------------------------------------------------------

ConstraintReport ConstraintExtractor::extract(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                              const BoundaryReport& boundary_report) const {
    ConstraintReport report;
    const models::CobolDivision* division = ast.get_division("PROCEDURE");
    // A program without a PROCEDURE division has no statements to read, so the report stays empty.
    if (!division) return report;
    const FedNames fed_names = _boundary_fed_names(boundary_report);
    // Collected from the whole program before the walk, because a loop can stand in the source
    // ahead of the READ that sets its flag.
    const EofFlags eof_flags = _collect_eof_flags(ast);
    // Points into boundary_report, which stays alive and unchanged during the walk below.
    const ReadBoundaries reads = _read_boundaries(boundary_report);
    _walk_statements(*division, [&](const std::string& procedure, const st::CobolStatement& s) {
        if (const auto* i = dynamic_cast<const st::IfStatement*>(&s)) {
            // An IF without a condition is skipped, so it adds neither a branch nor a reason for a
            // missing expression.
            if (i->condition) _extract_if(*i, procedure, index, fed_names, report);
        } else if (const auto* e = dynamic_cast<const st::EvaluateStatement*>(&s)) {
            _extract_evaluate(*e, procedure, index, fed_names, report);
        } else if (const auto* se = dynamic_cast<const st::SearchStatement*>(&s)) {
            _extract_search(*se, procedure, index, fed_names, report);
        } else if (const auto* p = dynamic_cast<const st::PerformStatement*>(&s)) {
            // Other kinds of PERFORM add nothing themselves, but the walk still visits the
            // statements nested in them.
            if (p->perform_type == "UNTIL" && p->until_condition)
                _extract_perform_until(*p, procedure, index, fed_names, eof_flags, reads, report);
        }
    });
    return report;
}

}  // namespace trellan::analysis
