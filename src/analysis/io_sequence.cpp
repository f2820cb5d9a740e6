#include "analysis/io_sequence.h"


#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "models/data_item.h"
#include "models/section.h"

#include "analysis/program_flow/control_model.h"
#include "analysis/program_flow/scanner.h"
#include "analysis/tree_walk.h"
#include "analysis/unused_variables.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace {

namespace st = models::statements;
namespace pf = program_flow;
using platform::Json;

constexpr std::uint32_t npos = std::numeric_limits<std::uint32_t>::max();
// A state id meaning "no path": every path ended or jumped away.
constexpr std::uint32_t kNone = npos;

// ---- modes ----------------------------------------------------------------

constexpr std::uint8_t kClosed = 1;
constexpr std::uint8_t kInput = 2;
constexpr std::uint8_t kOutput = 4;
constexpr std::uint8_t kIo = 8;
constexpr std::uint8_t kExtend = 16;
constexpr std::uint8_t kOpenModes = kInput | kOutput | kIo | kExtend;

struct ModeName {
    std::uint8_t bit;
    const char* name;
};
// In sorted order of the names.
constexpr ModeName kModes[] = {
    {kClosed, "CLOSED"}, {kExtend, "EXTEND"}, {kIo, "I-O"}, {kInput, "INPUT"}, {kOutput, "OUTPUT"}};

std::uint8_t mode_bit(std::string_view mode) {
    if (mode == "INPUT") return kInput;
    if (mode == "OUTPUT") return kOutput;
    if (mode == "I-O") return kIo;
    if (mode == "EXTEND") return kExtend;
    return 0;
}

std::vector<std::string> mode_names(std::uint8_t mask) {
    std::vector<std::string> out;
    for (const ModeName& m : kModes)
        if (mask & m.bit) out.emplace_back(m.name);
    return out;
}

// "closed", "open INPUT or open I-O".
std::string describe_modes(std::uint8_t mask) {
    std::string out;
    for (const ModeName& m : kModes) {
        if (!(mask & m.bit)) continue;
        if (!out.empty()) out += " or ";
        out += m.bit == kClosed ? std::string("closed") : std::string("open ") + m.name;
    }
    return out;
}

// ---- verbs and rules ---------------------------------------------------------

enum class Verb : std::uint8_t { Open, Read, Write, Rewrite, Delete, Start, Close };
constexpr const char* kVerbNames[7] = {"OPEN", "READ", "WRITE", "REWRITE", "DELETE", "START", "CLOSE"};

enum class Rule : std::uint8_t {
    ReadNotOpenInput,
    WriteNotOpenOutput,
    RewriteNotOpenIo,
    DeleteNotOpenIo,
    OpenWhileOpen,
    CloseWhileClosed,
    LeftOpen,
    UndeclaredFile,
    UnusedFile,
};
constexpr const char* kRuleNames[9] = {
    "READ_NOT_OPEN_INPUT", "WRITE_NOT_OPEN_OUTPUT", "REWRITE_NOT_OPEN_IO", "DELETE_NOT_OPEN_IO", "OPEN_WHILE_OPEN",
    "CLOSE_WHILE_CLOSED",  "LEFT_OPEN",             "UNDECLARED_FILE",     "UNUSED_FILE"};

std::size_t rule_order(std::string_view name) {
    for (std::size_t i = 0; i < 9; ++i)
        if (name == kRuleNames[i]) return i;
    return 9;
}

// ---- statement kinds -----------------------------------------------------------

enum class Kind : std::uint8_t {
    NotAStatement,
    Other,
    Open,
    Close,
    Read,
    Write,
    Rewrite,
    Delete,
    Start,
    If,
    Evaluate,
    Search,
    Perform,
    Go,
    Sort,
    Merge,
    Release,
    Return,
    Stop,
    Goback,
    Exit,
    Alter,
    Cics,
};

struct KindTag {};

Kind classify(const models::ASTNode& node) {
    if (dynamic_cast<const parsers::statements::ExecCicsStatement*>(&node)) return Kind::Cics;
    if (!dynamic_cast<const st::CobolStatement*>(&node)) return Kind::NotAStatement;
    if (dynamic_cast<const st::IOOpenStatement*>(&node)) return Kind::Open;
    if (dynamic_cast<const st::IOCloseStatement*>(&node)) return Kind::Close;
    if (dynamic_cast<const st::IOReadStatement*>(&node)) return Kind::Read;
    if (dynamic_cast<const st::IOWriteStatement*>(&node)) return Kind::Write;
    if (dynamic_cast<const st::IORewriteStatement*>(&node)) return Kind::Rewrite;
    if (dynamic_cast<const st::IODeleteStatement*>(&node)) return Kind::Delete;
    if (dynamic_cast<const st::IOStartStatement*>(&node)) return Kind::Start;
    if (dynamic_cast<const st::IfStatement*>(&node)) return Kind::If;
    if (dynamic_cast<const st::EvaluateStatement*>(&node)) return Kind::Evaluate;
    if (dynamic_cast<const st::SearchStatement*>(&node)) return Kind::Search;
    if (dynamic_cast<const st::PerformStatement*>(&node)) return Kind::Perform;
    if (dynamic_cast<const st::GoStatement*>(&node)) return Kind::Go;
    if (dynamic_cast<const st::SortStatement*>(&node)) return Kind::Sort;
    if (dynamic_cast<const st::MergeStatement*>(&node)) return Kind::Merge;
    if (dynamic_cast<const st::ReleaseStatement*>(&node)) return Kind::Release;
    if (dynamic_cast<const st::ReturnStatement*>(&node)) return Kind::Return;
    if (dynamic_cast<const st::StopStatement*>(&node)) return Kind::Stop;
    if (dynamic_cast<const st::GobackStatement*>(&node)) return Kind::Goback;
    if (dynamic_cast<const st::ExitStatement*>(&node)) return Kind::Exit;
    if (dynamic_cast<const st::AlterStatement*>(&node)) return Kind::Alter;
    return Kind::Other;
}

Kind kind_of(const models::ASTNode& node) { return tree_walk::kind_of<KindTag, Kind>(node, classify); }

bool is_io_kind(Kind k) { return k >= Kind::Open && k <= Kind::Start; }

Verb verb_of(Kind k) {
    switch (k) {
        case Kind::Open: return Verb::Open;
        case Kind::Read: return Verb::Read;
        case Kind::Write: return Verb::Write;
        case Kind::Rewrite: return Verb::Rewrite;
        case Kind::Delete: return Verb::Delete;
        case Kind::Start: return Verb::Start;
        default: return Verb::Close;
    }
}

bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

std::optional<std::int64_t> line_of(const models::ASTNode& node) {
    if (!node.location) return std::nullopt;
    return static_cast<std::int64_t>(node.location->line);
}

// ---- the working tables ------------------------------------------------------------

struct DeclaredFile {
    std::string name;  // upper-cased
    std::string organization;
    std::optional<std::int64_t> line;
    bool sd = false;
    bool used = false;
    // A GLOBAL file of a program that contains this one: declared here, not
    // listed, never unused.
    bool inherited = false;
    // A GLOBAL file that a contained program names too.
    bool shared = false;
    std::uint32_t tracked = npos;  // index among the files with lifecycle checks
    std::uint8_t open_modes = 0;
    std::int64_t operations[7] = {0, 0, 0, 0, 0, 0, 0};
};

// One file named by one I/O statement.
struct IoTarget {
    std::string name;               // upper-cased: the file, or the record of no FD
    std::uint32_t file = npos;      // the declared file; npos: undeclared
    std::uint32_t tracked = npos;   // npos: no lifecycle checks
    bool record = false;            // an undeclared record (WRITE, REWRITE)
    std::uint8_t open_bit = 0;      // OPEN: the mode it sets
    bool keeps_open = false;        // CLOSE REEL or UNIT: the file stays open
    std::uint8_t seen = 0;          // the union of the modes that reached it
    std::uint8_t seen_once = 0;     // the same over the calls of one run
};

struct IoRecord {
    Verb verb;
    const st::CobolStatement* stmt;
    std::uint32_t proc;
    bool reached = false;
    bool reached_once = false;  // by one run
    std::vector<IoTarget> targets;
};

// A place where paths end: a statement, or the end of the division.
struct EndRecord {
    std::string operation;
    std::uint32_t proc = npos;
    std::optional<std::int64_t> line;
    bool reached = false;
    bool reached_once = false;            // by one run
    std::vector<std::uint8_t> seen;       // per tracked file
    std::vector<std::uint8_t> seen_once;  // the same over one run
};

enum class OpKind : std::uint8_t {
    Io,
    Branch,
    PerformRange,
    PerformInline,
    Sort,
    Go,
    End,
    ExitParagraph,
    ExitSection,
    ExitPerform,
    Cics,
    Alter
};

struct Op {
    OpKind kind = OpKind::Branch;
    bool loop = false;  // PERFORM other than SIMPLE
    // Branch: the entry state joins; Go: falls through after its targets;
    // ExitSection: the section ends the division.
    bool skip = false;
    std::uint32_t proc = 0;
    // PerformRange: a..b (c: the THRU procedure of a THRU before the first,
    // b its end); Sort: input a..b, output c..d; ExitSection: a is
    // the section's last procedure.
    std::uint32_t a = npos, b = npos, c = npos, d = npos;
    // Branch: arm blocks; PerformInline: the body block; Go and ExitSection:
    // target positions.
    std::uint32_t refs_begin = 0, refs_count = 0;
    // Io: the I/O record; End: the end record.
    std::uint32_t record = npos;
    // Branch of an IF that tests one condition of the dispatch item: the
    // condition's place among the item's; negated for `IF NOT`.
    std::uint32_t test_condition = npos;
    bool test_negated = false;
    // Go: the targets are reached in sequence. Go of an altered procedure
    // whose ALTERs the walk follows: `a` is its slot of the state, `b` the
    // number of targets as written (the ALTERs' targets follow them).
    // Alter: refs are slot * 8 + the bit of the target it sets.
    bool in_sequence = false;
};

// A dispatch item: an elementary item whose level-88 conditions have
// values no two of them share, and that no statement of the program sets
// or names, other than an IF testing one of its conditions alone. Its value
// is the caller's, the same all through one call, so after the arm of a
// test the walk knows which conditions can hold. The state is then kept
// apart per value of the item: one block of file modes per condition and
// one for none of them, a block of zeros where the value cannot be on the
// path; the union of two states, block by block, stays their join and
// never mixes the files of one value with another's. One item at most (the
// one tested most) is so followed.
constexpr std::uint32_t kMaxConditions = 7;

// The PERFORM ranges a context the walk makes holds at most, as the
// model's.
constexpr std::uint32_t kActiveRanges = 16;
// The altered GO TOs whose ALTERs the walk follows, at most.
constexpr std::uint32_t kAlterSlots = 32;

struct Block {
    std::vector<std::uint32_t> ops;
    std::uint32_t statements = 0;
};

// Interned states: one byte of mode bits per tracked file.
class StateTable {
public:
    std::uint32_t intern(const std::string& s) {
        auto [it, added] = index_.emplace(s, static_cast<std::uint32_t>(table_.size()));
        if (added) {
            table_.push_back(&it->first);
            if (any_.empty()) any_.assign(s.size(), 0);
            for (std::size_t i = 0; i < s.size(); ++i) any_[i] = static_cast<char>(any_[i] | s[i]);
        }
        return it->second;
    }
    // Every mode each file has at some point of the walk: the union of
    // every state (a join adds no mode of its own).
    const std::string& any() const { return any_; }
    const std::string& get(std::uint32_t id) const { return *table_[id]; }
    std::uint32_t join(std::uint32_t a, std::uint32_t b) {
        if (a == kNone) return b;
        if (b == kNone || a == b) return a;
        scratch_ = get(a);
        const std::string& other = get(b);
        for (std::size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = static_cast<char>(scratch_[i] | other[i]);
        return intern(scratch_);
    }

private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<const std::string*> table_;
    std::string scratch_;
    std::string any_;
};

struct MemoKey {
    // The walk from `pos` on in context `ctx` (0: in sequence, otherwise
    // the stack of active PERFORM ranges), entered in `state`.
    std::uint32_t pos, ctx, state;
    bool operator==(const MemoKey&) const = default;
};
struct MemoHash {
    std::size_t operator()(const MemoKey& k) const {
        std::uint64_t h = (static_cast<std::uint64_t>(k.pos) << 32) ^ k.ctx;
        h ^= static_cast<std::uint64_t>(k.state) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h * 0xbf58476d1ce4e5b9ULL);
    }
};

