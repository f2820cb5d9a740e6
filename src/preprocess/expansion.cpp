#include "preprocess/expansion.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/text.h"
#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copybook_checks.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/fixed_format.h"
#include "preprocess/line_map.h"
#include "preprocess/replacing.h"
#include "preprocess/source_helpers.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

// The lines of a text as platform::split_lines counts them: byte offset of
// each line's first character and of its end (its line break or the end).
struct LineTable {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;

    explicit LineTable(std::string_view s) {
        const char* base = s.data();
        scan::for_each_line(s, [&](std::string_view content, std::string_view terminator) {
            const std::size_t start = static_cast<std::size_t>(content.data() - base);
            if (terminator.empty() && content.empty()) return;  // no empty last line
            starts.push_back(start);
            ends.push_back(start + content.size());
        });
    }
    std::size_t size() const { return starts.size(); }
    // The line that holds byte `offset`.
    std::size_t line_of(std::size_t offset) const {
        auto it = std::upper_bound(starts.begin(), starts.end(), offset);
        return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin()) - 1;
    }
};

bool is_blank(std::string_view s) { return platform::strip(s).empty(); }

// True when every line break of the text is a line feed.
bool only_line_feeds(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!scan::may_start_line_break(s[i]) || s[i] == '\n') continue;
        if (scan::line_break_length(s, i) > 0) return false;
    }
    return true;
}

// Origins 1..n of a text's n lines in one file.
std::vector<std::uint32_t> identity_lines(std::size_t n) {
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint32_t>(i + 1);
    return v;
}

struct Result {
    std::shared_ptr<const ExpandedCopybook> expansion;
    std::int64_t depth = 0;
    bool normalized = false;
};

// One text whose COPY statements are being expanded.
struct Frame {
    std::string file;
    std::uint32_t file_id = 0;
    std::string stripped;                   // the unjoined text the copybooks are spliced into
    std::vector<std::uint32_t> line_numbers;  // line of `file` of each line of `stripped`
    std::string joined;                     // kept for the level check only
    std::vector<CopyStatement> statements;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // byte spans in `stripped`
    std::vector<std::shared_ptr<const ExpandedCopybook>> results;
    std::int64_t max_depth = 0;
    std::size_t remaining = 0;  // statements still to take, from the last one down
    std::string pending_key;    // the statement whose copybook is being expanded
};

class Expander {
public:
    Expander(PathResolver& resolver, ExpansionContext& ctx, ExpansionStatistics& stats,
             std::vector<std::string>& included, const ExpansionOptions& options,
             std::vector<MissingCopybook>& missing)
        : resolver_(resolver), cfg_(resolver.search_config()), ctx_(ctx), stats_(stats), included_(included),
          options_(options), missing_(missing) {}

    Result run(std::string program_text) {
        std::optional<Result> r =
            enter(std::move(program_text), "<main>", false, std::vector<std::uint32_t>());
        while (!stack_.empty()) {
            Frame& f = *stack_.back();
            if (r) {
                // The copybook of the pending statement came back.
                ctx_.current_depth -= 1;
                ctx_.current_file = f.file;
                // A text with a member left out is no expansion to keep.
                if (!first_missing_) ctx_.cache_put(f.pending_key, r->expansion);
                f.max_depth = std::max(f.max_depth, r->depth);
                f.results[f.remaining] = std::move(r->expansion);
                r.reset();
            }
            if (f.remaining == 0) {
                Result done{assemble(f), f.max_depth, true};
                ctx_.stack_pop();
                stack_.pop_back();
                r = std::move(done);
                continue;
            }
            r = step(f);
        }
        if (first_missing_) std::rethrow_exception(first_missing_);
        return std::move(*r);
    }

private:
    void count_bytes(std::size_t size) {
        const auto n = static_cast<std::int64_t>(size);
        ctx_.total_bytes += n;
        stats_.total_bytes_processed += n;
        if (ctx_.total_bytes > cfg_.max_total_size)
            throw TotalExpansionSizeExceededError(ctx_.total_bytes, cfg_.max_total_size);
    }

    void add_warnings(const std::vector<std::string>& w) {
        stats_.warnings.insert(stats_.warnings.end(), w.begin(), w.end());
    }

