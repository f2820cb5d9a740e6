// Condition trees rendered as one line of COBOL-like text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "analysis/program_flow/condition_text.h"
#include "parsers/statements/conditions.h"
#include "platform/text.h"

namespace trellan::analysis::program_flow {
namespace {

namespace st = models::statements;
using ExprPtr = std::unique_ptr<st::CobolExpression>;
using models::SourceLocation;

// The constructors ask for a location; none of the expected texts contains it.
const SourceLocation kLoc(4, 12);

// --- builders ----------------------------------------------------------------------

ExprPtr cmp(std::string op, st::ExprValue left, st::ExprValue right = std::monostate{}) {
    // A right operand left out is std::monostate, a missing operand, which is not the same as an
    // empty text. The setters do not fill `operands`, and the fallback cases rely on that list
    // being empty unless they fill it themselves.
    auto e = std::make_unique<st::ConditionalExpression>(std::move(op), kLoc);
    e->set_left_operand(std::move(left));
    e->set_right_operand(std::move(right));
    return e;
}

// Either side may be null; such a side renders as nothing.
ExprPtr logical(std::string op, ExprPtr left, ExprPtr right) {
    auto e = std::make_unique<st::LogicalExpression>(std::move(op), kLoc);
    e->set_left_condition(std::move(left));
    e->set_right_condition(std::move(right));
    return e;
}

ExprPtr call(std::string name, std::vector<st::ExprValue> args) {
    auto f = std::make_unique<st::FunctionCall>(std::move(name), kLoc);
    // Moves each argument, so a subtree passed in becomes owned by the call node.
    for (auto& a : args) f->add_argument(std::move(a));
    return f;
}

// For calls whose arguments are all plain texts. Cases with a tree or a missing operand among the
// arguments fill the vector themselves.
std::vector<st::ExprValue> values(std::vector<std::string> texts) {
    std::vector<st::ExprValue> out;
    for (auto& t : texts) out.emplace_back(std::move(t));
    return out;
}

// Without `raw` the node has no raw_condition at all; Json("") stores one that is empty. Both
// cases are in the table and both end at the expression type.
ExprPtr plain(std::string type, std::vector<std::string> operands, std::optional<platform::Json> raw = std::nullopt) {
    auto e = std::make_unique<st::CobolExpression>(std::move(type), kLoc);
    e->operands = std::move(operands);
    if (raw) e->set_metadata("raw_condition", *raw);
    return e;
}

// --- the table of trees ------------------------------------------------------------

struct TreeCase {
    std::string name;
    // A factory and not a tree, because the table is built from an initializer list, which copies
    // its elements, and an ExprPtr cannot be copied.
    std::function<ExprPtr()> make;
    std::string text;
};

// A node that cannot be written from its parts falls back to its first operand text, then to a
// raw_condition that is not empty, then to its expression type. "until wrapper" shows the first
// step winning over the second, and "undecomposed comparison without raw words" reaches the last.
std::vector<TreeCase> tree_cases() {
    return {
        {"null", [] { return ExprPtr(); }, ""},
        {"and of two relations",
         [] { return logical("AND", cmp("EQUAL", "WS-AGE", "17"), cmp("GREATER", "WS-CODE", "2")); },
         "WS-AGE = 17 AND WS-CODE > 2"},
        {"left-deep chain",
         [] {
             // A logical child of a logical node gets parentheses even under the same operator, so
             // the text shows the shape of the tree and needs no rule of precedence.
             return logical("AND", logical("AND", cmp("EQUAL", "A", "1"), cmp("EQUAL", "B", "2")),
                            cmp("EQUAL", "D", "3"));
         },
         "(A = 1 AND B = 2) AND D = 3"},
        {"right child",
         [] {
             // The same holds on the right side; relations beside it stay bare.
             return logical("OR", cmp("EQUAL", "A", "1"),
                            logical("AND", cmp("EQUAL", "B", "2"), cmp("EQUAL", "D", "3")));
         },
         "A = 1 OR (B = 2 AND D = 3)"},
        {"null left condition", [] { return logical("AND", nullptr, cmp("EQUAL", "B", "2")); }, "AND B = 2"},
        {"null both", [] { return logical("AND", nullptr, nullptr); }, "AND"},
        {"null right operand", [] { return cmp("EQUAL", "A"); }, "A ="},
        {"not equal", [] { return cmp("NOT_EQUAL", "WS-CODE", "SPACES"); }, "WS-CODE <> SPACES"},
        {"less", [] { return cmp("LESS", "A", "B"); }, "A < B"},
        {"less or equal", [] { return cmp("LESS_OR_EQUAL", "A", "B"); }, "A <= B"},
        {"function call operand",
         [] { return cmp("GREATER_OR_EQUAL", "WS-TOTAL", call("LENGTH", values({"WS-NAME"}))); },
         "WS-TOTAL >= LENGTH(WS-NAME)"},
        {"condition name", [] { return cmp("CONDITION_NAME", "END-OF-FILE"); }, "END-OF-FILE"},
        {"sign test", [] { return cmp("IS NOT POSITIVE", "WS-B"); }, "WS-B IS NOT POSITIVE"},
        {"class test", [] { return cmp("IS NUMERIC", "WS-B"); }, "WS-B IS NUMERIC"},
        {"function with arguments", [] { return call("MAX", values({"A", "B"})); }, "MAX(A, B)"},
        {"function without arguments", [] { return call("CURRENT-DATE", {}); }, "CURRENT-DATE()"},
        {"same operator parenthesised",
         [] { return logical("OR", logical("OR", cmp("EQUAL", "A", "1"), cmp("EQUAL", "B", "2")), cmp("EQUAL", "C", "3")); },
         "(A = 1 OR B = 2) OR C = 3"},
        {"logical operands of a relation are not parenthesised",
         [] { return cmp("EQUAL", logical("AND", cmp("EQUAL", "A", "1"), nullptr), "X"); }, "A = 1 AND = X"},
        // Fallbacks.
        {"lower-case operator, no operands", [] { return cmp("equal", "A", "1"); }, "COMPARISON"},
        {"lower-case operator with operands",
         [] {
             // The operator match is exact, so "equal" has no symbol, and the operand text set on
             // the next line is used in place of A and 1.
             auto e = cmp("equal", "A", "1");
             e->operands = {"A equal 1"};
             return e;
         },
         "A equal 1"},
        {"null left operand with a raw condition",
         [] {
             // The left side is missing, not blank, so no relation is written and the raw words
             // are taken. Compare "blank relation", where a left text of one blank does give a
             // relation, trimmed to "=".
             auto e = cmp("EQUAL", std::monostate{}, "1");
             e->set_metadata("raw_condition", "= 1");
             return e;
         },
         "= 1"},
        {"undecomposed comparison with raw words",
         [] { return plain("COMPARISON", {}, platform::Json("WS-A IS ALPHABETIC-LOWER")); }, "WS-A IS ALPHABETIC-LOWER"},
        {"undecomposed comparison without raw words", [] { return plain("COMPARISON", {}); }, "COMPARISON"},
        {"empty raw words", [] { return plain("COMPARISON", {}, platform::Json("")); }, "COMPARISON"},
        {"raw words that are no text", [] { return plain("COMPARISON", {}, platform::Json(42)); }, "42"},
        {"until wrapper", [] { return plain("UNTIL", {"WS-EOF = 'Y'"}, platform::Json("other words")); },
         "WS-EOF = 'Y'"},
        {"until wrapper with a decomposed tree",
         [] {
             // The operand text and the attached tree give the same words, so the case fixes the
             // result and not which of the two supplied it.
             auto w = plain("UNTIL", {"WS-EOF = 'Y'"});
             w->set_condition_tree(cmp("EQUAL", "WS-EOF", "'Y'"));
             return w;
         },
         "WS-EOF = 'Y'"},
        {"operand wrapper keeps its text", [] { return plain("OPERAND", {"  X  "}); }, "  X  "},
        {"other expression class", [] {
             // Arithmetic nodes have no rule of their own. Their operand list is empty and there
             // are no raw words, so only the type name comes out, without A and 1.
             auto a = std::make_unique<st::ArithmeticExpression>("+", kLoc);
             a->set_left_operand(std::string("A"));
             a->set_right_operand(std::string("1"));
             return ExprPtr(std::move(a));
         },
         "ARITHMETIC"},
        {"condition name with the empty text",
         [] {
             // An empty text is still a left operand, so the empty result stands. If it were taken
             // for missing, the fallback would print "never".
             auto e = cmp("CONDITION_NAME", "");
             e->operands = {"never"};
             return e;
         },
         ""},
        {"function arguments are not parenthesised",
         [] {
             // Only a logical parent adds parentheses. Here the commas already keep the arguments
             // apart.
             std::vector<st::ExprValue> args;
             args.emplace_back(logical("AND", cmp("EQUAL", "A", "1"), cmp("EQUAL", "B", "2")));
             args.emplace_back(cmp("LESS", "C", "3"));
             return call("F", std::move(args));
         },
         "F(A = 1 AND B = 2, C < 3)"},
        {"null argument",
         [] {
             // A missing argument writes nothing but keeps its place between the commas, so the
             // positions of the others can still be read.
             std::vector<st::ExprValue> args;
             args.emplace_back(std::string("A"));
             args.emplace_back(std::monostate{});
             args.emplace_back(std::string("B"));
             return call("F", std::move(args));
         },
         "F(A, , B)"},
        // Trimming: both ends of AND/OR and relation texts, nothing inside.
        {"relation operands keep inner blanks", [] { return cmp("EQUAL", " A ", " 1 "); }, "A  =  1"},
        {"blank relation", [] { return cmp("EQUAL", " ", std::monostate{}); }, "="},
        {"class test is not trimmed", [] { return cmp("IS NUMERIC", ""); }, " IS NUMERIC"},
        {"class test at the start of an AND",
         [] { return logical("AND", cmp("IS NUMERIC", ""), cmp("EQUAL", "B", "2")); }, "IS NUMERIC AND B = 2"},
        {"function name blanks trimmed by the enclosing relation",
         [] { return cmp("EQUAL", call(" F", {}), "1 "); }, "F() = 1"},
        {"trimmed relation beside a parenthesised child",
         [] { return logical("OR", cmp("EQUAL", " ", std::monostate{}), logical("AND", nullptr, nullptr)); },
         "= OR (AND)"},
        {"empty operator", [] { return logical("", cmp("EQUAL", "A", "1"), cmp("EQUAL", "B", "2")); },
         "A = 1  B = 2"},
        {"non-ASCII names",
         [] { return logical("AND", cmp("EQUAL", "MONTANT-É", "'ÄÖ'"), cmp("CONDITION_NAME", "FIN-DÉJÀ")); },
         "MONTANT-É = 'ÄÖ' AND FIN-DÉJÀ"},
        {"Unicode white space is trimmed", [] { return cmp("EQUAL", "\u3000A", "B\u00A0"); }, "A = B"},
    };
}

TEST(RenderConditionTest, TreeToText) {
    for (const TreeCase& c : tree_cases()) {
        ExprPtr tree = c.make();
        EXPECT_EQ(render_condition_text(tree.get()), c.text) << c.name;
        // The appending form must leave what is already in the string alone. The prefix ends in a
        // blank, so trimming that reached past the start of the new text would be seen: the null
        // tree has to leave "IF " as it is.
        std::string appended = "IF ";
        render_condition_text_into(appended, tree.get());
        EXPECT_EQ(appended, "IF " + c.text) << c.name;
    }
}

TEST(RenderConditionTest, RenderConditionalHasNoTextForUnstructuredNodes) {
    // In each of these four nodes something needed is absent: an operator with a symbol, or a left
    // operand. COMPARISON fails on the operator even though both of its operands are present.
    auto lower = cmp("equal", "A", "1");
    auto no_left = cmp("EQUAL", std::monostate{}, "1");
    auto comparison = cmp("COMPARISON", "A", "1");
    auto is_no_left = cmp("IS NUMERIC", std::monostate{});
    // The casts hold because cmp creates exactly this class.
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*lower)), std::nullopt);
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*no_left)), std::nullopt);
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*comparison)), std::nullopt);
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*is_no_left)), std::nullopt);

    // An empty text is a result, whereas std::nullopt sends the caller to the fallbacks; the two
    // must not be merged.
    auto name = cmp("CONDITION_NAME", "");
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*name)), std::optional<std::string>(""));
    auto rel = cmp("GREATER", "A", "1");
    EXPECT_EQ(_render_conditional(static_cast<st::ConditionalExpression&>(*rel)), std::optional<std::string>("A > 1"));
}