// The states in which the PERFORMs of a walk's contexts return: falling
// off the last procedure of a context's innermost range returns from the
// PERFORM that pushed it. A walk inside a nested range may leave it by GO
// TO for a range below and return from that one's PERFORM. The first
// context is kept in place (nearly every walk returns from one alone).
struct Returns {
    std::uint32_t ctx = npos;
    std::uint32_t state = kNone;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> more;

    bool empty() const { return ctx == npos; }
    void clear() {
        ctx = npos;
        state = kNone;
        more.clear();
    }
};

struct MemoEntry {
    Returns result;
    bool done = false;
};

struct RangeKey {
    // A PERFORM of first..last from context `ctx`.
    std::uint32_t ctx, first, last;
    bool operator==(const RangeKey&) const = default;
};
struct RangeHash {
    std::size_t operator()(const RangeKey& k) const {
        std::uint64_t h = (static_cast<std::uint64_t>(k.first) << 32) ^ k.last;
        h ^= static_cast<std::uint64_t>(k.ctx) * 0xc2b2ae3d27d4eb4fULL;
        h ^= h >> 31;
        return static_cast<std::size_t>(h * 0x9e3779b97f4a7c15ULL);
    }
};

enum class FrameKind : std::uint8_t { Proc, List, Branch, Loop, Sort, Go };

struct Frame {
    explicit Frame(FrameKind k) : kind(k) {}
    FrameKind kind;
    bool started = false;
    std::uint32_t proc_frame = npos;  // the enclosing Proc frame (itself for a Proc)
    std::uint32_t loop_frame = npos;  // the innermost inline PERFORM
    std::uint32_t state = kNone;      // List: current; Proc: entry; Branch, Sort, Go: entry; Loop: total
    std::uint32_t acc = kNone;        // Branch: join; Loop: EXIT PERFORM states
    std::uint32_t extra = kNone;      // Proc: EXIT PARAGRAPH states
    std::uint32_t pos = npos, ctx = 0, memo = npos;  // Proc; Go: ctx is the targets' (npos: each its own)
    std::uint32_t block = npos;       // List
    std::uint32_t op = npos;          // Branch, Loop, Sort, Go
    std::uint32_t index = 0;          // List: next op; Branch: next arm; Sort: phase; Go: next target
    // List, Loop, Sort: the context the PERFORM being walked pushed (0: a
    // range that runs on in sequence, after which the state passes on).
    std::uint32_t pending = 0;
    Returns returns;                  // Proc
};

// ---- the analysis of one program ---------------------------------------------------

class Run {
public:
    Run(const models::CobolProgram& program, std::int64_t budget) : program_(program), budget_override_(budget) {}
    IOSequenceReport analyze();

private:
    const models::CobolProgram& program_;
    std::int64_t budget_override_;

    std::vector<DeclaredFile> files_;
    std::unordered_map<std::string, std::uint32_t> file_index_;
    std::unordered_map<std::string, std::string> record_file_;  // record -> FD file, upper-cased
    std::unordered_set<std::string> sd_files_;
    std::unordered_set<std::string> external_files_;
    std::unordered_set<std::string> global_files_;
    std::uint32_t tracked_count_ = 0;
    // Upper-cased condition name -> its place among the dispatch item's.
    std::unordered_map<std::string, std::uint32_t> dispatch_tests_;
    // The blocks of a state: the dispatch item's conditions and one more;
    // 1 without a dispatch item.
    std::uint32_t value_classes_ = 1;
    // Whether the findings of one run were noted apart from a later call's.
    bool one_run_noted_ = false;

    // The procedures, their order, entry points and ranges: the flow
    // analyses' own model of the program.
    pf::ControlFlowModel model_;
    std::vector<std::uint32_t> body_;  // block per position
    // Per position: whether it holds a GO TO, and the procedures an ALTER
    // may send its GO TO to.
    std::vector<char> holds_go_;
    std::vector<std::vector<std::uint32_t>> altered_to_;
    // Per position: its slot among the altered GO TOs the walk follows
    // (npos: none, or one whose every target is always taken).
    std::vector<std::uint32_t> alter_slot_;
    std::uint32_t alter_slots_ = 0;
    std::vector<Block> blocks_;
    std::vector<Op> ops_;
    std::vector<std::uint32_t> refs_;
    std::vector<IoRecord> io_;
    std::vector<EndRecord> ends_;
    std::uint32_t division_end_ = npos;
    std::int64_t statement_count_ = 0;
    std::int64_t io_statement_count_ = 0;

    StateTable states_;
    std::unordered_map<MemoKey, std::uint32_t, MemoHash> memo_index_;
    std::vector<MemoEntry> memo_;
    std::vector<Frame> stack_;
    std::int64_t visits_ = 0;
    std::int64_t budget_ = 0;
    bool truncated_ = false;
    bool has_value_ = false;
    std::uint32_t value_ = kNone;
    // What the Proc frame that just finished returned (`from_proc_`: the
    // value comes from one).
    Returns returned_;
    bool from_proc_ = false;
    // The contexts: the model's (same numbers), then those this walk makes
    // for PERFORMs the model did not follow from that context. By number -
    // 1: the innermost range and the context below.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges_;
    std::vector<std::uint32_t> below_;
    // The context a PERFORM of a range pushes from a context.
    std::unordered_map<RangeKey, std::uint32_t, RangeHash> pushed_;
    // The contexts the walk made, by range and the context below.
    std::unordered_map<RangeKey, std::uint32_t, RangeHash> own_;
    // The procedures the walk entered.
    std::vector<char> entered_;
    // The states before the reached I/O statements: per declared file of
    // those naming it, and per open mode (INPUT, OUTPUT, I-O, EXTEND, by
    // its bit's place) of those on a file open, or being opened, in it.
    std::vector<std::string> io_by_file_;
    std::vector<char> io_file_reached_;
    std::array<std::string, 5> io_by_mode_;
    std::array<char, 5> io_mode_reached_{};
    // The states before the reached EXEC CICS commands.
    bool cics_reached_ = false;
    std::string at_cics_;

    void collect_files();
    void collect_records();
    void collect_global_files();
    void track_files();
    void collect_dispatch_items();
    // The condition name an IF tests alone ("M-OPEN", "NOT M-OPEN"),
    // upper-cased; empty for any other condition.
    static std::string tested_condition(const st::IfStatement& s, bool& negated);
    // The bytes of a state: a block of the tracked files' modes per value
    // class of the dispatch item.
    std::size_t state_width() const { return file_width() + alter_slots_; }
    // The bytes of the files' modes: the rest of a state tells, per
    // altered GO TO the walk follows, the targets it may go to (bit 0: as
    // written; bit 1 + j: the j-th an ALTER names for it).
    std::size_t file_width() const { return static_cast<std::size_t>(tracked_count_) * value_classes_; }
    // The modes file `tracked` may be in, over every value class.
    std::uint8_t modes_of(const std::string& state, std::uint32_t tracked) const {
        std::uint8_t m = 0;
        for (std::size_t at = tracked; at < file_width(); at += tracked_count_)
            m = static_cast<std::uint8_t>(m | state[at]);
        return m;
    }
    // `state` on the arm of a dispatch test (THEN or ELSE); none when the
    // arm cannot run.
    std::uint32_t on_arm(std::uint32_t state, const Op& op, bool then_arm);
    // SORT, MERGE, RETURN and RELEASE: the files they name are used.
    void note_use(const st::CobolStatement& stmt, Kind kind);
    std::uint32_t file_of(const std::string& upper) const;
    std::uint32_t position_of(const std::optional<std::string>& name, std::uint32_t from) const;
    bool range_of(const std::optional<std::string>& first, const std::optional<std::string>& thru, std::uint32_t from,
                  std::uint32_t& a, std::uint32_t& b, std::uint32_t* back = nullptr) const;
    void compile();
    std::uint32_t new_block(std::vector<const models::ASTNode*> nodes,
                            std::vector<std::pair<std::uint32_t, std::vector<const models::ASTNode*>>>& work);
    IoTarget make_target(const std::string& name, bool by_record) const;
    std::vector<IoTarget> targets_of(const st::CobolStatement& stmt, Kind kind) const;
    void add_io_op(Block& block, const st::CobolStatement& stmt, Kind kind, std::uint32_t proc,
                   std::vector<std::uint32_t> arms);
    std::uint32_t new_end(std::string operation, std::uint32_t proc, std::optional<std::int64_t> line);

    // The walk: from every entry point until the states at the entries
    // stop growing.
    void walk();
    // Walks from procedure `p` in sequence, entered in `state`.
    void run_from(std::uint32_t p, std::uint32_t state);
    // The state a declarative section is entered in: the union of the
    // states at the statements that can pass control to it; none while no
    // such statement was reached.
    std::optional<std::string> declarative_entry(std::uint32_t p) const;
    void push(Frame f);
    // Pushes a frame of `kind` for the operation `op`, entered in the state
    // of the list frame `from` and inside its procedure and loop frames.
    void push_op_frame(FrameKind kind, std::uint32_t op, const Frame& from);
    void push_list(std::uint32_t block, std::uint32_t state, std::uint32_t proc_frame, std::uint32_t loop_frame);
    void finish(std::uint32_t result);
    // Ends the Proc frame `fi`: its returns are memoized and handed on.
    void proc_done(std::size_t fi);
    // A PERFORM of first..last: true when a frame was pushed, otherwise the
    // result is in `out`.
    // A GO TO or fall-through inside a range passes the range's first
    // procedure as `range_first`; a PERFORM starts its own range.
    // The walk from procedure `p` in context `ctx`: true when a frame was
    // pushed, otherwise what it returns is in `out` (a walk being made
    // already returns nothing, or, with `pass_on`, `state` from `ctx`).
    bool call_range(std::uint32_t p, std::uint32_t ctx, std::uint32_t state, Returns& out, bool pass_on);
    // The contexts as the model has them.
    void collect_contexts();
    // The context a PERFORM of first..last pushes from `ctx`; 0 for a range
    // that runs on in sequence (`last` npos).
    std::uint32_t pushed_context(std::uint32_t ctx, std::uint32_t first, std::uint32_t last,
                                 std::uint32_t back = npos);
    // The nearest context of `ctx`'s stack whose range holds `p` (0: none).
    std::uint32_t holding(std::uint32_t ctx, std::uint32_t p) const;
    // The context control goes on in at procedure `p` from `ctx`: the
    // nearest range that holds it, as in the model; when none does, the
    // ranges stay active (the model follows such a GO TO in sequence, and
    // takes every PERFORM to return: the walk returns when control meets
    // the end of one of the ranges again, as COBOL does).
    std::uint32_t next_context(std::uint32_t ctx, std::uint32_t p) const;
    // Control leaves the end of procedure `p` in context `ctx` in `state`:
    // the context the next procedure runs in, or npos when the path ends
    // or returns (its return joining the Proc frame `proc_frame`'s).
    std::uint32_t after_end(std::uint32_t p, std::uint32_t ctx, std::uint32_t state, std::uint32_t proc_frame);
    void add_return(Returns& into, std::uint32_t ctx, std::uint32_t state);
    void add_returns(Returns& into, const Returns& from);
    // The state `r` returns in `ctx`; the returns of other contexts join
    // those of the Proc frame `proc_frame`.
    std::uint32_t take_return(const Returns& r, std::uint32_t ctx, std::uint32_t proc_frame);
    // Control leaves procedure `p`'s end in context `ctx` in `state`, from
    // the Proc frame `fi`: returns, ends, or goes on. True when a frame was
    // pushed for the next procedure.
    bool fall_off(std::size_t fi, std::uint32_t p, std::uint32_t ctx, std::uint32_t state);
    // A program a caller can call again: see the definition.
    bool called_again() const;
    // Joins into `initial` the states the returns to a caller left; true
    // when it grew.
    bool take_returns(std::string& initial) const;
    // What one run reached, kept apart from what later calls add.
    void note_one_run();
    void step_proc(std::size_t fi);
    void step_list(std::size_t fi);
    void step_branch(std::size_t fi);
    void step_loop(std::size_t fi);
    void step_sort(std::size_t fi);
    void step_go(std::size_t fi);
    std::uint32_t apply_io(IoRecord& record, std::uint32_t state);
    void record_end(std::uint32_t end, std::uint32_t state);

    IOSequenceReport build_report();
};