    // Starts the expansion of one text: the guards, the scan. A text
    // without COPY statements is finished at once; otherwise a frame is
    // pushed and none is returned. `line_numbers` are the lines of `file`
    // that the lines of `text` stand for (1..n when empty).
    std::optional<Result> enter(std::string text, const std::string& file, bool already_stripped,
                                std::vector<std::uint32_t> line_numbers) {
        if (ctx_.current_depth > cfg_.max_nesting_depth)
            throw NestingDepthError(ctx_.current_depth, cfg_.max_nesting_depth);
        if (ctx_.stack_contains(file)) {
            std::vector<std::string> chain = ctx_.expansion_stack();
            chain.push_back(file);
            throw CircularReferenceError(std::move(chain));
        }
        auto frame = std::make_unique<Frame>();
        frame->file = file;
        frame->file_id = ctx_.intern_file(file);
        if (!ctx_.free_form && !already_stripped && text.find('\t') != std::string::npos) {
            // Each file's tabs are read with the width that file takes, as in
            // every fixed-format reading.
            std::vector<std::string> dropped;
            text = expand_file_tabs(text, file == "<main>" ? std::string_view(options_.source_name) : file,
                                    options_.reading.tab_width, dropped);
            add_warnings(dropped);
        }
        if (ctx_.free_form || already_stripped) {
            frame->stripped = text;
        } else {
            frame->stripped = strip_sequence_area(remove_comment_lines(text));
        }
        JoinedText joined;
        if (ctx_.free_form) {
            joined.text = frame->stripped;
            joined.segments.push_back({0, 0, joined.text.size()});
        } else {
            joined = join_continuation_lines(frame->stripped);
        }
        std::vector<JoinedText::Segment> segments = std::move(joined.segments);
        CopyStatementLexer lexer(std::move(joined.text), file);
        // EXEC SQL INCLUDE members come from the copybook path as COPY
        // members do; without a path the blocks are left to the parser.
        if (!cfg_.directories.empty()) lexer.set_find_sql_includes();
        frame->statements = lexer.tokenize_copy_statements();
        if (!lexer.warnings().empty()) quote_file_lines(lexer, segments, frame->stripped, line_numbers);
        add_warnings(lexer.warnings());

        if (line_numbers.empty()) line_numbers = identity_lines(LineTable(text).size());
        if (frame->statements.empty()) {
            auto e = std::make_shared<ExpandedCopybook>();
            e->origins.reserve(line_numbers.size());
            for (std::uint32_t n : line_numbers) e->origins.push_back({frame->file_id, n});
            e->text = std::move(text);
            e->lf_only = only_line_feeds(e->text);
            return Result{std::move(e), ctx_.current_depth, already_stripped};
        }
        JoinedText map;
        map.segments = std::move(segments);
        for (const CopyStatement& st : frame->statements) {
            const std::size_t a = map.original_offset(st.start_byte);
            const std::size_t b = st.end_byte > st.start_byte ? map.original_offset(st.end_byte - 1) + 1 : a;
            frame->spans.emplace_back(a, b);
        }
        if (options_.validate_levels) frame->joined = lexer.source();
        frame->line_numbers = std::move(line_numbers);
        frame->results.resize(frame->statements.size());
        frame->remaining = frame->statements.size();
        frame->max_depth = ctx_.current_depth;
        ctx_.stack_push(file);
        stack_.push_back(std::move(frame));
        return std::nullopt;
    }

    // The scanner's warnings quote lines of the joined text it read; they
    // name the lines of the file instead (joined continuation lines and
    // lines added by REPLACING would shift them otherwise).
    static void quote_file_lines(CopyStatementLexer& lexer, const std::vector<JoinedText::Segment>& segments,
                                 std::string_view stripped, const std::vector<std::uint32_t>& line_numbers) {
        JoinedText map;
        map.segments = segments;
        const std::string_view joined = lexer.source();
        const std::vector<std::size_t> breaks = scan::newline_positions(joined);
        const LineTable lines(stripped);
        auto describe = [&](std::int64_t joined_line) {
            if (joined_line < 1) return std::to_string(joined_line);
            const auto k = static_cast<std::size_t>(joined_line);
            const std::size_t start = k == 1 ? 0 : (k - 2 < breaks.size() ? breaks[k - 2] + 1 : joined.size());
            const std::size_t line = lines.line_of(map.original_offset(start));
            const std::size_t n = line < line_numbers.size() ? line_numbers[line] : line + 1;
            return std::to_string(n);
        };
        for (std::string& w : lexer.warnings()) w = rewrite_message_lines(w, describe);
    }

