// Helpers of the analyses that walk a whole program tree over `children`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "models/ast_node.h"
#include "models/program.h"

namespace trellan::analysis::tree_walk {

// Asks for a node's first line and its list of children, a few steps
// before the walk reads them. (Always inlined: see platform/prefetch.h.)
[[gnu::always_inline]] inline void prefetch_node(const models::ASTNode* node) {
    __builtin_prefetch(node);
    __builtin_prefetch(&node->children());
}
// Asks for the first line of a node's children.
[[gnu::always_inline]] inline void prefetch_children(const models::ASTNode* node) {
    const auto& kids = node->children();
    if (!kids.empty()) __builtin_prefetch(kids.data());
}

// The read-ahead of a walk on an explicit stack, as a node comes off it:
// the nodes that come off the stack eight and four places from now (their
// first lines and child lists, then their children). `node_of` gives the
// node of a stack entry.
template <class Stack, class NodeOf>
[[gnu::always_inline]] inline void prefetch_stack_ahead(const Stack& stack, NodeOf&& node_of) {
    constexpr std::size_t kFar = 8, kNear = 4;
    const std::size_t depth = stack.size();
    if (depth >= kFar) prefetch_node(node_of(stack[depth - kFar]));
    if (depth >= kNear) prefetch_children(node_of(stack[depth - kNear]));
}

// Pre-order over children (a node before its children, children in order)
// on an explicit stack, so that no depth of tree deepens the call stack.
// A tree is larger than the caches, and its nodes lie apart, so the walk
// asks for memory ahead of its turn (prefetch_stack_ahead), and for the
// first children of a node as they are pushed. A wide list (every
// paragraph of a division) is not asked for all at once: most of it would
// leave the caches again before its turn.
template <class Node, class Visit>
void preorder(Node& root, Visit&& visit) {
    constexpr std::size_t kFirst = 4;
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        const std::size_t depth = stack.size();
        prefetch_stack_ahead(stack, [](Node* n) { return n; });
        visit(*node);
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (*it) stack.push_back(it->get());
        for (std::size_t k = depth; k < stack.size() && k < depth + kFirst; ++k)
            prefetch_node(stack[stack.size() - 1 - (k - depth)]);
    }
}

// The program and its contained programs, each before those it contains
// (contained programs in order), on an explicit stack.
template <class Visit>
void for_each_program(const models::CobolProgram& root, Visit&& visit) {
    std::vector<const models::CobolProgram*> programs{&root};
    while (!programs.empty()) {
        const models::CobolProgram* program = programs.back();
        programs.pop_back();
        for (auto it = program->contained_programs().rbegin(); it != program->contained_programs().rend(); ++it)
            programs.push_back(*it);
        visit(*program);
    }
}

// What a walk looks for in a node, told by `classify` from the node's
// dynamic type and kept per type: most nodes then cost one look at their
// type instead of a chain of dynamic_casts. A small direct-mapped table of
// the types met last stands in front of the list of every type met, so
// that nearly every look-up is one comparison. `Tag` tells the callers'
// tables apart.
namespace detail {
template <class Kind>
struct SeenType {
    const std::type_info* type = nullptr;
    Kind kind{};
};
// The way of a type the table in front does not hold: the list of every
// type met, then the class tests.
template <class Tag, class Kind, class Classify>
[[gnu::noinline]] Kind kind_of_type(const models::ASTNode& node, SeenType<Kind>& slot, Classify& classify) {
    thread_local std::vector<SeenType<Kind>> seen;
    const std::type_info* type = &typeid(node);
    for (const SeenType<Kind>& s : seen)
        if (s.type == type) {
            slot = s;
            return s.kind;
        }
    seen.push_back({type, classify(node)});
    slot = seen.back();
    return slot.kind;
}
}  // namespace detail

template <class Tag, class Kind, class Classify>
[[gnu::always_inline]] inline Kind kind_of(const models::ASTNode& node, Classify&& classify) {
    constexpr std::size_t kRecent = 64;
    thread_local std::array<detail::SeenType<Kind>, kRecent> recent{};
    const std::type_info* type = &typeid(node);
    detail::SeenType<Kind>& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kRecent];
    if (slot.type == type) return slot.kind;
    return detail::kind_of_type<Tag, Kind>(node, slot, classify);
}

// `bit` when the node is a T (a class derived from T included), else 0: the
// terms of a kind made of class bits.
template <class T>
std::uint32_t bit_if(const models::ASTNode& node, std::uint32_t bit) {
    return dynamic_cast<const T*>(&node) ? bit : 0;
}

}  // namespace trellan::analysis::tree_walk
