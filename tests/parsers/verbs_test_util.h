// Helpers of the arithmetic and verb parser tests: a registry with the
// statement parsers, a context on a recording host, and a compact text form
// of COMPUTE trees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "parsers/framework/registry.h"
#include "models/statements/base.h"
#include "parsers/divisions/procedure_registry.h"
#include "procedure_test_util.h"

namespace trellan::testing {

inline const parsers::framework::StatementParserRegistry& verbs_registry() {
    static const auto registry = parsers::divisions::create_statement_registry();
    return *registry;
}

// A stream over free-form text with a context that records into `host`.
struct ParsedText {
    RecordingHost host;
    parsers::framework::ITokenStream stream;
    std::unique_ptr<parsers::framework::ParseContext> context;

    // The text starts in area B (column 13); later lines as written.
    explicit ParsedText(const std::string& text, models::ErrorRecoveryMode mode = models::ErrorRecoveryMode::COLLECT_ALL)
        : stream(stream_of("            " + text)) {
        host.mode = mode;
        context = std::make_unique<parsers::framework::ParseContext>(&host, &verbs_registry());
        stream.context = context.get();
        stream.registry = &verbs_registry();
        stream.host = &host;
    }
    // The next statement through the registry (null when no parser takes it).
    models::NodePtr next() {
        while (stream.peek() && stream.peek()->type == lexer::TokenType::NEWLINE) stream.consume();
        const parsers::framework::IStatementParser* p = verbs_registry().find_parser(stream);
        return p ? p->parse(stream, context.get()) : nullptr;
    }
    std::string next_value() const { return stream.peek() ? stream.peek()->value : "<end>"; }
};

// "(+ X (* Y Z))", "(NEGATE X)", "MAX[X;(+ Y 1)]", "OPERAND[X]".
inline std::string render(const models::statements::ExprOperand& cell);
inline std::string render(const models::statements::CobolExpression* e) {
    using namespace models::statements;
    if (!e) return "<none>";
    if (auto* a = dynamic_cast<const ArithmeticExpression*>(e)) {
        if (a->op == "NEGATE") return "(NEGATE " + render(a->right_operand()) + ")";
        return "(" + a->op + " " + render(a->left_operand()) + " " + render(a->right_operand()) + ")";
    }
    if (auto* f = dynamic_cast<const FunctionCall*>(e)) {
        std::string out = f->function_name + "[";
        for (std::size_t i = 0; i < f->arguments().size(); ++i) {
            if (i) out += ";";
            out += render(f->arguments()[i]);
        }
        return out + "]";
    }
    std::string out = e->expression_type + "[";
    for (std::size_t i = 0; i < e->operands.size(); ++i) out += (i ? ";" : "") + e->operands[i];
    return out + "]";
}
inline std::string render(const models::statements::ExprOperand& cell) {
    if (auto* s = models::statements::operand_text(cell)) return *s;
    if (auto* n = models::statements::operand_node(cell)) return render(n);
    return "<null>";
}

template <class T>
T* as(const models::NodePtr& n) {
    return dynamic_cast<T*>(n.get());
}

}  // namespace trellan::testing