namespace {

// One name an I/O statement gives, as written: a file, or with `by_record`
// the record a WRITE or REWRITE names.
struct NamedFile {
    const std::string& written;
    bool by_record = false;
    std::uint8_t open_bit = 0;  // OPEN: the mode it sets
    bool keeps_open = false;    // CLOSE REEL or UNIT
};

// Calls `fn` with each name an I/O statement gives, in order.
template <class Fn>
void for_each_named(const st::CobolStatement& stmt, Kind kind, const Fn& fn) {
    auto one = [&](const std::optional<std::string>& name, bool by_record) {
        if (non_empty(name)) fn(NamedFile{*name, by_record});
    };
    switch (kind) {
        case Kind::Open: {
            const auto& open = static_cast<const st::IOOpenStatement&>(stmt);
            for (const std::string& name : open.file_names) {
                if (name.empty()) continue;
                const std::string* mode = open.file_mode(name);
                std::uint8_t bit = mode ? mode_bit(*mode) : 0;
                if (!bit && open.open_mode) bit = mode_bit(*open.open_mode);
                fn(NamedFile{name, false, bit ? bit : kOpenModes});
            }
            break;
        }
        case Kind::Close: {
            // CLOSE REEL and CLOSE UNIT (FOR REMOVAL or not) end a reel or
            // unit: the file stays open in its mode (a disk file's status
            // is 07).
            const auto& close = static_cast<const st::IOCloseStatement&>(stmt);
            for (const std::string& name : close.file_names) {
                if (name.empty()) continue;
                const st::CloseOptions* options = close.options_of(name);
                fn(NamedFile{name, false, 0, options && (options->reel || options->unit)});
            }
            break;
        }
        case Kind::Read: one(static_cast<const st::IOReadStatement&>(stmt).file_name, false); break;
        case Kind::Start: one(static_cast<const st::IOStartStatement&>(stmt).file_name, false); break;
        case Kind::Delete: one(static_cast<const st::IODeleteStatement&>(stmt).file_name, false); break;
        case Kind::Write: {
            const auto& w = static_cast<const st::IOWriteStatement&>(stmt);
            if (non_empty(w.record_name)) one(w.record_name, true);
            else one(w.file_name, false);
            break;
        }
        case Kind::Rewrite: {
            const auto& w = static_cast<const st::IORewriteStatement&>(stmt);
            if (non_empty(w.record_name)) one(w.record_name, true);
            else one(w.file_name, false);
            break;
        }
        default: break;
    }
}

// One SELECT of a program's FILE-CONTROL.
struct Selected {
    std::string name;  // upper-cased
    std::string organization;
    std::optional<std::int64_t> line;
};

// The SELECTs of `program`, in order, a name repeated left out.
std::vector<Selected> selects_of(const models::CobolProgram& program) {
    std::vector<Selected> out;
    const models::CobolDivision* environment = program.environment_division();
    if (!environment) return out;
    std::unordered_set<std::string> seen;
    tree_walk::preorder(static_cast<const models::ASTNode&>(*environment), [&](const models::ASTNode& node) {
        const auto* select = dynamic_cast<const st::SelectStatement*>(&node);
        if (!select || !non_empty(select->file_name)) return;
        std::string name = platform::upper(*select->file_name);
        if (!seen.insert(name).second) return;
        out.push_back({std::move(name),
                       non_empty(select->organization) ? *select->organization : std::string("SEQUENTIAL"),
                       line_of(*select)});
    });
    return out;
}

// What the FDs and SDs of a program's DATA DIVISION say, names upper-cased.
struct FdTable {
    std::unordered_map<std::string, std::string> record_file;  // record -> its file
    std::unordered_set<std::string> sd, external, global;      // files
};

FdTable fds_of(const models::CobolProgram& program) {
    FdTable out;
    const models::CobolDivision* data = program.data_division();
    if (!data) return out;
    for (const auto& [key, section] : data->section_map()) {
        for (const models::CobolDataItem* item : section->data_items()) {
            const Json name = item->get_metadata("fd_file_name");
            if (!name.is_string()) continue;
            const std::string file = platform::upper(name.get<std::string>());
            out.record_file.emplace(platform::upper(item->name), file);
            const Json type = item->get_metadata("fd_record_type");
            if (type.is_string() && type.get<std::string>() == "SD") out.sd.insert(file);
            const Json clauses = item->get_metadata("fd_clauses");
            if (!clauses.is_object()) continue;
            auto flag = [&](const char* clause) {
                auto it = clauses.find(clause);
                return it != clauses.end() && it->is_boolean() && it->get<bool>();
            };
            if (flag("external")) out.external.insert(file);
            if (flag("global")) out.global.insert(file);
        }
    }
    return out;
}

// The record a WRITE or REWRITE names: "REC OF FILE" is the record REC.
std::string record_part(std::string upper) {
    for (std::string_view sep : {std::string_view(" OF "), std::string_view(" IN ")})
        if (const std::size_t at = upper.find(sep); at != std::string::npos) upper.resize(at);
    return upper;
}

}  // namespace

void Run::collect_files() {
    for (Selected& s : selects_of(program_)) {
        DeclaredFile f;
        f.name = std::move(s.name);
        f.organization = std::move(s.organization);
        f.line = s.line;
        file_index_.emplace(f.name, static_cast<std::uint32_t>(files_.size()));
        files_.push_back(std::move(f));
    }
}

void Run::collect_records() {
    FdTable fds = fds_of(program_);
    record_file_ = std::move(fds.record_file);
    sd_files_ = std::move(fds.sd);
    external_files_ = std::move(fds.external);
    global_files_ = std::move(fds.global);
}

// A GLOBAL file is the file of every program the program declaring it
// contains, at any depth, unless one of them declares a file of that name
// itself; the records of its FD are theirs too. So the program a GLOBAL
// file comes to names it as declared, and the program that holds it finds
// it used by the I/O statements of those it contains. Either opens and
// closes it between the other's statements (a contained program runs
// when called): its state is neither's alone to follow, and it takes no
// lifecycle checks in either, as an EXTERNAL file.
void Run::collect_global_files() {
    // The GLOBAL files of the programs that hold this one, the nearest first.
    for (const models::ASTNode* n = program_.parent(); n; n = n->parent()) {
        const auto* holder = dynamic_cast<const models::CobolProgram*>(n);
        if (!holder) continue;
        const FdTable fds = fds_of(*holder);
        std::unordered_set<std::string> added;
        for (Selected& s : selects_of(*holder)) {
            if (!fds.global.count(s.name) || file_index_.count(s.name)) continue;
            DeclaredFile f;
            f.name = s.name;
            f.organization = std::move(s.organization);
            f.line = s.line;
            f.inherited = true;
            file_index_.emplace(f.name, static_cast<std::uint32_t>(files_.size()));
            files_.push_back(std::move(f));
            added.insert(std::move(s.name));
        }
        for (const auto& [record, file] : fds.record_file)
            if (added.count(file)) record_file_.emplace(record, file);
    }
    // The statements of the contained programs that name this program's
    // GLOBAL files. Each program sees the files and records of the level
    // above but those it declares itself.
    struct Scope {
        const models::CobolProgram* program;
        std::unordered_map<std::string, std::uint32_t> files;  // visible name -> declared file
        std::unordered_map<std::string, std::uint32_t> records;
    };
    Scope top{&program_, {}, {}};
    for (const std::string& name : global_files_)
        if (const std::uint32_t f = file_of(name); f != npos && !files_[f].inherited) top.files.emplace(name, f);
    if (top.files.empty()) return;
    for (const auto& [record, file] : record_file_)
        if (const auto it = top.files.find(file); it != top.files.end()) top.records.emplace(record, it->second);
    std::vector<Scope> stack;
    for (auto it = program_.contained_programs().rbegin(); it != program_.contained_programs().rend(); ++it)
        stack.push_back(Scope{*it, top.files, top.records});
    while (!stack.empty()) {
        Scope scope = std::move(stack.back());
        stack.pop_back();
        const models::CobolProgram& program = *scope.program;
        for (const Selected& s : selects_of(program)) scope.files.erase(s.name);
        for (const auto& [record, file] : fds_of(program).record_file) scope.records.erase(record);
        if (scope.files.empty()) continue;
        // As the program's own statements name them (make_target).
        auto use = [&](const std::string& upper, bool by_record) -> DeclaredFile* {
            const std::string name = by_record ? record_part(upper) : upper;
            if (by_record) {
                if (const auto it = scope.records.find(name); it != scope.records.end()) return &files_[it->second];
            }
            const auto it = scope.files.find(name);
            return it == scope.files.end() ? nullptr : &files_[it->second];
        };
        if (const models::CobolDivision* procedure = program.procedure_division()) {
            tree_walk::preorder(static_cast<const models::ASTNode&>(*procedure), [&](const models::ASTNode& node) {
                const Kind kind = kind_of(node);
                if (kind == Kind::Sort || kind == Kind::Merge) {
                    const auto& stmt = static_cast<const st::CobolStatement&>(node);
                    std::vector<std::string> named;
                    if (kind == Kind::Sort) {
                        const auto& s = static_cast<const st::SortStatement&>(stmt);
                        if (non_empty(s.file_name)) named.push_back(*s.file_name);
                        named.insert(named.end(), s.using_files.begin(), s.using_files.end());
                        named.insert(named.end(), s.giving_files.begin(), s.giving_files.end());
                    } else {
                        const auto& s = static_cast<const st::MergeStatement&>(stmt);
                        if (non_empty(s.file_name)) named.push_back(*s.file_name);
                        named.insert(named.end(), s.using_files.begin(), s.using_files.end());
                        named.insert(named.end(), s.giving_files.begin(), s.giving_files.end());
                    }
                    for (const std::string& name : named)
                        if (DeclaredFile* f = use(platform::upper(name), false)) f->used = f->shared = true;
                    return;
                }
                if (!is_io_kind(kind)) return;
                const Verb verb = verb_of(kind);
                for_each_named(static_cast<const st::CobolStatement&>(node), kind, [&](const NamedFile& named) {
                    DeclaredFile* f = use(platform::upper(named.written), named.by_record);
                    if (!f) return;
                    f->used = f->shared = true;
                    ++f->operations[static_cast<std::size_t>(verb)];
                    if (verb == Verb::Open) f->open_modes |= named.open_bit;
                });
            });
        }
        const auto& inner = program.contained_programs();
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) stack.push_back(Scope{*it, scope.files, scope.records});
    }
}

// Other programs open and close an EXTERNAL file too, and a GLOBAL file
// that a contained program names: its state is not this program's to
// follow.
void Run::track_files() {
    for (DeclaredFile& f : files_) {
        f.sd = sd_files_.count(f.name) > 0;
        if (!f.sd && !f.inherited && !f.shared && !external_files_.count(f.name)) f.tracked = tracked_count_++;
    }
}

namespace {

// The value of a level-88 VALUE entry for comparing with another's: a
// quoted literal's text ("A:" first), a number's digits without leading
// zeros or trailing decimal zeros ("N:" first); empty for anything else
// (a figurative constant, a THRU range), whose overlap cannot be told.
std::string condition_value_key(std::string_view written) {
    const std::string_view v = platform::strip(written);
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
        return "A:" + std::string(v.substr(1, v.size() - 2));
    std::string_view digits = v;
    std::string sign;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        if (digits.front() == '-') sign = "-";
        digits.remove_prefix(1);
    }
    if (digits.empty()) return {};
    std::size_t points = 0;
    for (const char c : digits) {
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return {};
    }
    if (points > 1) return {};
    std::string n(digits);
    if (points) {
        while (n.back() == '0') n.pop_back();
        if (n.back() == '.') n.pop_back();
    }
    const std::size_t lead = n.find_first_not_of('0');
    n = lead == std::string::npos ? std::string("0") : n.substr(lead);
    if (n.empty() || n.front() == '.') n.insert(0, "0");
    if (n == "0") sign.clear();
    return "N:" + sign + n;
}

}  // namespace