TEST(RenderConditionTest, RenderValue) {
    // Blanks survive here, since trimming is done by the enclosing relation or AND/OR and not for
    // a single value.
    EXPECT_EQ(_render_value(st::ExprOperand(std::string("  A "))), "  A ");
    EXPECT_EQ(_render_value(st::ExprOperand(std::monostate{})), "");
    auto node = cmp("EQUAL", "A", "1");
    EXPECT_EQ(_render_value(st::ExprOperand(static_cast<const st::CobolExpression*>(node.get()))), "A = 1");
    // A null node gives the empty text, just as a missing operand does.
    EXPECT_EQ(_render_value(st::ExprOperand(static_cast<const st::CobolExpression*>(nullptr))), "");
}

TEST(RenderConditionTest, SymbolTable) {
    // Checked first and fatally, because the loop below indexes the table by the length of
    // `expected`. The loop also fixes the order of the entries.
    ASSERT_EQ(_COMPARISON_SYMBOLS.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"EQUAL", "="}, {"GREATER", ">"}, {"LESS", "<"}, {"GREATER_OR_EQUAL", ">="}, {"LESS_OR_EQUAL", "<="},
        {"NOT_EQUAL", "<>"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(_COMPARISON_SYMBOLS[i].op, expected[i].first);
        EXPECT_EQ(_COMPARISON_SYMBOLS[i].symbol, expected[i].second);
    }
}