    // Takes the next statement of `f`, from the last to the first.
    std::optional<Result> step(Frame& f) {
        const std::size_t idx = --f.remaining;
        const CopyStatement& st = f.statements[idx];
        std::string path;
        try {
            path = resolver_.resolve(st.member_name, st.library_qualifier);
        } catch (const CopybookNotFoundError& e) {
            if (st.sql_include && supplied_by_precompiler(st.member_name)) {
                // The DB2 precompiler supplies it: the block stays for it.
                // The parse puts IBM's SQLCA in its place (and says so);
                // SQLDA, which a program declares itself, is only told.
                f.results[idx] = unexpanded(f, idx);
                const std::string member = platform::upper(st.member_name);
                if (member != "SQLCA" && precompiler_members_warned_.insert(member).second)
                    stats_.warnings.push_back(f.file + ": EXEC SQL INCLUDE " + member + " at line " +
                                              std::to_string(f.results[idx]->origins.front().line) +
                                              ": no member " + member +
                                              " on the copybook path; the block is left as written for the DB2 "
                                              "precompiler, which supplies it");
                return std::nullopt;
            }
            if (!options_.keep_missing_copybooks) {
                // The statements are met from the last one up, and a
                // copybook's own statements after it: the member to report
                // is the last one met missing, the first in source order.
                // The expansion goes on, and ends with it.
                first_missing_ = std::current_exception();
                f.results[idx] = unexpanded(f, idx);
                return std::nullopt;
            }
            keep_statement(f, idx, e.what());
            return std::nullopt;
        } catch (const CopybookPathRejectedError& e) {
            if (!st.sql_include || !options_.keep_missing_copybooks) throw;
            keep_statement(f, idx, e.what());
            return std::nullopt;
        }
        if (st.sql_include && options_.keep_missing_copybooks && ctx_.stack_contains(path)) {
            // The member is being expanded already: the cycle is reported
            // and the block stays, so the rest of the program is read.
            std::vector<std::string> chain = ctx_.expansion_stack();
            chain.push_back(path);
            keep_statement(f, idx, CircularReferenceError(std::move(chain)).what());
            return std::nullopt;
        }
        std::string key = ExpansionContext::get_cache_key(path, st.replacing_clauses);
        if (std::shared_ptr<const ExpandedCopybook> hit = ctx_.cache_get(key)) {
            count_bytes(hit->text.size());
            f.max_depth = std::max(f.max_depth, ctx_.current_depth + 1);
            f.results[idx] = std::move(hit);
            return std::nullopt;
        }
        const std::string raw = cached_read_file(path, cfg_.encoding, &stats_.warnings, cfg_.encoding_errors);
        count_bytes(raw.size());
        std::string content;
        if (ctx_.free_form) {
            content = raw;
        } else if (raw.find('\t') != std::string::npos) {
            // The columns are counted with the member's tabs expanded, as the
            // program's own lines are.
            std::vector<std::string> tab_warnings;
            const std::string expanded = expand_file_tabs(raw, path, cfg_.reading.tab_width, tab_warnings);
            add_warnings(tab_warnings);
            content = strip_sequence_area(remove_comment_lines(expanded));
        } else {
            content = strip_sequence_area(remove_comment_lines(raw));
        }
        if (options_.validate_content) add_warnings(validate_copybook_content(content, path, raw));
        if (options_.validate_levels) {
            // The text before this statement: splices happen only later in
            // the text, so it is the same whatever statement came first.
            const std::string_view pre = std::string_view(f.joined).substr(0, std::min(st.start_byte, f.joined.size()));
            add_warnings(validate_level_numbers(pre, content, path));
        }
        if (options_.process_conditionals)
            content = preprocess_conditional_compilation(content, ctx_.defined_symbols, &stats_.warnings);
        if (included_set_.insert(path).second) included_.push_back(path);
        std::vector<std::uint32_t> lines;
        if (st.replacing_clauses) content = apply_replacing(content, *st.replacing_clauses, lines);
        ctx_.current_depth += 1;
        ctx_.current_file = path;
        f.pending_key = std::move(key);
        return enter(std::move(content), path, true, std::move(lines));
    }