void Run::collect_dispatch_items() {
    const models::CobolDivision* data = program_.data_division();
    if (tracked_count_ == 0 || !data) return;
    struct Candidate {
        std::vector<std::string> conditions;  // upper-cased, in order
        bool usable = true;
        std::uint32_t tests = 0;
    };
    std::vector<Candidate> candidates;
    // Upper-cased name -> the candidates a statement naming it may change
    // (the item, the groups above it, its conditions).
    std::unordered_map<std::string, std::vector<std::uint32_t>> guarded;
    std::unordered_map<std::string, std::uint32_t> declared;  // upper-cased name -> declarations
    std::unordered_set<std::string> redefined;                // names a REDEFINES names
    std::vector<std::pair<const models::CobolDataItem*, bool>> stack;
    for (const auto& [key, section] : data->section_map()) {
        // A record of the FILE SECTION changes with every READ of its file.
        const std::string section_name = platform::upper(key);
        const bool storage = section_name != "FILE";
        for (const models::CobolDataItem* top : section->data_items()) stack.emplace_back(top, storage);
        while (!stack.empty()) {
            const auto [item, usable_section] = stack.back();
            stack.pop_back();
            const std::string name = platform::upper(item->name);
            ++declared[name];
            if (item->redefines) redefined.insert(platform::upper(*item->redefines));
            std::vector<const models::ConditionNameItem*> conditions;
            bool subordinate = false;
            for (const models::NodePtr& child : item->children()) {
                if (const auto* c = dynamic_cast<const models::ConditionNameItem*>(child.get())) {
                    conditions.push_back(c);
                    ++declared[platform::upper(c->name)];
                } else if (const auto* d = dynamic_cast<const models::CobolDataItem*>(child.get())) {
                    subordinate = true;
                    stack.emplace_back(d, usable_section);
                }
            }
            if (!usable_section || subordinate || conditions.size() < 2 || conditions.size() > kMaxConditions)
                continue;
            Candidate c;
            // Values of one kind, none shared by two conditions.
            std::unordered_map<std::string, std::size_t> value_of;
            std::string kind;
            for (const models::ConditionNameItem* cond : conditions) {
                const std::size_t k = c.conditions.size();
                c.conditions.push_back(platform::upper(cond->name));
                if (cond->values.empty()) c.usable = false;
                for (const std::string& v : cond->values) {
                    const std::string value = condition_value_key(v);
                    if (value.empty() || (!kind.empty() && value.compare(0, 2, kind) != 0)) c.usable = false;
                    kind = value.substr(0, 2);
                    const auto [at, added] = value_of.emplace(value, k);
                    if (!added && at->second != k) c.usable = false;
                }
            }
            if (!c.usable) continue;
            const std::uint32_t id = static_cast<std::uint32_t>(candidates.size());
            for (const models::ASTNode* n = item; n; n = n->parent()) {
                const auto* above = dynamic_cast<const models::CobolDataItem*>(n);
                if (!above) break;
                guarded[platform::upper(above->name)].push_back(id);
            }
            for (const std::string& cond : c.conditions) guarded[cond].push_back(id);
            candidates.push_back(std::move(c));
        }
    }
    if (candidates.empty()) return;
    std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> condition_of;
    for (std::uint32_t id = 0; id < candidates.size(); ++id)
        for (std::uint32_t k = 0; k < candidates[id].conditions.size(); ++k)
            condition_of.emplace(candidates[id].conditions[k], std::make_pair(id, k));
    // A name declared twice may stand for the other declaration; one that
    // a REDEFINES names shares its storage.
    for (const auto& [name, ids] : guarded) {
        if (declared[name] < 2 && !redefined.count(name)) continue;
        for (const std::uint32_t id : ids) candidates[id].usable = false;
    }
    for_each_statement_references(program_, [&](const st::CobolStatement* stmt, const NameSet& names) {
        if (const auto* test = dynamic_cast<const st::IfStatement*>(stmt)) {
            bool negated = false;
            const std::string cond = tested_condition(*test, negated);
            if (auto it = condition_of.find(cond); it != condition_of.end()) {
                ++candidates[it->second.first].tests;
                return;
            }
        }
        for (const std::string& name : names)
            if (auto it = guarded.find(name); it != guarded.end())
                for (const std::uint32_t id : it->second) candidates[id].usable = false;
    });
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates)
        if (c.usable && c.tests > 0 && (!chosen || c.tests > chosen->tests)) chosen = &c;
    if (!chosen) return;
    value_classes_ = static_cast<std::uint32_t>(chosen->conditions.size()) + 1;
    for (std::uint32_t k = 0; k < chosen->conditions.size(); ++k) dispatch_tests_.emplace(chosen->conditions[k], k);
}

std::string Run::tested_condition(const st::IfStatement& s, bool& negated) {
    negated = false;
    if (!s.condition) return {};
    const Json raw = s.condition->get_metadata("raw_condition");
    if (!raw.is_string()) return {};
    std::string text = platform::upper(platform::strip(raw.get_ref<const std::string&>()));
    std::string_view rest = text;
    if (rest.size() > 4 && rest.substr(0, 4) == "NOT " ) {
        negated = true;
        rest = platform::strip(rest.substr(4));
    }
    for (const char c : rest)
        if (c == ' ' || c == '(' || c == '\t') return {};
    return std::string(rest);
}

std::uint32_t Run::on_arm(std::uint32_t state, const Op& op, bool then_arm) {
    if (op.test_condition == npos || state == kNone) return state;
    std::string s = states_.get(state);
    // The arm runs for the tested value alone, or for every other one.
    const bool holds = then_arm != op.test_negated;
    bool changed = false, left = false;
    for (std::uint32_t c = 0; c < value_classes_; ++c) {
        const auto block = s.begin() + static_cast<std::ptrdiff_t>(c) * tracked_count_;
        const bool possible = *block != 0;
        if ((c == op.test_condition) == holds) {
            left = left || possible;
        } else if (possible) {
            std::fill_n(block, tracked_count_, '\0');
            changed = true;
        }
    }
    if (!left) return kNone;
    return changed ? states_.intern(s) : state;
}

std::uint32_t Run::file_of(const std::string& upper) const {
    auto it = file_index_.find(upper);
    return it == file_index_.end() ? npos : it->second;
}

IoTarget Run::make_target(const std::string& written, bool by_record) const {
    IoTarget t;
    t.name = platform::upper(written);
    if (by_record) {
        t.name = record_part(std::move(t.name));
        auto rec = record_file_.find(t.name);
        if (rec != record_file_.end()) {
            t.name = rec->second;
        } else if (file_of(t.name) == npos) {
            t.record = true;
            return t;
        }
    }
    t.file = file_of(t.name);
    if (t.file != npos) t.tracked = files_[t.file].tracked;
    return t;
}

// The files an I/O statement names, in order; none for a statement that
// names none.
std::vector<IoTarget> Run::targets_of(const st::CobolStatement& stmt, Kind kind) const {
    std::vector<IoTarget> out;
    for_each_named(stmt, kind, [&](const NamedFile& named) {
        IoTarget t = make_target(named.written, named.by_record);
        t.open_bit = named.open_bit;
        t.keeps_open = named.keeps_open;
        out.push_back(std::move(t));
    });
    return out;
}

void Run::note_use(const st::CobolStatement& stmt, Kind kind) {
    auto mark_used = [&](const std::optional<std::string>& name) {
        if (!non_empty(name)) return;
        if (const std::uint32_t f = file_of(platform::upper(*name)); f != npos) files_[f].used = true;
    };
    switch (kind) {
        case Kind::Sort: {
            const auto& s = static_cast<const st::SortStatement&>(stmt);
            mark_used(s.file_name);
            for (const std::string& n : s.using_files) mark_used(n);
            for (const std::string& n : s.giving_files) mark_used(n);
            break;
        }
        case Kind::Merge: {
            const auto& s = static_cast<const st::MergeStatement&>(stmt);
            mark_used(s.file_name);
            for (const std::string& n : s.using_files) mark_used(n);
            for (const std::string& n : s.giving_files) mark_used(n);
            break;
        }
        case Kind::Return: mark_used(static_cast<const st::ReturnStatement&>(stmt).file_name); break;
        case Kind::Release: {
            const auto& r = static_cast<const st::ReleaseStatement&>(stmt);
            if (!non_empty(r.record_name)) break;
            auto rec = record_file_.find(platform::upper(*r.record_name));
            if (rec != record_file_.end()) mark_used(rec->second);
            break;
        }
        default: break;
    }
}

// A name as written in procedure `from` ("P", "P OF S"): a paragraph name
// repeated in another section means the one of `from`'s own section.
std::uint32_t Run::position_of(const std::optional<std::string>& name, std::uint32_t from) const {
    const std::optional<std::uint32_t> p = model_.resolve(name, from);
    return p ? *p : npos;
}

std::uint32_t Run::new_end(std::string operation, std::uint32_t proc, std::optional<std::int64_t> line) {
    EndRecord e;
    e.operation = std::move(operation);
    e.proc = proc;
    e.line = line;
    e.seen.assign(tracked_count_, 0);
    ends_.push_back(std::move(e));
    return static_cast<std::uint32_t>(ends_.size() - 1);
}

std::uint32_t Run::new_block(std::vector<const models::ASTNode*> nodes,
                             std::vector<std::pair<std::uint32_t, std::vector<const models::ASTNode*>>>& work) {
    const std::uint32_t id = static_cast<std::uint32_t>(blocks_.size());
    blocks_.emplace_back();
    work.emplace_back(id, std::move(nodes));
    return id;
}

void Run::add_io_op(Block& block, const st::CobolStatement& stmt, Kind kind, std::uint32_t proc,
                    std::vector<std::uint32_t> arms) {
    IoRecord record{verb_of(kind), &stmt, proc, false, false, targets_of(stmt, kind)};
    ++io_statement_count_;
    for (const IoTarget& t : record.targets) {
        if (t.file == npos) continue;
        DeclaredFile& f = files_[t.file];
        f.used = true;
        ++f.operations[static_cast<std::size_t>(record.verb)];
        if (record.verb == Verb::Open) f.open_modes |= t.open_bit;
    }
    io_.push_back(std::move(record));
    Op op;
    op.kind = OpKind::Io;
    op.proc = proc;
    op.skip = true;
    op.record = static_cast<std::uint32_t>(io_.size() - 1);
    op.refs_begin = static_cast<std::uint32_t>(refs_.size());
    op.refs_count = static_cast<std::uint32_t>(arms.size());
    refs_.insert(refs_.end(), arms.begin(), arms.end());
    block.ops.push_back(static_cast<std::uint32_t>(ops_.size()));
    ops_.push_back(op);
}

// The statement bodies of the conditional phrases.
constexpr std::array<st::Clause, 12> kPhrases = pf::_CLAUSE_BODY_ATTRS;

std::vector<const models::ASTNode*> as_nodes(const st::StatementList& list) {
    return std::vector<const models::ASTNode*>(list.begin(), list.end());
}
std::vector<const models::ASTNode*> as_nodes(const models::NodeList& list) {
    return std::vector<const models::ASTNode*>(list.begin(), list.end());
}

// The procedures a PERFORM (or SORT/MERGE procedure) runs, in `a`..`b`;
// false when the first names no procedure. A THRU that names no procedure
// cannot run as written: as in the model, the first procedure runs on in
// sequence (`b` npos), and the statement after the PERFORM goes on in the
// state before it. A THRU before the first (with `back`) runs on in
// sequence from `a` and returns at the end of the THRU procedure when
// control gets there (`back` set to it, `b` its end); without `back` it
// runs on in sequence too.
bool Run::range_of(const std::optional<std::string>& first, const std::optional<std::string>& thru, std::uint32_t from,
                   std::uint32_t& a, std::uint32_t& b, std::uint32_t* back) const {
    const pf::PerformRange range = model_.perform_range(first, thru, from);
    if (range.first == pf::ControlProcedure::kNone) return false;
    a = range.first;
    b = range.last == pf::ControlProcedure::kNone ? npos : range.last;
    if (back && range.fault == pf::PerformRange::Fault::backwards) {
        *back = position_of(thru, from);
        b = model_.range_end(*back);
    }
    return true;
}