// --- against the rules written out recursively ----------------------------------------

std::string strip_text(const std::string& s) { return std::string(platform::strip(s)); }

// Declared ahead because reference and reference_value call each other.
std::string reference(const st::CobolExpression* e);

// A text is returned untouched; anything else goes on as a node, and a null one ends as the empty
// text.
std::string reference_value(const st::ExprOperand& cell) {
    if (const std::string* t = st::operand_text(cell)) return *t;
    return reference(st::operand_node(cell));
}

// Recursion is acceptable here because the generated trees are shallow and the chains have at most
// 61 links; the deep trees further down are compared with written-out texts instead.
std::string reference(const st::CobolExpression* e) {
    if (!e) return "";
    if (const auto* l = dynamic_cast<const st::LogicalExpression*>(e)) {
        // Parentheses depend on the class of the child and not on its text, so an AND with both
        // sides missing is still written as (AND).
        auto side = [](const st::CobolExpression* c) {
            std::string t = reference(c);
            return dynamic_cast<const st::LogicalExpression*>(c) ? "(" + t + ")" : t;
        };
        // Trimmed after joining, which removes the blank left by a missing side: "" + " AND " + "B
        // = 2" becomes "AND B = 2".
        return strip_text(side(l->left_condition()) + " " + l->op + " " + side(l->right_condition()));
    }
    if (const auto* f = dynamic_cast<const st::FunctionCall*>(e)) {
        std::string t = f->function_name + "(";
        for (std::size_t i = 0; i < f->arguments().size(); ++i) {
            if (i) t += ", ";
            t += reference_value(f->arguments()[i]);
        }
        // Not trimmed, so blanks in front of a function name stay until an enclosing relation or
        // AND/OR removes them.
        return t + ")";
    }
    if (const auto* c = dynamic_cast<const st::ConditionalExpression*>(e)) {
        // Only std::monostate counts as missing; an empty or blank text is a left operand.
        const bool has_left = !std::holds_alternative<std::monostate>(c->left_operand());
        for (const auto& s : _COMPARISON_SYMBOLS)
            if (s.op == c->op && has_left) {
                const std::string right = std::holds_alternative<std::monostate>(c->right_operand())
                                              ? ""
                                              : reference_value(c->right_operand());
                // Only the outer ends are trimmed: " A " and " 1 " give "A  =  1", with the inner
                // blanks kept.
                return strip_text(reference_value(c->left_operand()) + " " + std::string(s.symbol) + " " + right);
            }
        if (c->op == "CONDITION_NAME" && has_left) return reference_value(c->left_operand());
        // Sign and class tests carry their words in the operator, so it is appended as it stands.
        // The text is not trimmed, and an empty left operand leaves a leading blank.
        if (c->op.rfind("IS", 0) == 0 && has_left) return reference_value(c->left_operand()) + " " + c->op;
    }
    // The raw_condition step is left out because no generated tree carries one.
    if (!e->operands.empty()) return e->operands.front();
    return e->expression_type;
}

