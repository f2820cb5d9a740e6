// Helpers of the analyses that walk a whole program tree over `children`.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "models/ast_node.h"

namespace trellan::analysis::tree_walk {

// Pre-order over children (a node before its children, children in order)
// on an explicit stack, so that no depth of tree deepens the call stack.
// A tree is larger than the caches, and its nodes lie apart: each child is
// asked for from memory as it is pushed, which helps the siblings that the
// walk reaches after the first child's subtree.
template <class Node, class Visit>
void preorder(Node& root, Visit&& visit) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        visit(*node);
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!*it) continue;
            __builtin_prefetch(it->get());
            __builtin_prefetch(&(*it)->children());
            stack.push_back(it->get());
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