void Run::compile() {
    const auto& procedures = model_.procedures;
    const std::uint32_t n = static_cast<std::uint32_t>(procedures.size());
    // Every procedure's statements, in text order.
    std::vector<std::vector<const models::ASTNode*>> bodies(n);
    for (std::uint32_t p = 0; p < n; ++p)
        for (const models::CobolParagraph* para : procedures[p].bodies)
            bodies[p].insert(bodies[p].end(), para->statements().begin(), para->statements().end());

    // Where a path runs off the end of the division: the last statement of
    // the last procedure (the procedure's own line when it has none).
    std::optional<std::int64_t> end_line;
    if (n > 0) {
        if (procedures[n - 1].node && procedures[n - 1].node->location)
            end_line = procedures[n - 1].node->location->line;
        for (const models::ASTNode* stmt : bodies[n - 1])
            if (stmt->location) end_line = stmt->location->line;
    }
    // The procedures holding a GO TO, and the ALTERs of the procedures
    // the model reaches: an altered GO TO, with or without a target, may go
    // to every procedure an ALTER names for it.
    std::vector<char> reached(n, 0);
    for (const auto& state : model_.states) reached[state.first] = 1;
    holds_go_.assign(n, 0);
    altered_to_.assign(n, {});
    std::vector<std::pair<std::uint32_t, std::uint32_t>> alters;
    for (std::uint32_t p = 0; p < n; ++p) {
        for (const models::ASTNode* stmt : bodies[p]) {
            tree_walk::preorder(*stmt, [&](const models::ASTNode& node) {
                if (kind_of(node) == Kind::Go) holds_go_[p] = 1;
                if (!reached[p]) return;
                const auto* alter = dynamic_cast<const st::AlterStatement*>(&node);
                if (!alter) return;
                for (const st::Alteration& a : alter->alterations)
                    alters.emplace_back(position_of(a.from_paragraph, p), position_of(a.to_paragraph, p));
            });
        }
    }
    for (const auto& [from, to] : alters) {
        if (from == npos || to == npos || !holds_go_[from]) continue;
        auto& targets = altered_to_[from];
        if (std::find(targets.begin(), targets.end(), to) == targets.end()) targets.push_back(to);
    }
    // The walk follows which target an ALTER set last, for up to
    // kAlterSlots altered procedures of up to 7 ALTER targets each; any
    // other altered GO TO may take every target at any time.
    alter_slot_.assign(n, npos);
    for (std::uint32_t p = 0; p < n; ++p)
        if (!altered_to_[p].empty() && altered_to_[p].size() <= 7 && alter_slots_ < kAlterSlots)
            alter_slot_[p] = alter_slots_++;
    std::vector<std::pair<std::uint32_t, std::vector<const models::ASTNode*>>> work;
    std::vector<std::uint32_t> work_proc;
    blocks_.reserve(n * 2 + 1);
    body_.resize(n);
    for (std::uint32_t i = n; i-- > 0;) {
        body_[i] = new_block(std::move(bodies[i]), work);
        work_proc.push_back(i);
    }
    while (!work.empty()) {
        // Plain variables, not a structured binding: the lambdas below
        // capture them.
        const std::uint32_t id = work.back().first;
        const auto list = std::move(work.back().second);
        work.pop_back();
        const std::uint32_t proc = work_proc.back();
        work_proc.pop_back();
        auto child = [&](std::vector<const models::ASTNode*> nodes) {
            const std::uint32_t b = new_block(std::move(nodes), work);
            work_proc.push_back(proc);
            return b;
        };
        auto push_op = [&](Op op, const std::vector<std::uint32_t>& refs) {
            op.proc = proc;
            op.refs_begin = static_cast<std::uint32_t>(refs_.size());
            op.refs_count = static_cast<std::uint32_t>(refs.size());
            refs_.insert(refs_.end(), refs.begin(), refs.end());
            blocks_[id].ops.push_back(static_cast<std::uint32_t>(ops_.size()));
            ops_.push_back(op);
        };
        for (const models::ASTNode* node : list) {
            const Kind kind = kind_of(*node);
            if (kind == Kind::NotAStatement) continue;
            ++blocks_[id].statements;
            ++statement_count_;
            if (kind == Kind::Cics) {
                Op command;
                command.kind = OpKind::Cics;
                push_op(command, {});
                // EXEC CICS RETURN, XCTL and ABEND end the path.
                if (!pf::ends_control(node)) continue;
                const auto& cics = static_cast<const parsers::statements::ExecCicsStatement&>(*node);
                Op op;
                op.kind = OpKind::End;
                op.record = new_end("EXEC CICS " + cics.cics_command, proc, line_of(*node));
                push_op(op, {});
                continue;
            }
            const auto* stmt = static_cast<const st::CobolStatement*>(node);
            auto phrase_arms = [&] {
                std::vector<std::uint32_t> arms;
                // The phrase bodies are children of the statement.
                if (stmt->children().empty()) return arms;
                for (st::Clause c : kPhrases) {
                    if (!stmt->has_clause(c)) continue;
                    models::NodeList body = stmt->clause(c);
                    if (!body.empty()) arms.push_back(child(as_nodes(body)));
                }
                return arms;
            };
            if (is_io_kind(kind)) {
                std::vector<std::uint32_t> arms = phrase_arms();
                add_io_op(blocks_[id], *stmt, kind, proc, std::move(arms));
                continue;
            }
            // The flow model's terminator test, for the verbs that end a
            // path (its GO TO is walked below).
            if ((kind == Kind::Stop || kind == Kind::Goback || kind == Kind::Exit) && pf::ends_control(stmt)) {
                const char* what = kind == Kind::Stop ? "STOP RUN" : kind == Kind::Goback ? "GOBACK" : "EXIT PROGRAM";
                Op op;
                op.kind = OpKind::End;
                op.record = new_end(what, proc, line_of(*stmt));
                push_op(op, {});
                continue;
            }
            if (kind == Kind::Sort || kind == Kind::Merge || kind == Kind::Return || kind == Kind::Release)
                note_use(*stmt, kind);
            switch (kind) {
                case Kind::If: {
                    const auto& s = static_cast<const st::IfStatement&>(*stmt);
                    Op op;
                    op.kind = OpKind::Branch;
                    if (!dispatch_tests_.empty()) {
                        const auto it = dispatch_tests_.find(tested_condition(s, op.test_negated));
                        if (it != dispatch_tests_.end()) op.test_condition = it->second;
                    }
                    push_op(op, {child(as_nodes(s.clause(st::Clause::then_statements))),
                                 child(as_nodes(s.clause(st::Clause::else_statements)))});
                    break;
                }
                case Kind::Evaluate: {
                    const auto& s = static_cast<const st::EvaluateStatement&>(*stmt);
                    std::vector<std::uint32_t> arms;
                    auto body_of = [&](const st::WhenClause& w) {
                        std::vector<const models::ASTNode*> nodes;
                        for (const models::ASTNode* b : w.body()) nodes.push_back(b);
                        return child(std::move(nodes));
                    };
                    for (const st::WhenClause* w : s.when_clauses())
                        if (w && !w->shares_next_body()) arms.push_back(body_of(*w));
                    const st::WhenClause* other = s.default_when();
                    if (other) arms.push_back(body_of(*other));
                    Op op;
                    op.kind = OpKind::Branch;
                    op.skip = other == nullptr;
                    push_op(op, arms);
                    break;
                }
                case Kind::Search: {
                    const auto& s = static_cast<const st::SearchStatement&>(*stmt);
                    std::vector<std::uint32_t> arms;
                    for (const st::SearchWhen& w : s.when_clauses()) arms.push_back(child(as_nodes(w.statements)));
                    if (auto at_end = s.at_end_clause(); at_end && !at_end->empty())
                        arms.push_back(child(as_nodes(*at_end)));
                    Op op;
                    op.kind = OpKind::Branch;
                    op.skip = true;
                    push_op(op, arms);
                    break;
                }
                case Kind::Perform: {
                    const auto& s = static_cast<const st::PerformStatement&>(*stmt);
                    Op op;
                    op.loop = s.perform_type != "SIMPLE";
                    if (non_empty(s.target_paragraph)) {
                        if (!range_of(pf::qualified_name(s.target_paragraph, s.target_section),
                                      pf::qualified_name(s.thru_paragraph, s.thru_section), proc, op.a, op.b,
                                      &op.c))
                            break;
                        op.kind = OpKind::PerformRange;
                        push_op(op, {});
                    } else {
                        op.kind = OpKind::PerformInline;
                        push_op(op, {child(as_nodes(s.clause(st::Clause::inline_statements)))});
                    }
                    break;
                }
                case Kind::Go: {
                    const auto& s = static_cast<const st::GoStatement&>(*stmt);
                    std::vector<std::uint32_t> targets;
                    for (std::size_t k = 0; k < s.target_paragraphs.size(); ++k) {
                        const std::optional<std::string> section =
                            k < s.target_sections.size() && !s.target_sections[k].empty()
                                ? std::optional<std::string>(s.target_sections[k])
                                : std::nullopt;
                        if (const std::uint32_t p = position_of(pf::qualified_name(s.target_paragraphs[k], section), proc);
                            p != npos)
                            targets.push_back(p);
                    }
                    // An altered GO TO goes where an ALTER sends it (`GO
                    // TO.` nowhere else), and never on.
                    Op op;
                    op.kind = OpKind::Go;
                    op.skip = non_empty(s.depending_on_variable);
                    if (alter_slot_[proc] != npos) {
                        op.a = alter_slot_[proc];
                        op.b = static_cast<std::uint32_t>(targets.size());
                        targets.insert(targets.end(), altered_to_[proc].begin(), altered_to_[proc].end());
                    } else {
                        for (const std::uint32_t to : altered_to_[proc])
                            if (std::find(targets.begin(), targets.end(), to) == targets.end()) targets.push_back(to);
                    }
                    push_op(op, targets);
                    break;
                }
                case Kind::Alter: {
                    // The ALTER of a procedure that holds no GO TO reaches
                    // its new target in sequence, as the model has it.
                    // The ALTER of a followed GO TO sets the target it goes to.
                    std::vector<std::uint32_t> targets, sets;
                    for (const st::Alteration& a : static_cast<const st::AlterStatement&>(*stmt).alterations) {
                        const std::uint32_t from = position_of(a.from_paragraph, proc);
                        const std::uint32_t to = position_of(a.to_paragraph, proc);
                        if (to == npos) continue;
                        if (from == npos || !holds_go_[from]) {
                            targets.push_back(to);
                            continue;
                        }
                        if (alter_slot_[from] == npos) continue;
                        const auto& named = altered_to_[from];
                        const auto at = std::find(named.begin(), named.end(), to);
                        if (at == named.end()) continue;
                        sets.push_back(alter_slot_[from] * 8 + 1 + static_cast<std::uint32_t>(at - named.begin()));
                    }
                    if (!sets.empty()) {
                        Op op;
                        op.kind = OpKind::Alter;
                        push_op(op, sets);
                    }
                    if (targets.empty()) break;
                    Op op;
                    op.kind = OpKind::Go;
                    op.skip = true;
                    op.in_sequence = true;
                    push_op(op, targets);
                    break;
                }
                case Kind::Sort:
                case Kind::Merge: {
                    std::optional<std::string> in, in_thru, out, out_thru;
                    if (kind == Kind::Sort) {
                        const auto& s = static_cast<const st::SortStatement&>(*stmt);
                        in = s.input_procedure, in_thru = s.input_procedure_thru;
                        out = s.output_procedure, out_thru = s.output_procedure_thru;
                    } else {
                        const auto& s = static_cast<const st::MergeStatement&>(*stmt);
                        out = s.output_procedure, out_thru = s.output_procedure_thru;
                    }
                    Op op;
                    op.kind = OpKind::Sort;
                    range_of(in, in_thru, proc, op.a, op.b);
                    range_of(out, out_thru, proc, op.c, op.d);
                    if (op.a != npos || op.c != npos) push_op(op, {});
                    break;
                }
                case Kind::Exit: {
                    const auto& s = static_cast<const st::ExitStatement&>(*stmt);
                    if (!s.exit_type) break;
                    Op op;
                    if (*s.exit_type == "PARAGRAPH") {
                        op.kind = OpKind::ExitParagraph;
                        push_op(op, {});
                    } else if (*s.exit_type == "SECTION") {
                        const pf::ControlProcedure& here = procedures[proc];
                        const std::uint32_t section = here.is_section ? proc : here.section;
                        if (section == pf::ControlProcedure::kNone) break;
                        op.kind = OpKind::ExitSection;
                        op.a = procedures[section].last;
                        op.skip = op.a + 1 >= n;
                        std::vector<std::uint32_t> next;
                        if (model_.falls_into_next(op.a)) next.push_back(op.a + 1);
                        push_op(op, next);
                    } else if (s.exit_type->rfind("PERFORM", 0) == 0) {
                        op.kind = OpKind::ExitPerform;
                        push_op(op, {});
                    }
                    break;
                }
                default: {
                    std::vector<std::uint32_t> arms = phrase_arms();
                    if (arms.empty()) break;
                    Op op;
                    op.kind = OpKind::Branch;
                    op.skip = true;
                    push_op(op, arms);
                    break;
                }
            }
        }
    }
    if (n > 0) division_end_ = new_end("END", n - 1, end_line);
}

