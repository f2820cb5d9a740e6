// Statement and expression documents written straight to text through a sink
// are byte for byte the text of the built document, in every layout, for
// every statement class, nested statements and very deep trees.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::models::statements {
namespace {

using platform::JsonTextSink;

// Writes the document through write_dict without building a Json first. An indent of nullopt gives
// one line, 0 breaks lines without indenting them, and 2 indents each level by two spaces.
std::string streamed(const ASTNode& node, std::optional<int> indent) {
    std::string text;
    JsonTextSink sink(text, indent);
    node.write_dict(sink);
    return text;
}

// The minimal layout has a named constructor on the sink because no indent value selects it; it is
// the counterpart of write_json_compact.
std::string streamed_minimal(const ASTNode& node) {
    std::string text;
    JsonTextSink sink = JsonTextSink::minimal(text);
    node.write_dict(sink);
    return text;
}

// The streamed text equals the text of the built document in the one-line,
// the line-broken and the minimal layouts (and, unless `indented` is false,
// the indented one).
void expect_same_text(const ASTNode& node, bool indented = true) {
    // The document is built once and serves as the reference for each layout. to_dict and
    // write_dict are two routes to the same members, so a member added, renamed or reordered in
    // just one of them makes the texts differ here.
    const Json built = node.to_dict();
    EXPECT_EQ(streamed(node, std::nullopt), platform::write_json(built));
    EXPECT_EQ(streamed(node, 0), platform::write_json(built, 0));
    EXPECT_EQ(streamed_minimal(node), platform::write_json_compact(built));
    if (indented) {
        EXPECT_EQ(streamed(node, 2), platform::write_json(built, 2));
    }
    // to_json has to give the one-line layout as well, whichever route it takes inside.
    EXPECT_EQ(node.to_json(), platform::write_json(built));
}

// The column defaults to 12 because most cases care only that a location is written, not where it
// points.
SourceLocation at(int line, int column = 12) { return SourceLocation(line, column); }

// The smallest useful nested statement: one source and one target. Its line can be chosen so that
// levels of a deep tree can be told apart in the text.
std::unique_ptr<MoveStatement> move_stmt(const std::string& from, const std::string& to, int line = 30) {
    auto m = std::make_unique<MoveStatement>(at(line));
    m->set_source(from);
    m->add_target(to);
    return m;
}

// Filled with push_back because the elements of an initializer list cannot be moved from, and
// these pointers cannot be copied. A null second statement is skipped, so the list does not get a
// null entry.
OwnedNodes nodes_of(std::unique_ptr<CobolStatement> a, std::unique_ptr<CobolStatement> b = nullptr) {
    OwnedNodes out;
    out.push_back(std::move(a));
    if (b) out.push_back(std::move(b));
    return out;
}

// Builds a condition whose two sides are plain texts; condition_tree supplies the cases in which a
// side is itself a node.
std::unique_ptr<CobolExpression> comparison(const std::string& left, const std::string& op, const std::string& right) {
    auto c = std::make_unique<ConditionalExpression>(op, at(5, 20));
    c->set_left_operand(left);
    c->set_right_operand(right);
    return c;
}

// Builds WS-A GREATER 1 AND (WS-B + LENGTH(...)) LESS 100. It puts logical, conditional,
// arithmetic and function nodes into one tree and mixes text operands with node operands, so the
// writer has to move between both kinds at several levels.
std::unique_ptr<CobolExpression> condition_tree() {
    auto logical = std::make_unique<LogicalExpression>("AND", at(5, 20));
    logical->set_left_condition(comparison("WS-A", "GREATER", "1"));
    auto arith = std::make_unique<ArithmeticExpression>("+", at(5, 40));
    arith->set_left_operand(std::string("WS-B"));
    auto fn = std::make_unique<FunctionCall>("LENGTH", at(5, 44));
    fn->add_argument(std::string("WS-C"));
    // After the C++ escapes are read, this text holds a double quote and a backslash followed by
    // u00e9, not an accented letter. Both the quote and the backslash have to be escaped in the
    // output, or the text would change its meaning when read back.
    fn->add_argument(comparison("X", "EQUAL", "'Q\"uoted\\u00e9'"));
    // A default-constructed value stands as the third argument, so an argument list with an entry
    // that is neither text nor node is covered too.
    fn->add_argument(ExprValue{});
    arith->set_right_operand(std::move(fn));
    auto right = std::make_unique<ConditionalExpression>("LESS", at(5, 30));
    right->set_left_operand(std::move(arith));
    right->set_right_operand(std::string("100"));
    logical->set_right_condition(std::move(right));
    // Metadata can hold any Json value. This one has an object, an array, an integer, a fraction,
    // a null and a boolean, which takes the sink through nested values that do not come from a
    // node.
    logical->set_metadata("note", Json{{"nested", Json::array({1, 2.5, nullptr, true})}});
    return logical;
}

using Maker = std::function<std::unique_ptr<ASTNode>()>;
// The name becomes part of the test name and, in the EVALUATE test, a condition text. It has to be
// unique and made of letters, digits or underscores. The maker can be copied, which a built tree
// cannot.
struct StreamCase {
    std::string name;
    Maker make;
};

// Returns makers, not trees, so each user gets fresh nodes it may take apart or move into a larger
// tree. When a statement class gains a member, a case here should set it, since an unset member is
// compared with its first value only.
std::vector<StreamCase> cases() {
    std::vector<StreamCase> out;
    // Takes both arguments by value and moves them into the list. Each lambda returns a pointer to
    // its concrete class, which std::function converts to the ASTNode pointer of Maker.
    auto add = [&](std::string name, Maker make) { out.push_back({std::move(name), std::move(make)}); };

    // The base class used directly, with no location and no members of its own, so a missing
    // location and a metadata entry are compared.
    add("GenericStatement", [] {
        auto s = std::make_unique<CobolStatement>("NEXT SENTENCE", std::nullopt);
        s->set_metadata("flag", true);
        return s;
    });
    add("Expressions", [] { return condition_tree(); });
    // The wrapper carries its condition twice, as text in operands and as a tree, and both must
    // reach the document.
    add("UntilWrapper", [] {
        auto w = std::make_unique<CobolExpression>("UNTIL", at(7));
        w->operands.push_back("WS-EOF = 'Y'");
        w->set_condition_tree(comparison("WS-EOF", "EQUAL", "'Y'"));
        return w;
    });
    add("AddWithSizeError", [] {
        auto a = std::make_unique<AddStatement>(at(8));
        a->add_operand("1");
        a->set_target("WS-X");
        a->set_giving("WS-Y");
        a->set_rounded();
        a->set_corresponding();
        // A clause with a statement in it adds nested documents after the plain members of ADD.
        a->set_on_size_error(nodes_of(move_stmt("0", "WS-X")));
        return a;
    });
    add("Subtract", [] {
        auto s = std::make_unique<SubtractStatement>(at(9));
        s->add_operand("A");
        s->set_target("B");
        // The clause is set but empty. Whether that gives a key is for the class to decide; the
        // point is that both routes decide it alike.
        s->set_not_on_size_error(OwnedNodes{});
        return s;
    });
    add("Multiply", [] {
        auto m = std::make_unique<MultiplyStatement>(at(10));
        m->add_operand("A");
        m->set_target("B");
        // The second call gives MULTIPLY another target, with a GIVING name beside the two.
        m->set_target("C");
        m->set_giving("D");
        return m;
    });
    add("Divide", [] {
        auto d = std::make_unique<DivideStatement>(at(11));
        d->add_operand("A");
        d->add_operand("B");
        d->set_division_mode("INTO");
        d->set_remainder("R");
        d->set_on_size_error(nodes_of(move_stmt("1", "E")));
        return d;
    });
    add("Compute", [] {
        auto c = std::make_unique<ComputeStatement>(at(12));
        c->add_target("WS-R");
        // The expression is given as text and as a tree. The two need not describe the same
        // formula here, since the test compares documents and not meanings.
        c->set_expression("WS-B + FUNCTION LENGTH ( WS-C )");
        c->set_expression_tree(condition_tree());
        return c;
    });
    add("CallWithHandlers", [] {
        auto c = std::make_unique<CallStatement>(at(13));
        c->set_called_program("'SUBPROG'");
        c->add_using_parameter("WS-A");
        c->add_using_parameter("WS-B", "CONTENT");
        // An explicit nullopt for the passing mode is a different call from leaving the argument
        // out, as for WS-A, so three forms of parameter are written.
        c->add_using_parameter("WS-C", std::nullopt);
        c->set_returning("WS-R");
        c->set_giving("WS-G");
        c->set_possible_values({"P1", "P2"});
        c->set_on_exception(nodes_of(move_stmt("1", "WS-ERR")));
        // One handler has a statement and the other is set but empty, so both states occur in the
        // same document.
        c->set_not_on_exception(OwnedNodes{});
        return c;
    });
    add("Entry", [] {
        auto e = std::make_unique<EntryStatement>(at(14));
        e->set_entry_name("'DLITCBL'");
        e->add_using_parameter("PCB-1");
        return e;
    });
    add("IfElse", [] {
        auto i = std::make_unique<IfStatement>(at(15));
        i->set_condition(condition_tree());
        i->add_then_statement(move_stmt("A", "B"));
        i->add_else_statement(std::make_unique<ContinueStatement>(at(16)));
        return i;
    });
    // Covers PERFORM with a varying variable and two AFTER levels, along with the condition
    // wrapped in an UNTIL expression.
    add("PerformVaryingAfter", [] {
        auto p = std::make_unique<PerformStatement>(at(17));
        p->set_perform_type("VARYING");
        p->set_target_paragraph("P-1");
        p->set_thru_paragraph("P-9");
        auto until = std::make_unique<CobolExpression>("UNTIL", at(17, 40));
        until->operands.push_back("I > 10");
        until->set_condition_tree(comparison("I", "GREATER", "10"));
        p->set_until_condition(std::move(until));
        p->set_varying("I", "1", "1");
        p->add_after("J", "1", "2", comparison("J", "GREATER", "5"));
        // The last argument is null: an AFTER level without a condition tree must be written
        // without following the pointer.
        p->add_after("K", "3", "1", nullptr);
        return p;
    });
    // The inline form: the statements in the body are children, whereas the varying case names
    // paragraphs and has no body.
    add("PerformTimesInline", [] {
        auto p = std::make_unique<PerformStatement>(at(18));
        p->set_perform_type("TIMES");
        p->set_times("3");
        p->add_inline_statement(move_stmt("1", "X"));
        p->add_inline_statement(std::make_unique<ExitStatement>(at(19)));
        return p;
    });
    add("GoDepending", [] {
        auto g = std::make_unique<GoStatement>(at(20));
        g->add_target_paragraph("P1");
        g->add_target_paragraph("P2");
        g->set_depending_on("WS-I");
        return g;
    });
    add("Stop", [] {
        auto s = std::make_unique<StopStatement>(at(21));
        s->set_stop_type("RUN");
        return s;
    });
    add("EvaluateNested", [] {
        auto e = std::make_unique<EvaluateStatement>(at(22));
        e->add_subject("TRUE");
        // The subjects are text, node and text again, so a subject list mixes both kinds.
        e->add_subject(comparison("A", "EQUAL", "B"));
        e->add_subject("WS-X");
        auto w1 = std::make_unique<WhenClause>(at(23));
        w1->add_selector(WhenSelector::literal("'A'"));
        w1->add_selector(WhenSelector::range("1", "9"));
        // Kept in a local variable because op is a plain field that has to be filled in before the
        // selector is added. Together with the literal and the range above, and the ANY selector
        // of the default clause, this covers four selector kinds.
        auto cond = WhenSelector::condition("WS-X > 1");
        cond.op = "GREATER";
        w1->add_selector(cond);
        auto inner = std::make_unique<IfStatement>(at(24));
        inner->add_then_statement(move_stmt("A", "B"));
        w1->add_statement(std::move(inner));
        e->add_when_clause(std::move(w1));
        auto other = std::make_unique<WhenClause>(at(25));
        other->add_selector(WhenSelector::any());
        other->set_metadata("other", true);
        other->add_statement(std::make_unique<ContinueStatement>(at(26)));
        // The default clause is held apart from the ordinary WHEN clauses. It is a full clause
        // with its own selector, metadata and statement.
        e->set_default_when(std::move(other));
        return e;
    });
    add("Search", [] {
        auto s = std::make_unique<SearchStatement>(at(27));
        s->set_table_name("TAB");
        s->set_varying_variable("IDX");
        s->set_search_all();
        s->add_when("TAB-KEY (IDX) = 1", nodes_of(move_stmt("1", "F")));
        // A WHEN with a condition but no statements, beside one that has a MOVE.
        s->add_when("TAB-KEY (IDX) = 2", OwnedNodes{});
        s->set_at_end_clause(nodes_of(move_stmt("0", "F")));
        return s;
    });
    // IF serves as a holder so that DISPLAY, SET and MOVE are written both as single documents and
    // as children in its two branches.
    add("MoveDisplaySet", [] {
        auto i = std::make_unique<IfStatement>(at(28));
        auto d = std::make_unique<DisplayStatement>(at(29));
        // The item holds a control byte, which JSON must escape, and the byte ff, which cannot
        // occur in valid UTF-8. Both writers have to treat such a byte the same way or the texts
        // part here.
        d->add_display_item("'TEXT \x01 \xff'");
        d->set_output_device("CONSOLE");
        i->add_then_statement(std::move(d));
        auto s = std::make_unique<SetStatement>(at(30));
        s->add_target("PTR");
        s->set_set_type("TO");
        s->set_value("ADDRESS OF X", true);
        i->add_then_statement(std::move(s));
        auto m = move_stmt("A", "B");
        m->set_corresponding();
        i->add_else_statement(std::move(m));
        return i;
    });
    add("InspectStringUnstringInitialize", [] {
        auto p = std::make_unique<PerformStatement>(at(31));
        auto ins = std::make_unique<InspectStatement>(at(32));
        ins->set_inspected_item("WS-T");
        // The optional phrases are filled in differently: this entry has the first and lacks the
        // second, and the replacing entry below is the other way round. A writer that swapped the
        // two would be noticed.
        ins->add_tallying(InspectTallying{"WS-N", "ALL 'A'", "'X'", std::nullopt});
        ins->add_replacing(InspectReplacing{"'A'", "'B'", std::nullopt, "'C'"});
        ins->set_converting("'ab'", "'AB'");
        p->add_inline_statement(std::move(ins));
        auto str = std::make_unique<StringStatement>(at(33));
        str->set_into_target("WS-OUT");
        str->set_pointer_variable("WS-P");
        str->set_on_overflow(nodes_of(move_stmt("1", "E")));
        p->add_inline_statement(std::move(str));
        auto uns = std::make_unique<UnstringStatement>(at(34));
        uns->set_source_operand("WS-IN");
        uns->add_into_target(UnstringInto{"A", "D1", "C1"});
        // The second target has neither delimiter nor count field, so one list holds a full entry
        // and a bare one.
        uns->add_into_target(UnstringInto{"B", std::nullopt, std::nullopt});
        uns->set_tallying_variable("WS-T");
        uns->set_not_on_overflow(OwnedNodes{});
        p->add_inline_statement(std::move(uns));
        auto ini = std::make_unique<InitializeStatement>(at(35));
        ini->add_target("WS-REC");
        ini->set_with_filler();
        ini->set_to_value("ALL");
        ini->add_replacing("NUMERIC", "0");
        p->add_inline_statement(std::move(ini));
        return p;
    });
    add("ReadWithClauses", [] {
        auto r = std::make_unique<IOReadStatement>(at(36));
        r->set_file_name("F1");
        r->set_into("REC");
        r->set_key("K1");
        r->set_access_mode("next");
        r->set_lock_mode(true, true);
        r->set_retry(3);
        // Two different clauses on one READ, each with a statement, check that they come out in
        // the same order on both routes.
        r->set_at_end_clause(nodes_of(move_stmt("'Y'", "EOF")));
        r->set_invalid_key_clause(nodes_of(move_stmt("'N'", "OK")));
        return r;
    });
    add("WriteAdvancing", [] {
        auto w = std::make_unique<IOWriteStatement>(at(37));
        w->set_record_name("PRT-REC");
        w->set_from("WS-LINE");
        // Advancing by a number of lines. The next case uses the page form instead, with no number
        // and the page flag set, because the two are given through different arguments.
        w->set_advancing("after", 2);
        w->set_lock();
        w->set_at_eop_clause(nodes_of(move_stmt("1", "PAGE-N")));
        return w;
    });
    add("WriteAdvancingPage", [] {
        auto w = std::make_unique<IOWriteStatement>(at(38));
        w->set_record_name("PRT-REC");
        w->set_advancing("BEFORE", std::nullopt, true);
        return w;
    });
    add("OpenClose", [] {
        auto i = std::make_unique<IfStatement>(at(39));
        auto o = std::make_unique<IOOpenStatement>(at(40));
        o->set_open_mode("input");
        o->add_file("F1", "input");
        o->add_file("F2", "i-o");
        // F1 is added a second time with another mode, which goes through the setter's own
        // handling of a repeated name. The case after this one writes repeated names into the list
        // directly.
        o->add_file("F1", "output");
        o->set_reposition();
        o->set_reel_unit_control("reel");
        i->add_then_statement(std::move(o));
        auto c = std::make_unique<IOCloseStatement>(at(41));
        // The flags for F1 and F2 are opposites, so each of the four is true once and false once,
        // and two flags that were swapped would show. The third call repeats F1 with the defaults.
        c->add_file("F1", true, false, true, false);
        c->add_file("F2", false, true, false, true);
        c->add_file("F1");
        i->add_else_statement(std::move(c));
        return i;
    });
    add("OpenCloseWithRepeatedNames", [] {
        // Names written twice into the public lists: one member each, at its
        // first place with its last value, as the built object keeps them.
        auto i = std::make_unique<IfStatement>(at(39));
        auto o = std::make_unique<IOOpenStatement>(at(40));
        // The expected result is F1 with EXTEND, then F2 with OUTPUT. A plain loop over the list
        // would write F1 twice, while a built object holds each key once.
        o->file_modes = {{"F1", "INPUT"}, {"F2", "OUTPUT"}, {"F1", "EXTEND"}};
        i->add_then_statement(std::move(o));
        auto c = std::make_unique<IOCloseStatement>(at(41));
        // Here F1 ends with only its last flag set and stays ahead of F2, whose options are all at
        // their defaults.
        c->close_options = {{"F1", CloseOptions{true, false, false, false}},
                            {"F2", CloseOptions{}},
                            {"F1", CloseOptions{false, false, false, true}}};
        i->add_else_statement(std::move(c));
        return i;
    });
    // Gathers four file verbs with few members in one PERFORM. REWRITE uses the invalid-key clause
    // and DELETE its negative counterpart, so both keys are compared.
    add("RewriteDeleteStartUnlock", [] {
        auto p = std::make_unique<PerformStatement>(at(42));
        auto rw = std::make_unique<IORewriteStatement>(at(43));
        rw->set_file_name("F1");
        rw->set_record_name("R1");
        rw->set_from("WS-R");
        rw->set_lock();
        rw->set_invalid_key_clause(nodes_of(move_stmt("1", "E")));
        p->add_inline_statement(std::move(rw));
        auto del = std::make_unique<IODeleteStatement>(at(44));
        del->set_file_name("F1");
        del->set_not_invalid_key_clause(nodes_of(move_stmt("0", "E")));
        p->add_inline_statement(std::move(del));
        auto st = std::make_unique<IOStartStatement>(at(45));
        st->set_file_name("F1");
        st->set_key_condition("not less than");
        st->set_key_name("K1");
        p->add_inline_statement(std::move(st));
        auto un = std::make_unique<IOUnlockStatement>(at(46));
        un->set_file_name("F1");
        un->set_record_scope("record");
        p->add_inline_statement(std::move(un));
        return p;
    });
    add("Accept", [] {
        auto a = std::make_unique<IOAcceptStatement>(at(47));
        a->set_target("WS-D");
        a->set_from("date");
        a->set_environment_name("HOME");
        // The second value is left unset, so a half-filled position is compared.
        a->set_position(3, std::nullopt);
        a->set_cursor();
        a->set_color("RED");
        // A negative number checks that the sign is written the same way on both routes.
        a->set_timeout(-5);
        a->set_upper();
        return a;
    });
    // Fills most of the members of SELECT, with one full and one bare alternate key. Here
    // reserve_areas is a number; the next case gives it a text, the other kind of value it can
    // hold.
    add("Select", [] {
        auto s = std::make_unique<SelectStatement>(at(48));
        s->set_file_name("F1", true);
        s->set_assign_to("DISK", "UT", "EXT");
        s->set_organization("indexed");
        s->set_access_mode("dynamic");
        s->set_record_key("K1", "SRC");
        s->add_alternate_key("K2", true, "PW");
        s->add_alternate_key("K3");
        s->set_file_status("FS", "VS");
        s->set_reserve_areas(2);
        s->set_lock_mode("manual", "MULTIPLE RECORDS", true);
        s->set_sharing_mode("all other");
        return s;
    });
    add("SelectReserveText", [] {
        auto s = std::make_unique<SelectStatement>(at(49));
        s->reserve_areas = std::string("WS-N");
        return s;
    });
    // PERFORM holds the small verbs so that one case covers them all in sequence. Some have no
    // members of their own and follow straight after one another, which tests the separators
    // between short documents.
    add("SimpleVerbs", [] {
        auto p = std::make_unique<PerformStatement>(at(50));
        p->add_inline_statement(std::make_unique<ContinueStatement>(at(51)));
        p->add_inline_statement(std::make_unique<EjectStatement>(at(52)));
        auto ex = std::make_unique<ExitStatement>(at(53));
        ex->set_exit_type("perform cycle");
        p->add_inline_statement(std::move(ex));
        auto gb = std::make_unique<GobackStatement>(at(54));
        gb->set_returning_value("RC");
        p->add_inline_statement(std::move(gb));
        auto ca = std::make_unique<CancelStatement>(at(55));
        ca->add_program_name("P1");
        // The repeated program is kept in the verb's own list but not in its operands, so the two
        // lists have different lengths in this document.
        ca->add_program_name("P1");
        p->add_inline_statement(std::move(ca));
        auto al = std::make_unique<AlterStatement>(at(56));
        al->add_alteration("P1", "P2");
        p->add_inline_statement(std::move(al));
        auto ge = std::make_unique<GenerateStatement>(at(57));
        ge->set_report_name("RPT");
        p->add_inline_statement(std::move(ge));
        p->add_inline_statement(std::make_unique<CommitStatement>(at(58)));
        auto rb = std::make_unique<RollbackStatement>(at(59));
        rb->set_rollback_work();
        p->add_inline_statement(std::move(rb));
        return p;
    });
    // COPY, XML PARSE and USE, each with its lists or texts filled, stand next to each other in
    // one body.
    add("CopyXmlUse", [] {
        auto p = std::make_unique<PerformStatement>(at(60));
        auto cp = std::make_unique<CopyStatement>(at(61));
        cp->set_copybook_name("BOOK");
        cp->set_library_name("LIB");
        cp->add_suppression("SUPPRESS");
        cp->add_replacement("==A==", "==B==");
        p->add_inline_statement(std::move(cp));
        auto xj = std::make_unique<XmlJsonStatement>("XML", "PARSE", at(62));
        xj->set_primary_operand("DOC");
        xj->set_clause_text("PROCESSING PROCEDURE P1");
        p->add_inline_statement(std::move(xj));
        auto us = std::make_unique<UseStatement>(at(63));
        us->set_use_type("after error");
        us->set_global();
        us->add_file_name("F1");
        p->add_inline_statement(std::move(us));
        return p;
    });
    // SORT and MERGE share many member names but differ in their sets: MERGE has no input
    // procedure and no duplicates flag. Putting them side by side keeps one layout from being used
    // for the other.
    add("SortMergeReleaseReturn", [] {
        auto p = std::make_unique<PerformStatement>(at(64));
        auto so = std::make_unique<SortStatement>(at(65));
        so->set_file_name("SF");
        so->add_key("K1");
        so->add_key("K2", "descending");
        so->duplicates_in_order = true;
        so->set_input_procedure("IN-P", "IN-X");
        so->set_output_procedure("OUT-P");
        so->add_using_file("U1");
        p->add_inline_statement(std::move(so));
        auto me = std::make_unique<MergeStatement>(at(66));
        me->set_file_name("MF");
        me->add_key("K1");
        me->add_giving_file("G1");
        p->add_inline_statement(std::move(me));
        auto re = std::make_unique<ReleaseStatement>(at(67));
        re->set_record_name("SR");
        re->set_from_source("WS-R");
        p->add_inline_statement(std::move(re));
        auto rt = std::make_unique<ReturnStatement>(at(68));
        rt->set_file_name("SF");
        rt->set_into_target("WS-R");
        rt->set_at_end_clause(nodes_of(move_stmt("'Y'", "EOF")));
        // An empty NOT AT END gives no key in the built document, so the stream must leave it out
        // too and must not write an empty array.
        rt->set_not_at_end_clause(OwnedNodes{});
        p->add_inline_statement(std::move(rt));
        return p;
    });
    // INVOKE has one parameter with the default mode and one passed by VALUE; ALLOCATE uses the
    // size form, without a data item.
    add("InvokeAllocateFree", [] {
        auto p = std::make_unique<PerformStatement>(at(69));
        auto iv = std::make_unique<InvokeStatement>(at(70));
        iv->set_object_name("OBJ");
        iv->set_method_name("'run'", true);
        iv->add_using_parameter("A");
        iv->add_using_parameter("B", "VALUE");
        iv->set_returning_target("R");
        p->add_inline_statement(std::move(iv));
        auto al = std::make_unique<AllocateStatement>(at(71));
        al->set_size_expr("100");
        al->set_initialized();
        al->set_returning_target("PTR");
        p->add_inline_statement(std::move(al));
        auto fr = std::make_unique<FreeStatement>(at(72));
        fr->add_pointer_name("PTR");
        p->add_inline_statement(std::move(fr));
        return p;
    });
    return out;
}

// The parameterised tests run under the prefix AllClasses, so the plain tests below that use the
// same name form a suite of their own and get no parameter.
class StreamedStatementDocument : public ::testing::TestWithParam<StreamCase> {};

// The tree is owned by this test and compared in all four layouts, so a failure names the one case
// whose class has to be looked at.
TEST_P(StreamedStatementDocument, TextEqualsTheBuiltDocument) {
    std::unique_ptr<ASTNode> node = GetParam().make();
    expect_same_text(*node);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, StreamedStatementDocument, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(StreamedStatementDocument, EveryCaseNestedUnderOneEvaluate) {
    // All the trees at once, a few levels down, as a program holds them.
    auto evaluate = std::make_unique<EvaluateStatement>(at(1));
    evaluate->add_subject("TRUE");
    for (const StreamCase& c : cases()) {
        std::unique_ptr<ASTNode> node = c.make();
        auto when = std::make_unique<WhenClause>(at(2));
        // The case name is written into the document as the condition text, which helps to find
        // the tree concerned when the long texts differ.
        when->add_selector(WhenSelector::condition(c.name));
        // A clause takes statements, but some cases have an expression at the root. The cast
        // decides which it is; release then gives up ownership before the same pointer is wrapped
        // again, so the node has one owner throughout.
        if (auto* s = dynamic_cast<CobolStatement*>(node.get())) {
            node.release();
            when->add_statement(std::unique_ptr<CobolStatement>(s));
        } else {
            auto i = std::make_unique<IfStatement>(at(3));
            // An expression goes in as the condition of an IF. The static_cast is unchecked, so a
            // root that is not a statement has to be a CobolExpression; a case with another kind
            // of node would need a branch of its own here.
            i->set_condition(std::unique_ptr<CobolExpression>(static_cast<CobolExpression*>(node.release())));
            when->add_statement(std::move(i));
        }
        evaluate->add_when_clause(std::move(when));
    }
    expect_same_text(*evaluate);
}

// A statement class derived elsewhere that builds its own document: its
// text is still the text of that document.
class AnnotatedIf : public IfStatement {
public:
    using IfStatement::IfStatement;
    // Only to_dict is overridden, so the streaming route has to notice that the class has a
    // document of its own. The changed statement_type keeps its place among the members, and
    // annotation is added at the end.
    Json to_dict() const override {
        Json d = IfStatement::to_dict();
        d["statement_type"] = "ANNOTATED";
        d["annotation"] = 42;
        return d;
    }
};

// Derived without a document of its own: the base's members.
class PlainDerivedAdd : public AddStatement {
public:
    using AddStatement::AddStatement;
};

TEST(StreamedStatementDocument, DerivedClassesKeepTheirDocuments) {
    auto perform = std::make_unique<PerformStatement>(at(1));
    auto annotated = std::make_unique<AnnotatedIf>(at(2));
    annotated->add_then_statement(move_stmt("A", "B"));
    // Kept because ownership moves to the PERFORM in the next line. The pointer stays valid as
    // long as perform lives, which covers the checks below.
    const AnnotatedIf* raw = annotated.get();
    perform->add_inline_statement(std::move(annotated));
    auto add = std::make_unique<PlainDerivedAdd>(at(3));
    add->add_operand("1");
    add->set_target("X");
    perform->add_inline_statement(std::move(add));

    EXPECT_EQ(raw->to_dict()["annotation"], 42);
    // These searches look for the override itself. Equal texts would not be enough: they would
    // also be equal if both routes fell back to the members of IfStatement.
    EXPECT_NE(streamed(*raw, std::nullopt).find("\"annotation\": 42"), std::string::npos);
    // The same check one level down, where the derived node is reached through its parent and not
    // called directly.
    EXPECT_NE(streamed(*perform, std::nullopt).find("\"statement_type\": \"ANNOTATED\""), std::string::npos);
    expect_same_text(*perform);
}

TEST(StreamedStatementDocument, NestedDocumentWrittenIntoALargerDocument) {
    // The list of cases is a temporary, but the node made from it is independent of it and
    // outlives the statement.
    auto node = cases().front().make();
    auto i = std::make_unique<IfStatement>(at(1));
    i->add_then_statement(move_stmt("A", "B"));
    std::string text;
    JsonTextSink sink(text);
    // The caller opens and closes the array; write_nested_document adds one whole element at a
    // time. The sink has to place the comma between the two without help from either document.
    sink.begin_array();
    write_nested_document(sink, *i);
    write_nested_document(sink, *node);
    sink.end_array();
    // nested_document is the building counterpart of write_nested_document, so the reference is
    // put together in the same order: IF first, then the first case.
    EXPECT_EQ(text, platform::write_json(Json::array({nested_document(*i), nested_document(*node)})));
}

// ---- deep trees ----------------------------------------------------------------

std::unique_ptr<CobolStatement> deep_mixed_nesting(int depth) {
    // IF / inline PERFORM / EVALUATE-WHEN levels in turn, with a condition
    // on each IF and a MOVE beside each nested statement.
    std::unique_ptr<CobolStatement> cur = move_stmt("BOTTOM", "X", depth + 1);
    // Works from the innermost level outwards, without recursion, so building is not limited by
    // the stack. With depth 300 the first wrapper is i = 300, an IF around the bottom MOVE, and
    // the root is i = 1, a PERFORM, with an EVALUATE and then an IF below it.
    for (int i = depth; i > 0; --i) {
        switch (i % 3) {
            case 0: {
                auto s = std::make_unique<IfStatement>(at(i));
                s->set_condition(comparison("L" + std::to_string(i), "EQUAL", "1"));
                // The current tree is moved into the new node before cur is given that node. The
                // other way round, the tree built so far would be lost.
                s->add_then_statement(std::move(cur));
                // The sibling in the ELSE branch means that output has to continue after the deep
                // branch has closed, not just unwind brackets.
                s->add_else_statement(move_stmt("E", "Y", i));
                cur = std::move(s);
                break;
            }
            case 1: {
                auto s = std::make_unique<PerformStatement>(at(i));
                s->add_inline_statement(std::move(cur));
                cur = std::move(s);
                break;
            }
            default: {
                auto s = std::make_unique<EvaluateStatement>(at(i));
                s->add_subject("TRUE");
                auto w = std::make_unique<WhenClause>(at(i));
                // The level number appears in the selector, as it does in the IF condition, so
                // neighbouring levels differ and a swapped or skipped level changes the text.
                w->add_selector(WhenSelector::literal("'" + std::to_string(i) + "'"));
                w->add_statement(std::move(cur));
                s->add_when_clause(std::move(w));
                cur = std::move(s);
                break;
            }
        }
    }
    return cur;
}

TEST(StreamedStatementDocument, DeepNestingPastTheDirectDepth) {
    // Deep enough for the bottom-up path, shallow enough for the indented
    // layout (whose text grows with the square of the depth).
    auto root = deep_mixed_nesting(300);
    // At this depth the indented layout is still compared along with the other three.
    expect_same_text(*root);
}

TEST(StreamedStatementDocument, TenThousandLevels) {
    auto root = deep_mixed_nesting(10000);
    // Passing false leaves out the indented layout, whose leading spaces alone would dominate the
    // text at ten thousand levels. The other layouts grow in step with the depth.
    expect_same_text(*root, false);

    // The second half nests expressions instead of statements, so depth is tested along the
    // condition path as well.
    std::unique_ptr<CobolExpression> tree = comparison("A", "EQUAL", "B");
    for (int i = 0; i < 10000; ++i) {
        auto op = std::make_unique<LogicalExpression>(i % 2 ? "AND" : "OR", std::nullopt);
        // Even steps hang the tree on the right of an OR and odd steps on the left of an AND. The
        // chain therefore changes sides at each level, and the other side stays unset. The last
        // step, i = 9999, makes an AND the root.
        if (i % 2)
            op->set_left_condition(std::move(tree));
        else
            op->set_right_condition(std::move(tree));
        tree = std::move(op);
    }
    // One shallow IF carries the deep condition, so the depth here comes from the expression
    // alone. As with the statement tree, its ten thousand levels are also destroyed when the test
    // ends.
    auto deep_if = std::make_unique<IfStatement>(at(1));
    deep_if->set_condition(std::move(tree));
    expect_same_text(*deep_if, false);
}

}  // namespace
}  // namespace trellan::models::statements