    // Leaves statement `idx` of `f` in the text as written and records why
    // (the parse reports it as an error).
    void keep_statement(Frame& f, std::size_t idx, std::string message) {
        f.results[idx] = unexpanded(f, idx);
        missing_.push_back(MissingCopybook{std::move(message), f.file, f.results[idx]->origins.front().line});
    }

    static bool supplied_by_precompiler(std::string_view member) {
        const std::string m = platform::upper(member);
        return m == "SQLCA" || m == "SQLDA";
    }

    // The statement `idx` of `f` as it stands in the text, in its own
    // columns and lines, spliced in where its copybook would go.
    static std::shared_ptr<const ExpandedCopybook> unexpanded(const Frame& f, std::size_t idx) {
        const std::string_view s = f.stripped;
        const LineTable lines(s);
        const auto [from, to] = f.spans[idx];
        const std::size_t first = lines.line_of(from);
        auto e = std::make_shared<ExpandedCopybook>();
        e->text.assign(scan::count_chars(s, lines.starts[first], from), ' ');
        e->text.append(s.substr(from, to - from));
        const std::size_t last = lines.line_of(to > from ? to - 1 : from);
        for (std::size_t l = first; l <= last; ++l) {
            const std::uint32_t n = l < f.line_numbers.size() ? f.line_numbers[l] : static_cast<std::uint32_t>(l + 1);
            e->origins.push_back({f.file_id, n});
        }
        e->lf_only = only_line_feeds(e->text);
        return e;
    }

    // REPLACING of a copybook's text. A replacement with line breaks adds
    // lines; then the lines are rewritten one by one to know which copybook
    // line each result line comes from (`lines`, else left empty).
    static std::string apply_replacing(const std::string& content, const std::vector<ReplacingClause>& clauses,
                                       std::vector<std::uint32_t>& lines) {
        std::string out = apply_replacing_clauses(content, clauses, 0);
        const std::size_t before = LineTable(content).size();
        if (LineTable(out).size() == before) return out;
        std::string rebuilt;
        std::uint32_t number = 0;
        scan::for_each_line(content, [&](std::string_view line, std::string_view terminator) {
            ++number;
            const std::string piece = apply_replacing_clauses(line, clauses, 0);
            if (!(terminator.empty() && line.empty()))
                lines.insert(lines.end(), scan::count_line_breaks(piece) + 1, number);
            rebuilt += piece;
            rebuilt.append(terminator);
        });
        lines.resize(LineTable(rebuilt).size(), number);
        return rebuilt;
    }

    // Builds the expanded text of a frame: its unjoined text with every
    // statement replaced by its copybook's lines. Text before a statement
    // on its line, between two statements and after the last one stays on
    // a line of its own in its own columns; blank such text is dropped.
    std::shared_ptr<const ExpandedCopybook> assemble(const Frame& f) {
        const std::string_view s = f.stripped;
        const LineTable lines(s);
        auto out = std::make_shared<ExpandedCopybook>();
        std::string& text = out->text;
        std::vector<LineOrigin>& origins = out->origins;
        text.reserve(s.size());
        auto origin_of = [&](std::size_t line) {
            const std::uint32_t n = line < f.line_numbers.size() ? f.line_numbers[line]
                                                                 : static_cast<std::uint32_t>(line + 1);
            return LineOrigin{f.file_id, n};
        };
        auto add_line = [&](std::string_view content, LineOrigin o) {
            if (!origins.empty()) text.push_back('\n');
            text.append(content);
            origins.push_back(o);
        };
        auto add_fragment = [&](std::size_t from, std::size_t to) {
            if (from >= to || is_blank(s.substr(from, to - from))) return;
            const std::size_t line = lines.line_of(from);
            const std::size_t column = scan::count_chars(s, lines.starts[line], from);
            if (!origins.empty()) text.push_back('\n');
            text.append(column, ' ');
            text.append(platform::rstrip(s.substr(from, to - from)));
            origins.push_back(origin_of(line));
        };
        auto add_expansion = [&](const ExpandedCopybook& x) {
            if (x.lf_only) {
                if (x.origins.empty()) return;
                std::string_view body = x.text;
                if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
                if (!origins.empty()) text.push_back('\n');
                text.append(body);
                origins.insert(origins.end(), x.origins.begin(), x.origins.end());
                return;
            }
            std::size_t i = 0;
            scan::for_each_line(x.text, [&](std::string_view content, std::string_view terminator) {
                if (terminator.empty() && content.empty()) return;  // no empty last line
                add_line(content, i < x.origins.size() ? x.origins[i] : LineOrigin{f.file_id, 0});
                ++i;
            });
        };

        const std::size_t n_st = f.spans.size();
        std::size_t k = 0;  // next statement
        std::size_t line = 0;
        while (line < lines.size()) {
            if (k >= n_st || lines.line_of(f.spans[k].first) != line) {
                add_line(s.substr(lines.starts[line], lines.ends[line] - lines.starts[line]), origin_of(line));
                ++line;
                continue;
            }
            // A group of statements chained by shared lines.
            const std::size_t emitted_before = origins.size();
            std::size_t pos = lines.starts[line];
            std::size_t last_line = line;
            while (k < n_st && lines.line_of(f.spans[k].first) == last_line) {
                add_fragment(pos, f.spans[k].first);
                add_expansion(*f.results[k]);
                pos = f.spans[k].second;
                last_line = lines.line_of(pos > 0 ? pos - 1 : 0);
                ++k;
            }
            add_fragment(pos, lines.ends[last_line]);
            if (origins.size() == emitted_before) add_line("", origin_of(line));
            line = last_line + 1;
        }
        if (!s.empty() && s.back() == '\n') text.push_back('\n');
        out->lf_only = true;
        return out;
    }