// ---- the walk ------------------------------------------------------------------------

void Run::push(Frame f) { stack_.push_back(std::move(f)); }

void Run::push_list(std::uint32_t block, std::uint32_t state, std::uint32_t proc_frame, std::uint32_t loop_frame) {
    visits_ += blocks_[block].statements;
    if (visits_ > budget_) truncated_ = true;
    Frame f{FrameKind::List};
    f.block = block;
    f.state = state;
    f.proc_frame = proc_frame;
    f.loop_frame = loop_frame;
    push(std::move(f));
}

void Run::finish(std::uint32_t result) {
    stack_.pop_back();
    has_value_ = true;
    from_proc_ = false;
    value_ = result;
}

void Run::proc_done(std::size_t fi) {
    Frame& f = stack_[fi];
    MemoEntry& e = memo_[f.memo];
    e.result = f.returns;
    e.done = true;
    returned_ = std::move(f.returns);
    stack_.pop_back();
    has_value_ = true;
    from_proc_ = true;
    value_ = kNone;
}

void Run::collect_contexts() {
    ranges_ = model_.ranges;
    below_ = model_.context_below;
    pushed_.reserve(model_.steps.size());
    for (const pf::ControlStep& step : model_.steps) {
        switch (step.type) {
            case pf::FlowEdgeType::PERFORM:
            case pf::FlowEdgeType::PERFORM_THRU:
            case pf::FlowEdgeType::SORT_INPUT_PROCEDURE:
            case pf::FlowEdgeType::SORT_INPUT_PROCEDURE_THRU:
            case pf::FlowEdgeType::SORT_OUTPUT_PROCEDURE:
            case pf::FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU:
            case pf::FlowEdgeType::MERGE_OUTPUT_PROCEDURE:
            case pf::FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU: break;
            default: continue;
        }
        const std::uint32_t to = model_.states[step.to].second;
        if (to == 0) continue;
        const auto& range = ranges_[to - 1];
        pushed_.emplace(RangeKey{model_.states[step.from].second, range.first, range.second}, to);
    }
}

std::uint32_t Run::pushed_context(std::uint32_t ctx, std::uint32_t first, std::uint32_t last, std::uint32_t back) {
    if (last == npos) return 0;
    if (const auto it = pushed_.find(RangeKey{ctx, first, last}); it != pushed_.end()) return it->second;
    // A PERFORM the model did not follow from this context (one the walk
    // keeps active after a GO TO out of its ranges; a model followed in
    // sequence alone has none): a range already active is taken back to,
    // any other is pushed, as deep as the model's stacks go.
    // A THRU before the first: the range of the THRU procedure, whose end
    // returns.
    const std::uint32_t start = first > last ? back : first;
    std::uint32_t depth = 0;
    for (std::uint32_t c = ctx; c != 0; c = below_[c - 1], ++depth)
        if (ranges_[c - 1].first == start && ranges_[c - 1].second == last) return c;
    const std::uint32_t below = depth >= kActiveRanges ? 0 : ctx;
    const auto made = own_.emplace(RangeKey{below, start, last}, static_cast<std::uint32_t>(ranges_.size() + 1));
    const std::uint32_t id = made.first->second;
    if (made.second) {
        ranges_.emplace_back(start, last);
        below_.push_back(below);
    }
    pushed_.emplace(RangeKey{ctx, first, last}, id);
    return id;
}

std::uint32_t Run::holding(std::uint32_t ctx, std::uint32_t p) const {
    while (ctx != 0 && (p < ranges_[ctx - 1].first || p > ranges_[ctx - 1].second)) ctx = below_[ctx - 1];
    return ctx;
}

void Run::add_return(Returns& into, std::uint32_t ctx, std::uint32_t state) {
    if (state == kNone || ctx == 0) return;
    if (into.empty()) {
        into.ctx = ctx;
        into.state = state;
        return;
    }
    if (into.ctx == ctx) {
        into.state = states_.join(into.state, state);
        return;
    }
    for (auto& [c, s] : into.more) {
        if (c != ctx) continue;
        s = states_.join(s, state);
        return;
    }
    into.more.emplace_back(ctx, state);
}

void Run::add_returns(Returns& into, const Returns& from) {
    if (from.empty()) return;
    add_return(into, from.ctx, from.state);
    for (const auto& [c, s] : from.more) add_return(into, c, s);
}

std::uint32_t Run::take_return(const Returns& r, std::uint32_t ctx, std::uint32_t proc_frame) {
    if (r.empty()) return kNone;
    std::uint32_t mine = kNone;
    auto one = [&](std::uint32_t c, std::uint32_t s) {
        if (c == ctx) mine = states_.join(mine, s);
        else add_return(stack_[proc_frame].returns, c, s);
    };
    one(r.ctx, r.state);
    for (const auto& [c, s] : r.more) one(c, s);
    return mine;
}

bool Run::call_range(std::uint32_t p, std::uint32_t ctx, std::uint32_t state, Returns& out, bool pass_on) {
    out.clear();
    const MemoKey key{p, ctx, state};
    auto [it, added] = memo_index_.emplace(key, static_cast<std::uint32_t>(memo_.size()));
    if (!added) {
        const MemoEntry& e = memo_[it->second];
        // A range entered again while it is being walked passes the state
        // on; a GO TO or fall-through back into a walk being made adds
        // nothing to it.
        if (e.done) out = e.result;
        else if (pass_on) add_return(out, ctx, state);
        return false;
    }
    memo_.emplace_back();
    entered_[p] = 1;
    Frame f{FrameKind::Proc};
    f.pos = p;
    f.ctx = ctx;
    f.memo = it->second;
    f.state = state;
    f.proc_frame = static_cast<std::uint32_t>(stack_.size());
    push(std::move(f));
    return true;
}

std::uint32_t Run::next_context(std::uint32_t ctx, std::uint32_t p) const {
    const std::uint32_t c = holding(ctx, p);
    return c != 0 ? c : ctx;
}

std::uint32_t Run::after_end(std::uint32_t p, std::uint32_t ctx, std::uint32_t state, std::uint32_t proc_frame) {
    const std::uint32_t c = holding(ctx, p);
    if (c != 0) {
        // Out of the last procedure of the range its PERFORM returns.
        if (p != ranges_[c - 1].second) return c;
        add_return(stack_[proc_frame].returns, c, state);
        return npos;
    }
    if (!model_.falls_into_next(p)) {
        // The end of the division ends the path; the end of a declarative
        // section goes back to the run time.
        if (p + 1 >= model_.procedures.size()) record_end(division_end_, state);
        return npos;
    }
    return next_context(ctx, p + 1);
}

bool Run::fall_off(std::size_t fi, std::uint32_t p, std::uint32_t ctx, std::uint32_t state) {
    const std::uint32_t next = after_end(p, ctx, state, static_cast<std::uint32_t>(fi));
    if (next == npos) return false;
    // Falls through to the next procedure, walked once per entry state.
    Returns out;
    if (call_range(p + 1, next, state, out, false)) return true;
    add_returns(stack_[fi].returns, out);
    return false;
}

void Run::record_end(std::uint32_t end, std::uint32_t state) {
    if (end == npos || state == kNone) return;
    EndRecord& e = ends_[end];
    e.reached = true;
    const std::string& s = states_.get(state);
    for (std::uint32_t i = 0; i < e.seen.size(); ++i) e.seen[i] |= modes_of(s, i);
}

std::uint32_t Run::apply_io(IoRecord& record, std::uint32_t state) {
    record.reached = true;
    std::string s = states_.get(state);
    // The state before the statement, where an error or exception
    // declarative may take over.
    auto take = [&](std::string& into) {
        for (std::size_t i = 0; i < s.size(); ++i) into[i] = static_cast<char>(into[i] | s[i]);
    };
    for (const IoTarget& t : record.targets) {
        if (t.file == npos) continue;
        io_file_reached_[t.file] = 1;
        take(io_by_file_[t.file]);
        if (t.tracked == npos) continue;
        const std::uint8_t modes = record.verb == Verb::Open ? t.open_bit : modes_of(s, t.tracked) & kOpenModes;
        for (std::size_t m = 1; m < 5; ++m) {
            if (!(modes & (1u << m))) continue;
            io_mode_reached_[m] = 1;
            take(io_by_mode_[m]);
        }
    }
    bool changed = false;
    for (IoTarget& t : record.targets) {
        if (t.tracked == npos) continue;
        t.seen |= modes_of(s, t.tracked);
        if ((record.verb != Verb::Open && record.verb != Verb::Close) || t.keeps_open) continue;
        const char after = static_cast<char>(record.verb == Verb::Open ? t.open_bit : kClosed);
        // In every value class the path may be in.
        for (std::size_t at = t.tracked; at < file_width(); at += tracked_count_)
            if (s[at]) s[at] = after;
        changed = true;
    }
    return changed ? states_.intern(s) : state;
}

void Run::step_proc(std::size_t fi) {
    Frame& f = stack_[fi];
    if (!f.started) {
        f.started = true;
        has_value_ = false;
        push_list(body_[f.pos], f.state, static_cast<std::uint32_t>(fi), npos);
        return;
    }
    if (f.index == 1) {
        // Back from the walk of the procedure that follows.
        add_returns(f.returns, returned_);
        proc_done(fi);
        return;
    }
    const std::uint32_t s = states_.join(value_, f.extra);
    f.extra = kNone;
    has_value_ = false;
    if (s != kNone) {
        const std::uint32_t pos = f.pos, ctx = f.ctx;
        if (fall_off(fi, pos, ctx, s)) {
            stack_[fi].index = 1;
            return;
        }
    }
    proc_done(fi);
}

void Run::push_op_frame(FrameKind kind, std::uint32_t op, const Frame& from) {
    Frame f{kind};
    f.op = op;
    f.state = from.state;
    f.proc_frame = from.proc_frame;
    f.loop_frame = from.loop_frame;
    push(std::move(f));
}

void Run::step_list(std::size_t fi) {
    if (has_value_) {
        Frame& f = stack_[fi];
        // Back from a PERFORM: the state its own range returns in.
        if (!from_proc_) f.state = value_;
        else if (f.pending != 0) f.state = take_return(returned_, f.pending, f.proc_frame);
        has_value_ = false;
    }
    const Block& block = blocks_[stack_[fi].block];
    while (stack_[fi].index < block.ops.size()) {
        Frame& f = stack_[fi];
        if (f.state == kNone) break;
        const std::uint32_t op_id = block.ops[f.index++];
        const Op& op = ops_[op_id];
        switch (op.kind) {
            case OpKind::Io: {
                f.state = apply_io(io_[op.record], f.state);
                if (op.refs_count == 0) break;
                push_op_frame(FrameKind::Branch, op_id, f);
                return;
            }
            case OpKind::Branch: {
                push_op_frame(FrameKind::Branch, op_id, f);
                return;
            }
            case OpKind::PerformRange:
            case OpKind::PerformInline: {
                if (op.kind == OpKind::PerformRange && !op.loop) {
                    const std::uint32_t ctx = pushed_context(stack_[f.proc_frame].ctx, op.a, op.b, op.c);
                    f.pending = ctx;
                    Returns out;
                    if (call_range(op.a, ctx, f.state, out, true)) return;
                    Frame& g = stack_[fi];
                    // A range that runs on in sequence: the state passes on.
                    if (ctx != 0) g.state = take_return(out, ctx, g.proc_frame);
                    break;
                }
                push_op_frame(FrameKind::Loop, op_id, f);
                return;
            }
            case OpKind::Sort: {
                push_op_frame(FrameKind::Sort, op_id, f);
                return;
            }
            case OpKind::Go: {
                push_op_frame(FrameKind::Go, op_id, f);
                return;
            }
            case OpKind::End:
                record_end(op.record, f.state);
                f.state = kNone;
                break;
            case OpKind::ExitParagraph: {
                Frame& p = stack_[f.proc_frame];
                p.extra = states_.join(p.extra, f.state);
                stack_[fi].state = kNone;
                break;
            }
            case OpKind::ExitSection: {
                // Control leaves the end of the section's last procedure.
                const std::uint32_t next = after_end(op.a, stack_[f.proc_frame].ctx, f.state, f.proc_frame);
                if (next == npos) {
                    stack_[fi].state = kNone;
                    break;
                }
                push_op_frame(FrameKind::Go, op_id, stack_[fi]);
                stack_.back().ctx = next;
                return;
            }
            case OpKind::Cics: {
                // Where a condition that a HANDLE passes on may be raised.
                const std::string& state = states_.get(f.state);
                cics_reached_ = true;
                for (std::size_t i = 0; i < state.size(); ++i)
                    at_cics_[i] = static_cast<char>(at_cics_[i] | state[i]);
                break;
            }
            case OpKind::Alter: {
                std::string state = states_.get(f.state);
                for (std::uint32_t k = 0; k < op.refs_count; ++k) {
                    const std::uint32_t set = refs_[op.refs_begin + k];
                    state[file_width() + set / 8] = static_cast<char>(1u << (set % 8));
                }
                f.state = states_.intern(state);
                break;
            }
            case OpKind::ExitPerform: {
                if (f.loop_frame == npos) break;
                Frame& l = stack_[f.loop_frame];
                l.acc = states_.join(l.acc, f.state);
                stack_[fi].state = kNone;
                break;
            }
        }
    }
    finish(stack_[fi].state);
}

