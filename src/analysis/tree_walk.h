// Helpers of the analyses that walk a whole program tree over `children`.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "models/ast_node.h"

namespace trellan::analysis::tree_walk {

// Pre-order over children (a node before its children, children in order)
// on an explicit stack, so that no depth of tree deepens the call stack.
// A tree is larger than the caches, and its nodes lie apart, so the walk
// asks for memory ahead of its turn: the nodes that come off the stack
// eight and four places from now (their first lines, then their child
// lists), and the first children of a node as they are pushed. A wide
// list (every paragraph of a division) is not asked for all at once: most
// of it would leave the caches again before its turn.
template <class Node, class Visit>
void preorder(Node& root, Visit&& visit) {
    constexpr std::size_t kFar = 8, kNear = 4, kFirst = 4;
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        const std::size_t depth = stack.size();
        if (depth >= kFar) {
            __builtin_prefetch(stack[depth - kFar]);
            __builtin_prefetch(&stack[depth - kFar]->children());
        }
        if (depth >= kNear) {
            const auto& later = stack[depth - kNear]->children();
            if (!later.empty()) __builtin_prefetch(later.data());
        }
        visit(*node);
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (*it) stack.push_back(it->get());
        for (std::size_t k = depth; k < stack.size() && k < depth + kFirst; ++k) {
            Node* next = stack[stack.size() - 1 - (k - depth)];
            __builtin_prefetch(next);
            __builtin_prefetch(&next->children());
        }
    }
}

// What a walk looks for in a node, told by `classify` from the node's
// dynamic type and kept per type: most nodes then cost one look at their
// type instead of a chain of dynamic_casts. `Tag` tells the callers' tables
// apart.
template <class Tag, class Kind, class Classify>
Kind kind_of(const models::ASTNode& node, Classify&& classify) {
    struct Seen {
        const std::type_info* type;
        Kind kind;
    };
    thread_local std::vector<Seen> seen;
    const std::type_info* type = &typeid(node);
    for (const Seen& s : seen)
        if (s.type == type) return s.kind;
    const Kind kind = classify(node);
    seen.push_back({type, kind});
    return kind;
}

}  // namespace trellan::analysis::tree_walk