    PathResolver& resolver_;
    const CopybookSearchPath& cfg_;
    ExpansionContext& ctx_;
    ExpansionStatistics& stats_;
    std::vector<std::string>& included_;
    std::unordered_set<std::string> included_set_;
    const ExpansionOptions& options_;
    std::vector<MissingCopybook>& missing_;
    std::unordered_set<std::string> precompiler_members_warned_;
    std::vector<std::unique_ptr<Frame>> stack_;
    // Fail-fast: the missing member to report when the expansion ends.
    std::exception_ptr first_missing_;
};

// The line map of an expanded text: the program text's lines carry no file,
// a copybook's lines its path.
std::shared_ptr<const LineMap> trace_lines(const ExpandedCopybook& x, const ExpansionContext& ctx) {
    std::uint32_t n_files = 0;
    for (const LineOrigin& o : x.origins) n_files = std::max(n_files, o.file + 1);
    std::vector<models::SourceFile> files(n_files);
    for (std::uint32_t id = 0; id < n_files; ++id)
        if (ctx.file_name(id) != "<main>") files[id] = models::SourceFile(ctx.file_name(id));
    return std::make_shared<const LineMap>(x.origins, std::move(files));
}

}  // namespace

std::size_t JoinedText::original_offset(std::size_t offset) const {
    if (segments.empty()) return offset;
    auto it = std::upper_bound(segments.begin(), segments.end(), offset,
                               [](std::size_t o, const Segment& seg) { return o < seg.joined; });
    if (it == segments.begin()) return segments.front().original;
    const Segment& seg = *(it - 1);
    return seg.original + std::min(offset - seg.joined, seg.length);
}

JoinedText join_continuation_lines(std::string_view s) {
    JoinedText j;
    std::string& out = j.text;
    std::vector<JoinedText::Segment>& segs = j.segments;
    out.reserve(s.size());
    const char* base = s.data();
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const auto orig = static_cast<std::size_t>(piece.data() - base);
        if (!segs.empty() && segs.back().joined + segs.back().length == out.size() &&
            segs.back().original + segs.back().length == orig) {
            segs.back().length += piece.size();
        } else {
            segs.push_back({out.size(), orig, piece.size()});
        }
        out.append(piece);
    };
    auto truncate = [&](std::size_t n) {
        out.resize(n);
        while (!segs.empty() && segs.back().joined >= n) segs.pop_back();
        if (!segs.empty() && segs.back().joined + segs.back().length > n) segs.back().length = n - segs.back().joined;
    };
    bool have_line = false;
    std::size_t last_start = 0;
    std::string_view pending;
    scan::for_each_line(s, [&](std::string_view content, std::string_view terminator) {
        const bool continuation = !content.empty() && content[0] == '-';
        if (!continuation) {
            append(pending);
            last_start = out.size();
            append(content);
            pending = terminator;
            have_line = true;
            return;
        }
        std::string_view rest = content.substr(1);
        if (!have_line) {
            last_start = out.size();
            append(rest);
            pending = terminator;
            have_line = true;
            return;
        }
        const std::string_view previous = platform::rstrip(std::string_view(out).substr(last_start));
        truncate(last_start + previous.size());
        const std::string_view prev(out.data() + last_start, previous.size());
        const bool in_quot = count_unmatched_quotes(prev, '"') % 2 == 1;
        const bool in_apos = count_unmatched_quotes(prev, '\'') % 2 == 1;
        if (in_quot || in_apos) {
            const std::string_view trimmed = platform::lstrip(rest);
            if (!trimmed.empty() && in_quot && trimmed[0] == '"') {
                rest = trimmed.substr(1);
            } else if (!trimmed.empty() && in_apos && trimmed[0] == '\'') {
                rest = trimmed.substr(1);
            }
        } else {
            rest = platform::lstrip(rest);
        }
        append(rest);
        pending = terminator;
    });
    append(pending);
    return j;
}