// Makes random trees from a seed, with many missing sides, blank texts and operators without a
// symbol, so that the fallbacks and the trimming are reached often.
class TreeGen {
public:
    explicit TreeGen(std::uint32_t seed) : rng_(seed) {}

    // At depth 0 only the first two cases can be drawn. The others pass on depth - 1, directly or
    // through value(), so every tree ends.
    ExprPtr tree(int depth) {
        switch (pick(depth > 0 ? 6 : 2)) {
            // C++ does not fix the order in which these arguments are evaluated, so one seed may
            // give other trees under another compiler. The comparison holds for whichever tree
            // results, but a reported tree number belongs to the build that printed it.
            case 0: return cmp(op(), value(depth), pick(4) ? value(depth) : st::ExprValue(std::monostate{}));
            case 1: return plain("COMPARISON", pick(2) ? std::vector<std::string>{text()} : std::vector<std::string>{});
            case 2:
            case 3: return logical(pick(3) ? "AND" : text(), pick(5) ? tree(depth - 1) : nullptr,
                                   pick(5) ? tree(depth - 1) : nullptr);
            case 4: {
                std::vector<st::ExprValue> args;
                // Zero to two arguments, so calls with empty parentheses occur too.
                for (int i = pick(3); i > 0; --i) args.push_back(value(depth));
                return call(text(), std::move(args));
            }
            default: return cmp(pick(2) ? "IS NUMERIC" : "CONDITION_NAME", value(depth));
        }
    }

private:
    std::mt19937 rng_;