void Run::step_branch(std::size_t fi) {
    Frame& f = stack_[fi];
    const Op& op = ops_[f.op];
    if (!f.started) {
        f.started = true;
        f.acc = op.skip ? f.state : kNone;
    } else if (has_value_) {
        f.acc = states_.join(f.acc, value_);
    }
    has_value_ = false;
    if (f.index < op.refs_count) {
        const bool then_arm = f.index == 0;
        const std::uint32_t arm = refs_[op.refs_begin + f.index++];
        const std::uint32_t state = on_arm(f.state, op, then_arm);
        // An arm the dispatch item's known value rules out adds nothing.
        if (state == kNone) return;
        Frame& g = stack_[fi];
        push_list(arm, state, g.proc_frame, g.loop_frame);
        return;
    }
    finish(f.acc);
}

void Run::step_loop(std::size_t fi) {
    const Op& op = ops_[stack_[fi].op];
    if (stack_[fi].started) {
        Frame& f = stack_[fi];
        std::uint32_t r = kNone;
        if (has_value_) {
            if (!from_proc_) r = value_;
            else r = f.pending != 0 ? take_return(returned_, f.pending, f.proc_frame) : f.state;
        }
        r = states_.join(r, f.acc);
        has_value_ = false;
        f.acc = kNone;
        if (!op.loop) {
            finish(r);
            return;
        }
        const std::uint32_t total = states_.join(f.state, r);
        if (total == f.state) {
            finish(total);
            return;
        }
        f.state = total;
    }
    stack_[fi].started = true;
    has_value_ = false;
    for (;;) {
        Frame& f = stack_[fi];
        if (op.kind == OpKind::PerformInline) {
            push_list(refs_[op.refs_begin], f.state, f.proc_frame, static_cast<std::uint32_t>(fi));
            return;
        }
        const std::uint32_t ctx = pushed_context(stack_[f.proc_frame].ctx, op.a, op.b, op.c);
        f.pending = ctx;
        Returns out;
        if (call_range(op.a, ctx, f.state, out, true)) return;
        Frame& g = stack_[fi];
        const std::uint32_t back = ctx != 0 ? take_return(out, ctx, g.proc_frame) : g.state;
        const std::uint32_t total = states_.join(g.state, back);
        if (total == g.state) {
            finish(total);
            return;
        }
        g.state = total;
    }
}

void Run::step_sort(std::size_t fi) {
    Frame& f = stack_[fi];
    if (has_value_) {
        if (!from_proc_) f.state = value_;
        else if (f.pending != 0) f.state = take_return(returned_, f.pending, f.proc_frame);
        has_value_ = false;
    }
    const Op& op = ops_[f.op];
    while (stack_[fi].index < 2 && stack_[fi].state != kNone) {
        Frame& g = stack_[fi];
        const std::uint32_t first = g.index == 0 ? op.a : op.c;
        const std::uint32_t last = g.index == 0 ? op.b : op.d;
        ++g.index;
        if (first == npos) continue;
        const std::uint32_t ctx = pushed_context(stack_[g.proc_frame].ctx, first, last);
        g.pending = ctx;
        Returns out;
        if (call_range(first, ctx, g.state, out, true)) return;
        Frame& h = stack_[fi];
        if (ctx != 0) h.state = take_return(out, ctx, h.proc_frame);
    }
    finish(stack_[fi].state);
}

void Run::step_go(std::size_t fi) {
    if (has_value_) {
        // What the target's walk returned is what this procedure returns.
        add_returns(stack_[stack_[fi].proc_frame].returns, returned_);
        has_value_ = false;
    }
    const Op& op = ops_[stack_[fi].op];
    // EXIT SECTION goes on after the section's last procedure, in the
    // context the frame was given.
    const bool exit_section = op.kind == OpKind::ExitSection;
    const std::uint32_t count = exit_section ? 1 : op.refs_count;
    // An altered GO TO goes to the targets the ALTERs before it set.
    const std::uint32_t targets =
        op.kind == OpKind::Go && op.a != npos
            ? static_cast<std::uint8_t>(states_.get(stack_[fi].state)[file_width() + op.a])
            : 0xff;
    while (stack_[fi].index < count) {
        Frame& f = stack_[fi];
        const std::uint32_t k = f.index++;
        const std::uint32_t target = exit_section ? op.a + 1 : refs_[op.refs_begin + k];
        if (targets != 0xff && !(targets & (k < op.b ? 1u : 1u << (1 + k - op.b)))) continue;
        // The nearest active range that holds the target goes on.
        const std::uint32_t ctx =
            exit_section ? f.ctx : op.in_sequence ? 0 : next_context(stack_[f.proc_frame].ctx, target);
        const std::uint32_t proc_frame = f.proc_frame;
        Returns out;
        if (call_range(target, ctx, f.state, out, false)) return;
        add_returns(stack_[proc_frame].returns, out);
    }
    finish(op.kind == OpKind::Go && op.skip ? stack_[fi].state : kNone);
}

void Run::run_from(std::uint32_t p, std::uint32_t state) {
    Returns out;
    if (truncated_ || !call_range(p, 0, state, out, false)) return;
    has_value_ = false;
    while (!stack_.empty() && !truncated_) {
        const std::size_t fi = stack_.size() - 1;
        switch (stack_[fi].kind) {
            case FrameKind::Proc: step_proc(fi); break;
            case FrameKind::List: step_list(fi); break;
            case FrameKind::Branch: step_branch(fi); break;
            case FrameKind::Loop: step_loop(fi); break;
            case FrameKind::Sort: step_sort(fi); break;
            case FrameKind::Go: step_go(fi); break;
        }
    }
    stack_.clear();
}

std::optional<std::string> Run::declarative_entry(std::uint32_t p) const {
    // The USE at the head of the section says what passes control to it.
    const st::UseStatement* use = nullptr;
    for (const models::CobolParagraph* para : model_.procedures[p].bodies) {
        for (const models::ASTNode* stmt : para->statements())
            if ((use = dynamic_cast<const st::UseStatement*>(stmt))) break;
        if (use) break;
    }
    // An error or exception procedure runs during an I/O statement on its
    // files, or on a file open (or being opened) in its mode; any other
    // (debugging, say), or one whose USE names something else, at any point
    // of the run.
    const bool on_io = use && use->use_type && (*use->use_type == "ERROR" || *use->use_type == "EXCEPTION") &&
                       !use->file_names.empty();
    if (!on_io) return states_.any();
    std::string state(state_width(), 0);
    bool reached = false;
    for (const std::string& written : use->file_names) {
        const std::string name = platform::upper(written);
        const std::string* from = nullptr;
        if (const std::uint32_t f = file_of(name); f != npos) {
            if (io_file_reached_[f]) from = &io_by_file_[f];
        } else if (const std::uint8_t bit = mode_bit(name)) {
            std::size_t m = 0;
            while (!(bit & (1u << m))) ++m;
            if (io_mode_reached_[m]) from = &io_by_mode_[m];
        } else {
            return states_.any();
        }
        if (!from) continue;
        reached = true;
        for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<char>(state[i] | (*from)[i]);
    }
    if (!reached) return std::nullopt;
    return state;
}

void Run::walk() {
    const std::int64_t per_statement = 100 * statement_count_;
    budget_ = budget_override_ > 0 ? budget_override_ : std::max<std::int64_t>(100000, per_statement);
    entered_.assign(model_.procedures.size(), 0);
    io_by_file_.assign(files_.size(), std::string(state_width(), 0));
    io_file_reached_.assign(files_.size(), 0);
    io_by_mode_.fill(std::string(state_width(), 0));
    at_cics_.assign(state_width(), 0);
    const auto& kinds = model_.entry_kinds;
    const std::uint32_t n = static_cast<std::uint32_t>(kinds.size());
    // The program is entered with every file closed, at its first
    // procedure or an ENTRY: the state at a procedure's entry is the union
    // of the paths that reach it, never the state a run ended in. A called
    // subprogram is entered again in the states its returns left.
    // The run time passes control to a declarative section or a HANDLE
    // label from inside the run: these are entered in the union of the
    // states at the places they can be called from (a HANDLE CONDITION or
    // AID label: the EXEC CICS commands; a HANDLE ABEND label: any point).
    // Every entry takes in its states until nothing new comes.
    // Every file closed; every dispatch item's value the caller's.
    std::string initial(state_width(), static_cast<char>(kClosed));
    // Every altered GO TO goes where it is written until an ALTER runs.
    std::fill(initial.begin() + static_cast<std::ptrdiff_t>(file_width()), initial.end(), '\x01');
    bool reentering = false;
    std::vector<std::optional<std::string>> entered(n);
    constexpr std::uint8_t kFromInside = pf::kEntryDeclarative | pf::kEntryHandle | pf::kEntryAbend;
    auto entry_state = [&](std::uint32_t p) -> std::optional<std::string> {
        if (kinds[p] & pf::kEntryAbend) return states_.any();
        std::optional<std::string> state;
        if (kinds[p] & pf::kEntryDeclarative) state = declarative_entry(p);
        if ((kinds[p] & pf::kEntryHandle) && cics_reached_) {
            if (!state) state = at_cics_;
            else
                for (std::size_t i = 0; i < state->size(); ++i)
                    (*state)[i] = static_cast<char>((*state)[i] | at_cics_[i]);
        }
        return state;
    };
    for (;;) {
        bool grew = false;
        const std::uint32_t start = states_.intern(initial);
        for (std::uint32_t p = 0; p < n; ++p)
            if (kinds[p] & (pf::kEntryFirst | pf::kEntryStatement)) run_from(p, start);
        for (std::uint32_t p = 0; p < n && !truncated_; ++p) {
            if (!(kinds[p] & kFromInside)) continue;
            const std::optional<std::string> state = entry_state(p);
            if (!state || state == entered[p]) continue;
            entered[p] = state;
            grew = true;
            run_from(p, states_.intern(*state));
        }
        if (truncated_) return;
        if (reentering && take_returns(initial)) grew = true;
        // The runtime entries' states may have grown in their own walks.
        for (std::uint32_t p = 0; p < n && !grew; ++p)
            if ((kinds[p] & kFromInside) && entry_state(p) != entered[p]) grew = true;
        if (grew) continue;
        if (reentering || !called_again()) return;
        // One run is walked: what the later calls add is told apart.
        note_one_run();
        reentering = true;
        if (!take_returns(initial)) return;
    }
}

bool Run::take_returns(std::string& initial) const {
    bool grew = false;
    for (const EndRecord& e : ends_) {
        if (!e.reached || (e.operation != "GOBACK" && e.operation != "EXIT PROGRAM")) continue;
        // A later call may come with any value of the dispatch item.
        for (std::size_t at = 0; at < file_width(); ++at) {
            const char joined = static_cast<char>(initial[at] | e.seen[at % tracked_count_]);
            if (joined != initial[at]) grew = true;
            initial[at] = joined;
        }
        // and with the GO TOs as any ALTER of the calls before left them.
        for (std::size_t at = file_width(); at < initial.size(); ++at) {
            if (initial[at] != '\xff') grew = true;
            initial[at] = '\xff';
        }
    }
    return grew;
}

void Run::note_one_run() {
    one_run_noted_ = true;
    for (IoRecord& r : io_) {
        r.reached_once = r.reached;
        for (IoTarget& t : r.targets) t.seen_once = t.seen;
    }
    for (EndRecord& e : ends_) {
        e.reached_once = e.reached;
        e.seen_once = e.seen;
    }
}

