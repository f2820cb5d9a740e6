// IMS DL/I analysis: the segments each DL/I call names (CALL 'CBLTDLI',
// 'AIBTDLI' or 'CEETDLI' USING function code, PCB, I/O area, SSAs...) and the
// ENTRY 'DLITCBL' entry points of a batch program.
//
// Everything is static. The values a variable may hold are its VALUE text and
// whatever any MOVE of the program puts into it, gathered in two walks over
// the tree's children (a MOVE nested in an IF or EVALUATE body is a child of
// that statement, so it is seen). The calls then come from the program's
// statement list, each resolved against those values:
//  - the function code, from a quoted literal, a function-code word, or the
//    values of the variable (known function codes outrank other values);
//  - each SSA's segment name, the first 8 characters of a value: the first
//    data child of the SSA entry (its VALUE and the MOVEs into it) outranks
//    the entry's own VALUE, which outranks values tracked under the name.
// Several candidates are joined by "/" in code-point order.
//
// A leading USING argument that is a binary integer item (BINARY, COMP,
// COMP-4, COMP-5) or a numeric literal is the optional parameter count:
// the function code and everything after it then stand one place later.
//
// EXEC DLI (and EXEC IMS) blocks are DL/I calls too, in statement order
// with the CALLs: the function is the command (GU, or GET UNIQUE written
// out), the PCB comes from PCB(...), the I/O area from the first INTO(...)
// or FROM(...), and every SEGMENT(...) is an SSA whose segment name is the
// name written there, or for SEGMENT((area)) the values of that area.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "models/source_location.h"

namespace trellan::models {
class CobolDataItem;
class CobolProgram;
namespace statements {
class CallStatement;
class MoveStatement;
}  // namespace statements
}  // namespace trellan::models

namespace trellan::parsers::statements {
class ExecImsStatement;
}

namespace trellan::analysis {

// One DL/I call.
struct IMSDLICall {
    std::optional<models::SourceLocation> location;
    // The called routine without its quotes, upper-cased ("CBLTDLI").
    std::string interface;
    // The resolved function code ("GU", or candidates joined by "/"); none
    // when it cannot be told statically.
    std::optional<std::string> function_code;
    // The USING arguments at positions 0, 1 and 2, by name; none when absent.
    std::optional<std::string> function_code_var;
    std::optional<std::string> pcb_name;
    std::optional<std::string> io_area_name;
    // The arguments from position 3 on, and the segment name resolved for
    // each (none when unresolved), aligned.
    std::vector<std::string> ssa_names;
    std::vector<std::optional<std::string>> segment_names;
    // An EXEC DLI command rather than a CALL: `interface` is then "EXEC DLI",
    // the SSAs are the SEGMENT arguments and there is no function code
    // variable.
    bool is_exec_dli = false;

    // The first segment name that is present and not empty.
    std::optional<std::string> primary_segment() const;

    bool operator==(const IMSDLICall&) const = default;
};

// One ENTRY 'DLITCBL'.
struct IMSEntryPoint {
    std::string entry_name;
    std::vector<std::string> pcb_names;
    std::optional<models::SourceLocation> location;

    bool operator==(const IMSEntryPoint&) const = default;
};

// The function codes the resolver recognises.
bool is_ims_function_code(std::string_view text);

// Trimmed text without one enclosing pair of matching quotes.
std::string _strip_quotes(std::string_view value);
// The value of a literal written as a MOVE source: a quoted text without its
// quotes, a figurative constant's character (LOW-VALUE is U+0000, HIGH-VALUE
// U+00FF, both as UTF-8), or a number as written; none for anything else
// (a data name above all).
std::optional<std::string> _extract_literal(const std::optional<std::string>& source);

class IMSSegmentAnalyzer {
public:
    static constexpr std::size_t _PARAM_FUNC_CODE = 0;
    static constexpr std::size_t _PARAM_PCB = 1;
    static constexpr std::size_t _PARAM_IO_AREA = 2;
    static constexpr std::size_t _PARAM_SSA_START = 3;
    static constexpr std::size_t _SSA_SEGMENT_NAME_LEN = 8;

    // One record per DL/I call, in statement order. Each call starts from
    // new state, so one analyzer serves program after program.
    std::vector<IMSDLICall> analyze(const models::CobolProgram& program);
    // The distinct non-empty segment names of the records, in code-point order.
    static std::vector<std::string> get_all_segment_names(const std::vector<IMSDLICall>& results);
    // The ENTRY 'DLITCBL' statements of the program (contained programs
    // included), in statement order.
    static std::vector<IMSEntryPoint> get_entry_points(const models::CobolProgram& program);

private:
    // A set of value texts: a short list while it is small, with a hash
    // index once it grows, so that the common one or two values cost no
    // table and a long MOVE history stays linear.
    class ValueSet {
    public:
        void insert(std::string_view value);
        bool empty() const { return list_.empty(); }
        std::size_t size() const { return list_.size(); }
        auto begin() const { return list_.begin(); }
        auto end() const { return list_.end(); }

    private:
        static constexpr std::size_t kListed = 8;
        std::vector<std::string_view> list_;
        std::unordered_set<std::string_view> index_;
    };

    // The names and values are views: of the tree's own texts where they
    // are already upper-case or values as written, else of the texts the
    // analyzer keeps in `_texts` for the run.
    // Upper-cased data name -> the entry met last in the walk.
    std::unordered_map<std::string_view, const models::CobolDataItem*> _data_items;
    // Upper-cased name -> the values it may hold (VALUE texts and MOVEs).
    std::unordered_map<std::string_view, ValueSet> _variable_values;
    // Upper-cased MOVE target -> the values MOVEs put into it.
    std::unordered_map<std::string_view, ValueSet> _moved_values;
    std::deque<std::string> _texts;
    std::string _scratch;

    // `name` upper-cased, as a view that lasts for the run.
    std::string_view _kept_upper(std::string_view name);
    // `name` upper-cased for one look-up (valid until the next call).
    std::string_view _lookup_upper(std::string_view name);

    // The passes over the data items and the MOVE statements that one walk
    // over the tree's children found, in walk order.
    void _collect_data_items(const std::vector<const models::CobolDataItem*>& items);
    void _track_move_statements(const std::vector<const models::statements::MoveStatement*>& moves);
    std::vector<IMSDLICall> _build_dli_calls(const std::vector<const models::statements::CallStatement*>& calls);
    IMSDLICall _build_call(const models::statements::CallStatement& call);
    IMSDLICall _build_exec_dli(const parsers::statements::ExecImsStatement& block);
    // The USING argument is a binary integer item or a numeric literal.
    bool _is_parameter_count(const std::string& argument);
    std::optional<std::string> _resolve_func_code(const std::optional<std::string>& var_name);
    std::optional<std::string> _resolve_ssa_segment(const std::string& ssa_var);
};

}  // namespace trellan::analysis