    // Gives 0 to n - 1; n must be above zero.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    std::string text() {
        // Tab, no-break space and ideographic space are there to test trimming beyond the plain
        // blank, and É to test that multi-byte letters are left whole.
        static const std::vector<std::string> pieces = {"", " ", "A", " B ", "\t", "C-1", "\u00A0", "D\u3000", "É"};
        std::string t;
        // Runs down to 0 inclusive, so a text has one to three pieces, which may all be empty.
        for (int i = pick(3); i >= 0; --i) t += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
        return t;
    }
    std::string op() {
        // "equal" and "COMPARISON" have no symbol and lead to the fallbacks.
        static const std::vector<std::string> ops = {"EQUAL", "NOT_EQUAL", "LESS", "equal", "COMPARISON", "GREATER"};
        return ops[static_cast<std::size_t>(pick(static_cast<int>(ops.size())))];
    }
    st::ExprValue value(int depth) {
        // One value in six is missing and one in six is a subtree. At depth 0 the subtree draw
        // falls through to a text, which stops the recursion.
        const int k = pick(6);
        if (k == 0) return std::monostate{};
        if (k == 1 && depth > 0) return tree(depth - 1);
        return text();
    }
};

TEST(RenderConditionTest, AgreesWithTheRecursiveRulesOnGeneratedTrees) {
    TreeGen gen(20240601);
    for (int i = 0; i < 3000; ++i) {
        ExprPtr t = gen.tree(5);
        // Stops at the first difference, since later ones would mostly repeat it.
        ASSERT_EQ(render_condition_text(t.get()), reference(t.get())) << "tree " << i;
    }
}