namespace {

constexpr std::string_view kDliInterfaces[] = {"CBLTDLI", "AIBTDLI", "CEETDLI", "PLITDLI"};

// The level-01 item of the LINKAGE SECTION named `upper_name`.
const models::CobolDataItem* linkage_record(const models::CobolProgram& program, const std::string& upper_name) {
    const models::CobolDivision* data = program.data_division();
    if (!data) return nullptr;
    for (const auto& [key, section] : data->section_map()) {
        if (platform::upper(key) != "LINKAGE") continue;
        for (const models::CobolDataItem* item : section->data_items())
            if (platform::upper(item->name) == upper_name) return item;
    }
    return nullptr;
}

// The parameter the system passes a batch main program from the JCL PARM:
// a record whose first item is a binary halfword (the length of the text
// that follows it).
bool is_parm_record(const models::CobolDataItem* record) {
    if (!record) return false;
    const std::vector<models::CobolDataItem*> items = record->subordinate_items();
    if (items.empty()) return false;
    const models::CobolDataItem& length = *items.front();
    if (length.has_subordinate_items() || !length.picture_clause) return false;
    const std::string usage = platform::upper(length.usage_in_force());
    const bool binary = usage == "BINARY" || usage == "COMP" || usage == "COMP-4" || usage == "COMP-5" ||
                        usage == "COMPUTATIONAL" || usage == "COMPUTATIONAL-4" || usage == "COMPUTATIONAL-5";
    const models::PictureClause& picture = *length.picture_clause;
    return binary && picture.total_digits && *picture.total_digits <= 4 && picture.decimal_digits.value_or(0) == 0;
}

}  // namespace

// A caller that gets control back may call the program again. The program
// must take parameters (USING on its PROCEDURE DIVISION or on an ENTRY): a
// LINKAGE SECTION alone only maps storage by address (a CICS COMMAREA, SET
// ADDRESS OF), which no caller's second CALL implies. It must not be a main
// program that the system starts once per run with parameters of its own:
// one entered at ENTRY 'DLITCBL', or whose first parameter is the PCB of
// one of its DL/I calls (an IMS main program), or whose one parameter is
// the JCL PARM record. And a path must return (GOBACK or EXIT PROGRAM).
bool Run::called_again() const {
    const models::CobolDivision* procedure = program_.procedure_division();
    if (!procedure) return false;
    bool returns = false;
    for (const EndRecord& e : ends_)
        if (e.reached && (e.operation == "GOBACK" || e.operation == "EXIT PROGRAM")) returns = true;
    if (!returns) return false;
    std::vector<std::string> parameters;
    for (const models::UsingParameter& u : procedure->using_parameters) parameters.push_back(platform::upper(u.name));
    bool entry_parameters = false;
    bool ims_entry = false;
    bool dli_block = false;
    std::unordered_set<std::string> pcbs;  // the arguments after a DL/I call's function code
    tree_walk::preorder(static_cast<const models::ASTNode&>(*procedure), [&](const models::ASTNode& node) {
        if (node.node_type == "EXEC_IMS") dli_block = true;
        if (const auto* entry = dynamic_cast<const st::EntryStatement*>(&node)) {
            if (entry->entry_name && platform::upper(*entry->entry_name) == "DLITCBL") ims_entry = true;
            if (!entry->using_parameters.empty()) entry_parameters = true;
        } else if (const auto* call = dynamic_cast<const st::CallStatement*>(&node)) {
            if (!call->called_program || call->using_parameters.size() < 2) return;
            const std::string target = platform::upper(platform::strip_literal_quotes(*call->called_program));
            if (std::find(std::begin(kDliInterfaces), std::end(kDliInterfaces), target) == std::end(kDliInterfaces))
                return;
            // After the function code, or after a count and the function code.
            for (std::size_t i = 1; i < 3 && i < call->using_parameters.size(); ++i)
                pcbs.insert(platform::upper(call->using_parameters[i].name));
        }
    });
    if (ims_entry) return false;
    if (parameters.empty()) return entry_parameters;
    if (pcbs.count(parameters.front()) || dli_block) return false;
    if (parameters.size() == 1 && !entry_parameters && is_parm_record(linkage_record(program_, parameters.front())))
        return false;
    return true;
}

// ---- the report --------------------------------------------------------------------------

IOSequenceReport Run::analyze() {
    collect_files();
    collect_records();
    collect_global_files();
    track_files();
    if (program_.procedure_division()) {
        model_ = pf::build_control_flow_model(program_);
        collect_dispatch_items();
        collect_contexts();
        compile();
        walk();
    }
    return build_report();
}

IOSequenceReport Run::build_report() {
    IOSequenceReport report;
    report.truncated = truncated_;
    report.io_statement_count = io_statement_count_;
    std::int64_t reached = 0;
    for (const DeclaredFile& f : files_) {
        if (f.inherited) continue;
        IOSequenceFile out;
        out.name = f.name;
        out.organization = f.organization;
        for (const ModeName& m : kModes)
            if (m.bit != kClosed && (f.open_modes & m.bit)) out.open_modes.emplace_back(m.name);
        std::copy(std::begin(f.operations), std::end(f.operations), std::begin(out.operations));
        report.files.push_back(std::move(out));
        if (!f.used) {
            IOSequenceFinding u;
            u.rule = kRuleNames[static_cast<std::size_t>(Rule::UnusedFile)];
            u.severity = "info";
            u.file = f.name;
            u.operation = "SELECT";
            u.line = f.line;
            u.message = "File " + f.name + " is declared but no I/O statement names it.";
            report.findings.push_back(std::move(u));
        }
    }
    auto procedure = [&](std::uint32_t proc) -> std::optional<std::string> {
        if (proc >= model_.procedures.size()) return std::nullopt;
        return model_.procedures[proc].name;
    };
    // A finding only a later call can produce: the call finds the files as
    // the last call left them.
    auto mark_reentry = [](IOSequenceFinding& f) {
        f.on_reentry = true;
        f.severity = "info";
        f.message += " Only a later call can do this, with the files as the call before left them.";
    };
    for (const IoRecord& r : io_) {
        if (!r.reached) continue;
        ++reached;
        const char* verb = kVerbNames[static_cast<std::size_t>(r.verb)];
        for (const IoTarget& t : r.targets) {
            IOSequenceFinding f;
            f.file = t.name;
            f.operation = verb;
            f.paragraph = procedure(r.proc);
            f.line = line_of(*r.stmt);
            if (t.file == npos) {
                f.rule = kRuleNames[static_cast<std::size_t>(Rule::UndeclaredFile)];
                f.severity = "error";
                f.message = t.record ? std::string(verb) + " names record " + t.name + ", which belongs to no FD."
                                     : std::string(verb) + " names file " + t.name + ", which no SELECT declares.";
                if (one_run_noted_ && !r.reached_once) mark_reentry(f);
                report.findings.push_back(std::move(f));
                continue;
            }
            if (t.tracked == npos) continue;
            std::uint8_t allowed = 0;
            Rule rule = Rule::ReadNotOpenInput;
            std::string need;
            switch (r.verb) {
                case Verb::Read:
                case Verb::Start:
                    allowed = kInput | kIo;
                    need = "it must be open INPUT or I-O";
                    break;
                case Verb::Write: {
                    rule = Rule::WriteNotOpenOutput;
                    const std::string& org = files_[t.file].organization;
                    if (org == "INDEXED" || org == "RELATIVE") {
                        allowed = kOutput | kExtend | kIo;
                        need = "it must be open OUTPUT, EXTEND or I-O";
                    } else {
                        allowed = kOutput | kExtend;
                        need = "it must be open OUTPUT or EXTEND";
                    }
                    break;
                }
                case Verb::Rewrite:
                    rule = Rule::RewriteNotOpenIo;
                    allowed = kIo;
                    need = "it must be open I-O";
                    break;
                case Verb::Delete:
                    rule = Rule::DeleteNotOpenIo;
                    allowed = kIo;
                    need = "it must be open I-O";
                    break;
                case Verb::Open:
                    rule = Rule::OpenWhileOpen;
                    allowed = kClosed;
                    need = "it must be closed first";
                    break;
                case Verb::Close:
                    rule = Rule::CloseWhileClosed;
                    allowed = kOpenModes;
                    need = "it must be open";
                    break;
            }
            const std::uint8_t bad = t.seen & static_cast<std::uint8_t>(~allowed);
            if (!bad) continue;
            const bool every = (t.seen & allowed) == 0;
            f.rule = kRuleNames[static_cast<std::size_t>(rule)];
            f.severity = every ? "error" : "warning";
            f.states = mode_names(t.seen);
            f.message = std::string(verb) + " of " + t.name + " while the file " + (every ? "is " : "may be ") +
                        describe_modes(bad) + "; " + need + ".";
            if (one_run_noted_ && !(t.seen_once & static_cast<std::uint8_t>(~allowed))) mark_reentry(f);
            report.findings.push_back(std::move(f));
        }
    }
    for (const EndRecord& e : ends_) {
        if (!e.reached) continue;
        for (const DeclaredFile& file : files_) {
            if (file.tracked == npos) continue;
            const std::uint8_t seen = e.seen[file.tracked];
            if (!(seen & kOpenModes)) continue;
            IOSequenceFinding f;
            f.rule = kRuleNames[static_cast<std::size_t>(Rule::LeftOpen)];
            f.severity = "warning";
            f.file = file.name;
            f.operation = e.operation;
            f.paragraph = procedure(e.proc);
            f.line = e.line;
            f.states = mode_names(seen);
            const std::string where =
                e.operation == "END" ? std::string("the end of the PROCEDURE DIVISION") : e.operation;
            f.message = file.name + " may still be " + describe_modes(seen & kOpenModes) + " when the path ends at " +
                        where + ".";
            if (one_run_noted_ && !(e.seen_once.empty() ? 0 : e.seen_once[file.tracked] & kOpenModes)) mark_reentry(f);
            report.findings.push_back(std::move(f));
        }
    }
    report.unreached_io_statements = io_statement_count_ - reached;
    for (std::uint32_t p = 0; p < entered_.size(); ++p)
        if (entered_[p]) report.entered_procedures.push_back(model_.procedures[p].name);
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const IOSequenceFinding& a, const IOSequenceFinding& b) {
                         const std::int64_t la = a.line.value_or(0), lb = b.line.value_or(0);
                         if (la != lb) return la < lb;
                         const std::size_t ra = rule_order(a.rule), rb = rule_order(b.rule);
                         if (ra != rb) return ra < rb;
                         return a.file < b.file;
                     });
    return report;
}

}  // namespace

// ---- documents ---------------------------------------------------------------------------

Json IOSequenceFile::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["organization"] = organization;
    d["open_modes"] = open_modes;
    Json ops = Json::object();
    for (std::size_t i = 0; i < 7; ++i) ops[kVerbNames[i]] = operations[i];
    d["operations"] = std::move(ops);
    return d;
}

Json IOSequenceFinding::to_dict() const {
    Json d = Json::object();
    d["rule"] = rule;
    d["severity"] = severity;
    d["file"] = file;
    d["operation"] = operation;
    d["paragraph"] = paragraph ? Json(*paragraph) : Json(nullptr);
    d["line"] = line ? Json(*line) : Json(nullptr);
    d["states"] = states;
    d["message"] = message;
    if (on_reentry) d["on_reentry"] = true;
    return d;
}

std::int64_t IOSequenceReport::count(const char* severity) const {
    return std::count_if(findings.begin(), findings.end(),
                         [&](const IOSequenceFinding& f) { return f.severity == severity; });
}

Json IOSequenceReport::to_dict() const {
    Json d = Json::object();
    Json list = Json::array();
    for (const IOSequenceFile& f : files) list.push_back(f.to_dict());
    d["files"] = std::move(list);
    Json found = Json::array();
    for (const IOSequenceFinding& f : findings) found.push_back(f.to_dict());
    d["findings"] = std::move(found);
    d["truncated"] = truncated;
    Json summary = Json::object();
    summary["file_count"] = static_cast<std::int64_t>(files.size());
    summary["io_statement_count"] = io_statement_count;
    summary["unreached_io_statements"] = unreached_io_statements;
    summary["error_count"] = count("error");
    summary["warning_count"] = count("warning");
    summary["info_count"] = count("info");
    d["summary"] = std::move(summary);
    return d;
}

IOSequenceReport IOSequenceAnalyzer::analyze(const models::CobolProgram& program) {
    return Run(program, visit_budget_).analyze();
}

}  // namespace trellan::analysis