CopybookExpansion expand_copybooks(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionOptions& options) {
    std::vector<MissingCopybook> missing;
    return expand_copybooks(source_code, copybook_paths, options, missing);
}

CopybookExpansion expand_copybooks(std::string_view source_code, const std::vector<std::string>& copybook_paths,
                                   const ExpansionOptions& options, std::vector<MissingCopybook>& missing) {
    TRELLAN_PROFILE_SCOPE("preprocess.expand_copybooks");
    const auto start = std::chrono::steady_clock::now();
    std::string source(source_code);
    std::vector<std::string> cc_warnings;
    if (options.process_conditionals) {
        static const SymbolTable kNoSymbols;
        const SymbolTable& symbols =
            options.defined_symbols && !options.defined_symbols->empty() ? *options.defined_symbols : kNoSymbols;
        source = preprocess_conditional_compilation(source, symbols, &cc_warnings);
    }
    CopybookSearchPath config;
    config.directories = copybook_paths;
    config.max_nesting_depth = options.max_nesting_depth;
    config.max_file_size = options.max_file_size;
    config.max_total_size = options.max_total_size;
    config.encoding = options.encoding;
    config.encoding_errors = options.encoding_errors;
    config.reading = options.reading;
    std::optional<PathResolver> own_resolver;
    PathResolver* resolver = options.path_resolver;
    if (!resolver) resolver = &own_resolver.emplace(config);

    ExpansionContext ctx("<main>", {}, 0,
                         options.defined_symbols ? *options.defined_symbols : SymbolTable());
    ctx.max_cache_size = config.max_cache_entries;
    ctx.free_form = options.free_form;

    CopybookExpansion result;
    ExpansionStatistics& stats = result.statistics;
    stats.total_bytes_processed = static_cast<std::int64_t>(source.size());
    stats.warnings = std::move(cc_warnings);

    Expander expander(*resolver, ctx, stats, result.included_copybooks, options, missing);
    Result r = expander.run(std::move(source));

    stats.parse_time_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const ExpandedCopybook& x = *r.expansion;
    stats.total_lines = static_cast<std::int64_t>(x.origins.size());
    stats.file_count = static_cast<std::int64_t>(result.included_copybooks.size()) + 1;
    result.max_depth_reached = r.depth;

    if (!r.normalized || options.free_form) {
        result.expanded_source = x.text;
    } else {
        std::string& out = result.expanded_source;
        out.reserve(x.text.size() + 6 * x.origins.size());
        bool first = true;
        for (std::string_view line : platform::split_lines(x.text)) {
            if (!first) out.push_back('\n');
            first = false;
            if (!line.empty()) out.append("      ");
            out.append(line);
        }
        if (!x.text.empty() && x.text.back() == '\n') out.push_back('\n');
    }
    if (options.trace_lines && r.normalized) result.line_map = trace_lines(x, ctx);
    if (options.preserve_source_locations) {
        ctx.source_maps.reserve(x.origins.size());
        for (std::size_t i = 0; i < x.origins.size(); ++i)
            ctx.source_maps.push_back(SourceMapEntry{static_cast<std::int64_t>(i + 1), ctx.file_name(x.origins[i].file),
                                                     static_cast<std::int64_t>(x.origins[i].line)});
        result.source_location_map = ctx.source_maps;
    }
    return result;
}

}  // namespace trellan::preprocess