// Long chains down the left side, as the condition builder makes them, over generated
// leaves: the chain is written in one pass per node, and plain relations at once, so
// white space, empty and missing sides and nested right sides must give the same text.
TEST(RenderConditionTest, LeftChainsAgreeWithTheRecursiveRules) {
    TreeGen gen(20261219);
    // The first two are the usual operators. The last three, with blanks around them or nothing
    // but blanks, test trimming where an operator meets a missing side.
    const std::vector<std::string> ops = {"OR", "AND", " OR ", "", "\u3000"};
    for (int i = 0; i < 300; ++i) {
        // Every seventh chain starts from a missing left side.
        ExprPtr chain = i % 7 ? gen.tree(2) : nullptr;
        const int length = 2 + i % 60;
        for (int k = 0; k < length; ++k) {
            ExprPtr right = (i + k) % 9 ? gen.tree(2) : nullptr;
            // Wraps the right side after it may have become null, so half-empty nested conditions
            // occur: for i = 0 and k = 0 it is B = 2 OR nothing, written as (B = 2 OR).
            if ((i + k) % 13 == 0) right = logical("OR", cmp("EQUAL", "B", "2"), std::move(right));
            // OR and AND alternate along the chain; when i + k is a multiple of 11, one of the
            // three odd operators is taken instead.
            chain = logical(ops[static_cast<std::size_t>((i + k) % 11 ? (k % 2) : 2 + k % 3)], std::move(chain),
                            std::move(right));
        }
        ASSERT_EQ(render_condition_text(chain.get()), reference(chain.get())) << "chain " << i;
    }
}

// --- deep trees ------------------------------------------------------------------------

TEST(RenderConditionTest, TenThousandOrsFromTheConditionBuilder) {
    std::vector<std::string> tokens;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        // Puts OR between relations only, giving 9999 ORs for 10000 relations.
        if (i) tokens.push_back("OR");
        tokens.push_back("A" + std::to_string(i));
        tokens.push_back("=");
        tokens.push_back(std::to_string(i));
    }
    auto tree = parsers::statements::build_condition_expression(tokens, kLoc);
    ASSERT_TRUE(tree);
    const std::string text = render_condition_text(tree.get());
    // A second rendering must agree, so the first one may not change the tree.
    EXPECT_EQ(text, render_condition_text(tree.get()));
    // Left-deep: every OR but the top one opens a parenthesis at the start.
    EXPECT_EQ(text.find_first_not_of('('), static_cast<std::size_t>(n - 2));
    // Past the 9998 opening parentheses, these 15 characters are the innermost pair of relations.
    EXPECT_EQ(text.substr(n - 2, 15), "A0 = 0 OR A1 = ");
    const std::string tail = "A9998 = 9998) OR A9999 = 9999";
    // Guards the subtraction below, which is unsigned and would wrap round if the text were
    // shorter than the tail.
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(RenderConditionTest, DeepTreesOfEveryShapeRenderWithoutRecursion) {
    // One stack frame per level would be too many at this depth, so rendering has to keep its own
    // stack. The trees are also destroyed when the test ends, at the same depth.
    const std::size_t n = 100000;
    auto repeat = [](std::string_view piece, std::size_t times) {
        std::string out;
        out.reserve(piece.size() * times);
        for (std::size_t i = 0; i < times; ++i) out.append(piece);
        return out;
    };

    // Right-deep AND chain: each level parenthesises the one below it.
    ExprPtr right = logical("AND", cmp("EQUAL", "A", "1"), cmp("EQUAL", "Z", "0"));
    // Starts at 1 because the innermost AND exists already. That makes n nodes, of which all but
    // the outermost are in parentheses, hence n - 1 on each side.
    for (std::size_t i = 1; i < n; ++i) right = logical("AND", cmp("EQUAL", "A", "1"), std::move(right));
    EXPECT_EQ(render_condition_text(right.get()), repeat("A = 1 AND (", n - 1) + "A = 1 AND Z = 0" + repeat(")", n - 1));

    // Function calls nested through their arguments.
    ExprPtr calls = cmp("CONDITION_NAME", "X");
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<st::ExprValue> args;
        // The tree so far moves into the argument list, and the variable then takes the new call
        // that owns it.
        args.emplace_back(std::move(calls));
        calls = call("F", std::move(args));
    }
    EXPECT_EQ(render_condition_text(calls.get()), repeat("F(", n) + "X" + repeat(")", n));

    // Relations nested through their right operands, each trimmed.
    ExprPtr relations = cmp("CONDITION_NAME", "X");
    // Each level writes a blank left side, "=" and the level below. Trimming removes the leading
    // blanks, so a level adds exactly "= " in front.
    for (std::size_t i = 0; i < n; ++i) relations = cmp("EQUAL", std::string(" "), std::move(relations));
    EXPECT_EQ(render_condition_text(relations.get()), repeat("= ", n) + "X");
}

}  // namespace
}  // namespace trellan::analysis::program_flow
