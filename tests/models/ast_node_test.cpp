/*
 * Checks the syntax tree base node through small trees built from concrete test nodes whose class
 * name can be changed per object. Walks and lookups are turned into lists of node types, so one
 * comparison covers both content and order. The fixture tree is held by its root pointer, and the
 * other fixture members are raw pointers that dangle once their subtree is dropped. Several tests
 * depend on call order, because type lookups are cached per node and adding or removing a child,
 * not relabelling a node, discards those caches. Later tests cover validation, shared type names
 * and optional fields stored out of line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "models/ast_node.h"
#include "platform/errors.h"

using namespace trellan::models;
using trellan::platform::Json;

namespace {

// A plain node whose dictionary lists its children (built without recursion).
class TestNode : public ASTNode {
public:
    // The default location keeps ordinary test nodes valid for ASTValidator; a test that wants a
    // missing location passes nullopt.
    TestNode(std::string type, std::optional<SourceLocation> loc = SourceLocation(1, 1), std::string name = "T")
        : ASTNode(std::move(type), loc), name_(std::move(name)) {}
    // Reads a per-object string, so a test can make one node answer to another class name without
    // declaring a new type.
    std::string class_name() const override { return cls_; }
    Json to_dict() const override {
        // Post-order over an explicit stack: each node's document is finished
        // after its children's.
        struct Item {
            const ASTNode* node;
            // Index of the next child to open. It lets a node resume where it stopped once a
            // child's document is finished.
            std::size_t next;
            Json doc;
        };
        std::vector<Item> stack;
        auto start = [](const ASTNode* n) {
            Json d = Json::object();
            d["node_type"] = n->node_type;
            d["children"] = Json::array();
            return Item{n, 0, std::move(d)};
        };
        stack.push_back(start(this));
        while (true) {
            // Taken afresh on every turn, because pushing or popping the vector can invalidate the
            // reference.
            Item& top = stack.back();
            if (top.next < top.node->child_count()) {
                // The index moves on before the child is pushed, so returning to this node picks
                // the next sibling. R with children A and B goes through 0, 1 and 2, and is closed
                // at 2.
                const ASTNode* c = top.node->children()[top.next++].get();
                stack.push_back(start(c));
                continue;
            }
            // The document is moved out before the pop destroys its item. Children finish in list
            // order, so appending to the parent's array keeps that order; with no parent left,
            // this is the result.
            Json done = std::move(top.doc);
            stack.pop_back();
            if (stack.empty()) return done;
            stack.back().doc["children"].push_back(std::move(done));
        }
    }
    std::string cls_ = "TestNode";
    std::string name_;
};

class SectionNode : public TestNode {
public:
    // Fills the node's own section name, which takes precedence over a section stored with
    // set_division_context. The class name is fixed below, so changing cls_ has no effect on this
    // type.
    explicit SectionNode(std::string name) : TestNode("Section") { own_section_name_ = std::move(name); }
    std::string class_name() const override { return "SectionNode"; }
};

std::unique_ptr<TestNode> node(std::string type, std::optional<SourceLocation> loc = SourceLocation(1, 1)) {
    return std::make_unique<TestNode>(std::move(type), loc);
}

// Flattens a node list to type names, so a failed comparison prints readable text instead of
// addresses.
std::vector<std::string> types(const NodeList& nodes) {
    std::vector<std::string> out;
    for (auto* n : nodes) out.push_back(n->node_type);
    return out;
}

// R(A(A1, A2), B(B1))
struct SampleTree : ::testing::Test {
    // Members are initialised in declaration order, so each parent must stand above the children
    // added to it. The root owns the whole tree; add_child takes ownership and hands back a plain
    // pointer.
    std::unique_ptr<TestNode> r = node("R");
    ASTNode* a = r->add_child(node("A"));
    ASTNode* a1 = a->add_child(node("A1"));
    ASTNode* a2 = a->add_child(node("A2"));
    ASTNode* b = r->add_child(node("B"));
    ASTNode* b1 = b->add_child(node("B1"));
};

}  // namespace

TEST_F(SampleTree, WalkOrdersRootAndPath) {
    EXPECT_EQ(types(r->depth_first_nodes()), (std::vector<std::string>{"R", "A", "A1", "A2", "B", "B1"}));
    EXPECT_EQ(types(r->breadth_first_nodes()), (std::vector<std::string>{"R", "A", "B", "A1", "A2", "B1"}));
    // The path includes both ends, so a node without a parent, such as the leaf below, yields a
    // path of just itself.
    EXPECT_EQ(types(a2->get_path_from_root()), (std::vector<std::string>{"R", "A", "A2"}));
    EXPECT_EQ(b1->get_root(), r.get());
    auto leaf = node("L");
    EXPECT_EQ(leaf->depth_first_nodes().size(), 1u);
    EXPECT_EQ(leaf->breadth_first_nodes().size(), 1u);
    EXPECT_EQ(leaf->get_root(), leaf.get());
    EXPECT_EQ(leaf->get_path_from_root(), NodeList{leaf.get()});
}

TEST_F(SampleTree, WalksStopWhenTheVisitorSaysSo) {
    std::vector<std::string> seen;
    r->traverse_depth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        // Returning false ends the whole walk, not just this branch: A2, B and B1 stay unseen. The
        // stopping node has already been recorded, so it is the last entry.
        return n.node_type != "A1";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "A", "A1"}));
    seen.clear();
    r->traverse_breadth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        return n.node_type != "B";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "A", "B"}));
}

TEST_F(SampleTree, DepthFirstReadsChildrenAsItGoes) {
    // A child appended to R while A's subtree is walked is still produced.
    std::vector<std::string> seen;
    r->traverse_depth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        // R is still being walked when its child list grows. A walk that had copied the list or
        // its length on entering R would miss C, which comes last because it is appended after B.
        if (n.node_type == "A1") r->add_child(node("C"));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "A", "A1", "A2", "B", "B1", "C"}));
}

TEST_F(SampleTree, NodesDestroyedDuringAWalkAreSkipped) {
    std::vector<std::string> seen;
    r->traverse_depth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        // The returned owner is discarded, so the fixture's b and b1 dangle from here on and must
        // not be used again in this test.
        if (n.node_type == "A1") r->remove_child(b);  // dropped: B and B1 are destroyed
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "A", "A1", "A2"}));
    seen.clear();
    auto r2 = node("R");
    ASTNode* x = r2->add_child(node("X"));
    x->add_child(node("X1"));
    r2->add_child(node("Y"));
    r2->traverse_breadth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        // The breadth-first queue must notice that X is gone before using it. X1 goes with its
        // parent and so does not appear either.
        if (n.node_type == "R") r2->remove_child(x);  // X was queued, then destroyed
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "Y"}));
    seen.clear();
    r2->add_child(node("Z"));
    r2->traverse_depth_first([&](ASTNode& n) {
        seen.push_back(n.node_type);
        // The reference n is dead after this call, so the visitor must not read it again. The walk
        // must likewise survive losing the node it is standing on.
        if (n.node_type == "Y") r2->remove_child(&n);  // the visited node itself
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "Y"}));  // Z moved into Y's place
}

TEST_F(SampleTree, TypeQueriesMatchNodeTypeOrClassName) {
    // Both nodes are relabelled before the first lookup, since a relabelling alone would not
    // refresh a list that is already cached.
    static_cast<TestNode*>(a2)->cls_ = "MoveStatement";
    a2->node_type = "Statement";
    static_cast<TestNode*>(b1)->cls_ = "CallStatement";
    b1->node_type = "Statement";
    EXPECT_EQ(r->find_all_by_type("Statement")->size(), 2u);
    EXPECT_EQ(*r->find_all_by_type("MoveStatement"), NodeList{a2});
    // The comparison is case-sensitive: lower-case "statement" matches neither a node type nor a
    // class name.
    EXPECT_TRUE(r->find_all_by_type("statement")->empty());
    EXPECT_EQ(r->find_first_by_type("CallStatement"), b1);
    EXPECT_EQ(r->find_first_by_type("Nothing"), nullptr);
    // A search includes the node it starts from.
    EXPECT_EQ(r->find_first_by_type("R"), r.get());
    EXPECT_EQ(r->find_all_by_type("R")->front(), r.get());
    // Four of the six nodes still report TestNode: R, A, A1 and B. The other two were given other
    // class names above.
    EXPECT_EQ(r->find_all_by_type("TestNode")->size(), 4u);
    EXPECT_EQ(a->get_children_by_type("Statement"), NodeList{a2});
    // The direct-child query compares node types alone. A2 has this class name but node type
    // Statement, so it is found by the line above and not here.
    EXPECT_TRUE(a->get_children_by_type("MoveStatement").empty());
    EXPECT_TRUE(a->_matches_type("A"));
    EXPECT_TRUE(a->_matches_type("TestNode"));
}

TEST_F(SampleTree, FindAllIsCachedUntilTheSubtreeChanges) {
    // The lists are held in shared pointers for the rest of the test. An old list therefore stays
    // alive and its address cannot be reused, which makes pointer inequality a reliable sign of a
    // rebuild.
    NodeListPtr first = r->find_all_by_type("X");
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(r->find_all_by_type("X"), first);  // the same shared list: no walk
    // A changed node type below does not show until an add or remove.
    a1->node_type = "X";
    EXPECT_EQ(r->find_all_by_type("X"), first);
    NodeListPtr below = b->find_all_by_type("X");
    a->add_child(node("X"));
    NodeListPtr after = r->find_all_by_type("X");
    EXPECT_NE(after, first);
    // The rebuilt list holds the new X and also A1, whose earlier relabelling only now becomes
    // visible.
    EXPECT_EQ(after->size(), 2u);
    EXPECT_TRUE(first->empty());  // a handed-out list never changes
    EXPECT_EQ(b->find_all_by_type("X"), below);  // not on the changed path
    NodeListPtr on_a = a->find_all_by_type("X");
    // A1 leaves the tree, so one X remains. Both A, where the change happened, and R above it must
    // build new lists.
    a->remove_child(a1);
    EXPECT_NE(r->find_all_by_type("X"), after);
    EXPECT_EQ(r->find_all_by_type("X")->size(), 1u);
    EXPECT_NE(a->find_all_by_type("X"), on_a);
}

TEST_F(SampleTree, CountingWalksShowsTheCacheAvoidsThem) {
    // A class whose walk hook counts how often its children are read.
    struct Counting : TestNode {
        // Mutable because the walk hook that counts is const.
        mutable int reads = 0;
        Counting() : TestNode("Counting") {}
        bool walk_children(NodeList& out) const override {
            ++reads;
            for (const auto& c : children()) out.push_back(c.get());
            return true;
        }
    };
    auto c = std::make_unique<Counting>();
    // The plain pointer is taken before ownership moves into the tree, so the counter stays
    // reachable afterwards.
    Counting* raw = c.get();
    b1->add_child(std::move(c));
    // The leaf goes in before the first search; adding it later would drop the cache and spoil the
    // count.
    raw->add_child(node("Leaf"));
    r->find_all_by_type("Leaf");
    r->find_all_by_type("Leaf");
    r->find_all_by_type("Leaf");
    // Three searches cost one read of this node's children: the first walks the tree and the next
    // two return the list cached at R.
    EXPECT_EQ(raw->reads, 1);
    // No node matches, so the search cannot stop early and passes through the counting node once
    // more.
    r->find_first_by_type("Nothing");  // never cached
    EXPECT_EQ(raw->reads, 2);
}

TEST_F(SampleTree, LinksAddMoveRemove) {
    auto other = node("O");
    // adopt takes a plain pointer and moves the node out of its present parent. The object itself
    // stays the same, so pointers held to it remain good.
    ASTNode* moved = other->adopt(a1);
    EXPECT_EQ(moved, a1);
    EXPECT_EQ(a1->parent(), other.get());
    EXPECT_EQ(a->child_count(), 1u);
    EXPECT_EQ(other->get_child_at(0), a1);
    // A1 now belongs to O, so its former parent returns null and leaves it where it is.
    EXPECT_EQ(a->remove_child(a1), nullptr);
    // Adding an existing child again moves it to the end.
    r->adopt(a);
    EXPECT_EQ(types(r->depth_first_nodes()), (std::vector<std::string>{"R", "B", "B1", "A", "A2"}));
    EXPECT_EQ(r->child_count(), 2u);
    // An index below zero or past the end gives null instead of an exception, and so does any
    // index on a leaf.
    EXPECT_EQ(r->get_child_at(-1), nullptr);
    EXPECT_EQ(r->get_child_at(2), nullptr);
    EXPECT_EQ(a2->get_child_at(0), nullptr);
    // remove_child of a node that is not a child changes nothing.
    EXPECT_EQ(r->remove_child(a2), nullptr);
    EXPECT_EQ(a2->parent(), a);
    // Ownership passes to the caller and the parent link is cleared, so B lives on as the root of
    // its own tree.
    NodePtr taken = r->remove_child(b);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(r->child_count(), 1u);
}

TEST_F(SampleTree, AddingANodeUnderItselfOrItsDescendantIsRefused) {
    using trellan::platform::ValueError;
    // Putting A below its own child would close a loop that owns itself. The refusal must come
    // before any link is touched, which the two parent checks below confirm.
    EXPECT_THROW(a1->adopt(a), ValueError);
    EXPECT_THROW(a->adopt(a), ValueError);
    EXPECT_EQ(a->parent(), r.get());
    EXPECT_EQ(a1->parent(), a);
    // The root handed over by its owner: refused and still owned by the caller.
    NodePtr root = std::move(r);
    // On refusal the caller's pointer must still hold the tree. Had ownership been taken before
    // the check, the exception would have destroyed the root and b1 with it.
    EXPECT_THROW(b1->add_child(std::move(root)), ValueError);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->child_count(), 2u);
    EXPECT_EQ(b1->get_root(), root.get());
    NodePtr null;
    EXPECT_THROW(root->add_child(std::move(null)), ValueError);
    auto orphan = node("N");
    // adopt moves a node between parents. This one has no parent and is owned by a local pointer,
    // so accepting it would give it two owners.
    EXPECT_THROW(root->adopt(orphan.get()), ValueError);
}

TEST_F(SampleTree, InvalidationReachesEveryCacheUpToTheRoot) {
    NodeListPtr on_r = r->find_all_by_type("A1");
    NodeListPtr on_a = a->find_all_by_type("A1");
    // Z does not match A1, so the rebuilt lists have the same content as before. What counts is
    // that they are new objects at both levels above the change.
    a1->add_child(node("Z"));
    EXPECT_NE(r->find_all_by_type("A1"), on_r);
    EXPECT_NE(a->find_all_by_type("A1"), on_a);
}

TEST(ASTNodeContext, DivisionAndSectionFallBack) {
    auto root = node("Program");
    EXPECT_EQ(root->division_name(), std::nullopt);
    // A name that no ancestor supplies is written as null; both keys stay present.
    EXPECT_EQ(root->get_division_context(), Json::parse(R"({"division": null, "section": null})"));
    ASTNode* mid = root->add_child(node("Mid"));
    ASTNode* leaf = mid->add_child(node("Leaf"));
    root->set_division_context("PROCEDURE", "MAIN");
    EXPECT_EQ(leaf->division_name(), "PROCEDURE");
    EXPECT_EQ(leaf->section_name(), "MAIN");
    // With one argument the section is cleared as well as the division being set.
    mid->set_division_context("DATA");
    EXPECT_EQ(leaf->division_name(), "DATA");
    EXPECT_EQ(mid->section_name(), "MAIN");  // mid's section was cleared: the root's answers
    // An empty text counts as not set, so the lookup for the division passes mid and reaches the
    // root, while the section stops at mid.
    mid->set_division_context("", "S");
    EXPECT_EQ(leaf->division_name(), "PROCEDURE");
    EXPECT_EQ(leaf->section_name(), "S");
    auto sec = std::make_unique<SectionNode>("OWN-SECTION");
    // STORED goes through the ordinary setter and must lose to the name given to the constructor,
    // both for the node itself and for its child.
    sec->set_division_context(std::nullopt, "STORED");
    ASTNode* s = leaf->add_child(std::move(sec));
    ASTNode* under = s->add_child(node("Stmt"));
    EXPECT_EQ(s->section_name(), "OWN-SECTION");
    EXPECT_EQ(under->section_name(), "OWN-SECTION");
    EXPECT_EQ(under->get_division_context(), Json::parse(R"({"division": "PROCEDURE", "section": "OWN-SECTION"})"));
}

TEST(ASTNodeContext, OverridingClassAnswersForItsDescendants) {
    struct Custom : TestNode {
        // The flag goes with the virtual override below. The leaf's lookup then takes this class's
        // answer before it gets to the root's stored ROOT.
        Custom() : TestNode("Custom") { overrides_context_ = true; }
        std::optional<std::string> division_name() const override { return "CUSTOM"; }
    };
    auto root = node("R");
    root->set_division_context("ROOT");
    ASTNode* c = root->add_child(std::make_unique<Custom>());
    ASTNode* leaf = c->add_child(node("L"));
    EXPECT_EQ(leaf->division_name(), "CUSTOM");
}

TEST(ASTNodeMetadata, LiveMappingAndNoneValues) {
    auto n = node("N");
    EXPECT_FALSE(n->has_metadata("k"));
    EXPECT_EQ(n->get_metadata("k", 5), 5);
    // A stored null is a value: the key exists, and the fallback 5 is used just for a missing key.
    n->set_metadata("k", nullptr);
    EXPECT_TRUE(n->has_metadata("k"));
    EXPECT_TRUE(n->get_metadata("k", 5).is_null());
    // The non-const accessor returns the mapping itself, so writing through it is seen by the
    // other metadata methods.
    n->metadata()["live"] = "x";
    EXPECT_EQ(n->get_metadata("live"), "x");
    EXPECT_TRUE(n->has_metadata("live"));
    n->set_metadata("k", 1);
    EXPECT_EQ(n->metadata().begin().key(), "k");  // replacing keeps the position
}

TEST(ASTNodeMetadata, UntouchedMappingReadsEmptyAndAssignedValuesStay) {
    auto n = node("N");
    // Reading through a const reference selects the const accessor, which must show an empty
    // object even when nothing has been stored.
    const ASTNode& view = *n;
    EXPECT_TRUE(view.metadata().is_object());
    EXPECT_TRUE(view.metadata().empty());
    EXPECT_FALSE(view.has_metadata("k"));
    EXPECT_TRUE(n->metadata().is_object());  // the live mapping, now made
    n->metadata() = nullptr;                 // whatever is assigned is kept
    EXPECT_TRUE(view.metadata().is_null());
    n->metadata() = Json::array({1});
    EXPECT_EQ(view.metadata(), Json::array({1}));
    auto other = node("M");
    other->set_metadata("a", 1);
    EXPECT_EQ(other->metadata(), (Json{{"a", 1}}));
    EXPECT_TRUE(view.metadata() != other->metadata());
}

TEST(ASTNodeText, JsonEqualityAndTextForms) {
    auto p = node("Paragraph", SourceLocation(12, 8));
    EXPECT_EQ(p->str(), "Paragraph at Line 12, Column 8");
    EXPECT_EQ(p->repr(), "TestNode(type=Paragraph, location=Line 12, Column 8, children=0)");
    p->add_child(node("Statement"));
    p->add_child(node("Statement"));
    p->add_child(node("Statement"));
    // repr asks class_name at call time, so the changed name appears at once. Its child count
    // covers direct children.
    static_cast<TestNode*>(p.get())->cls_ = "CobolParagraph";
    EXPECT_EQ(p->repr(), "CobolParagraph(type=Paragraph, location=Line 12, Column 8, children=3)");
    auto nl = node("X", std::nullopt);
    EXPECT_EQ(nl->str(), "X at None");
    EXPECT_EQ(p->to_json(),
              R"({"node_type": "Paragraph", "children": [{"node_type": "Statement", "children": []}, )"
              R"({"node_type": "Statement", "children": []}, {"node_type": "Statement", "children": []}]})");
    // The two bytes are one character in UTF-8 and come out as an ASCII escape. With an indent of
    // 2, an empty array still stays on one line.
    auto e = node("\xc3\xa9");
    EXPECT_EQ(e->to_json(2), "{\n  \"node_type\": \"\\u00e9\",\n  \"children\": []\n}");
}

TEST(ASTNodeText, StructuralEquality) {
    auto x = node("P", SourceLocation(1, 1));
    auto y = node("P", SourceLocation(9, 9));
    EXPECT_TRUE(x->equals(x.get()));
    // The locations differ and the nodes still compare equal: position is not part of the
    // structure.
    EXPECT_TRUE(x->equals(y.get()));
    EXPECT_FALSE(x->equals(nullptr));
    x->add_child(node("Paragraph"));
    x->add_child(node("Section"));
    y->add_child(node("Section"));
    y->add_child(node("Paragraph"));
    // Both nodes hold the same two child types in opposite order, which is enough to make them
    // differ.
    EXPECT_FALSE(x->equals(y.get()));
    auto z = node("P");
    z->add_child(node("Paragraph"));
    z->add_child(node("Section"));
    z->add_child(node("Extra"));
    EXPECT_FALSE(x->equals(z.get()));
    z->remove_child(z->get_child_at(2));
    static_cast<TestNode*>(z->get_child_at(0))->cls_ = "Other";  // class is not compared
    // Metadata is left out of the comparison too, so with the extra child removed the two trees
    // match again.
    z->get_child_at(0)->set_metadata("m", 1);
    EXPECT_TRUE(x->equals(z.get()));
}

TEST(ASTNodeDeep, HundredThousandLevelsWithoutRecursion) {
    constexpr int kDepth = 100000;
    // Built bottom-up so each add resets one cache, not a whole path.
    NodePtr chain = node("Leaf");
    for (int i = 0; i < kDepth; ++i) {
        auto parent = node("Level");
        // The finished part moves under a new level, and that level then becomes the chain. One
        // pointer owns everything built so far.
        parent->add_child(std::move(chain));
        chain = std::move(parent);
    }
    // The count is the 100000 levels plus the leaf.
    EXPECT_EQ(chain->depth_first_nodes().size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(chain->breadth_first_nodes().size(), static_cast<std::size_t>(kDepth + 1));
    ASTNode* leaf = chain->find_all_by_type("Leaf")->front();
    EXPECT_EQ(leaf->get_root(), chain.get());
    EXPECT_EQ(leaf->get_path_from_root().size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(leaf->division_name(), std::nullopt);
    const std::string json = chain->to_json();
    // Thirty-nine characters reach just inside the first child, enough to check the nesting
    // without spelling out the full text.
    EXPECT_EQ(json.substr(0, 39), R"({"node_type": "Level", "children": [{"n)");
    NodePtr twin = node("Leaf");
    for (int i = 0; i < kDepth; ++i) {
        auto parent = node("Level");
        parent->add_child(std::move(twin));
        twin = std::move(parent);
    }
    EXPECT_TRUE(chain->equals(twin.get()));
    ASTValidator v;
    EXPECT_TRUE(v.validate(*chain).is_valid());
    // Destruction is part of the test: releasing one level inside another's destructor this deep
    // could exhaust the call stack.
    chain.reset();
    twin.reset();
}

TEST(Validation, ResultRecord) {
    ValidationResult r;
    EXPECT_TRUE(r.is_valid());
    EXPECT_EQ(trellan::platform::write_json(r.to_dict()), R"({"is_valid": true, "errors": [], "warnings": []})");
    r.add_warning("w");
    // Warnings leave the result valid; a single error makes it invalid. Repeated messages are kept
    // in the order they were added.
    EXPECT_TRUE(r.is_valid());
    r.add_error("e");
    r.add_error("e");
    EXPECT_FALSE(r.is_valid());
    EXPECT_EQ(r.errors, (std::vector<std::string>{"e", "e"}));
    EXPECT_EQ(trellan::platform::write_json(r.to_dict()),
              R"({"is_valid": false, "errors": ["e", "e"], "warnings": ["w"]})");
}

TEST(Validation, ValidatorReportsInPreOrder) {
    auto root = node("R");
    ASTNode* a = root->add_child(node("A", std::nullopt));
    ASTNode* a1 = a->add_child(node("A1", std::nullopt));
    ASTNode* b = root->add_child(node("B", std::nullopt));
    ASTValidator v;
    ValidationResult res = v.validate(*root);
    // A child's message comes before its parent's next sibling: A, then A1, then B. The root has a
    // location and adds nothing.
    EXPECT_EQ(res.errors, (std::vector<std::string>{"Node missing location: " + node_id(*a),
                                                    "Node missing location: " + node_id(*a1),
                                                    "Node missing location: " + node_id(*b)}));
    EXPECT_TRUE(res.warnings.empty());
    auto bare = node("", std::nullopt);
    res = v.validate(*bare);
    // One node can give two errors, with the missing type reported first. The assertion stops the
    // test before the elements are indexed if the count is wrong.
    ASSERT_EQ(res.errors.size(), 2u);
    EXPECT_EQ(res.errors[0], "Node missing node_type: " + node_id(*bare));
    EXPECT_EQ(res.errors[1], "Node missing location: " + node_id(*bare));
    EXPECT_TRUE(v.validate(*node("Fine")).is_valid());
    EXPECT_NE(node_id(*a), node_id(*b));
    // rfind with start position 0 is a prefix test: the id begins with the class name, and what
    // follows tells two nodes of one class apart.
    EXPECT_EQ(node_id(*a).rfind("TestNode@", 0), 0u);
}

TEST(Validation, DerivedValidatorStepRunsForEveryNode) {
    struct Named : ASTValidator {
        void _validate_node(const ASTNode& node, ValidationResult& result) override {
            result.add_warning("saw " + node.node_type);
            if (node.node_type == "Stop") return;  // ends the walk here
            // The base step makes the checks and also leads on to the children. Returning before
            // it skips Hidden, while the sibling C and its child are still visited.
            ASTValidator::_validate_node(node, result);
        }
    };
    auto root = node("R");
    ASTNode* stop = root->add_child(node("Stop"));
    stop->add_child(node("Hidden"));
    ASTNode* c = root->add_child(node("C"));
    c->add_child(node("C1"));
    Named v;
    ValidationResult res = v.validate(*root);
    EXPECT_EQ(res.warnings, (std::vector<std::string>{"saw R", "saw Stop", "saw C", "saw C1"}));
}

// --- the node type name and the parts made on first use -------------------

TEST(NodeTypeName, ReadsAsItsText) {
    // The texts include an empty one, a non-ASCII one and one too long for the usual small-string
    // buffer.
    for (const std::string text : {"", "Statement", "ConditionNameItem", "\xc3\xa9", "A name longer than fifteen bytes"}) {
        NodeType type(text);
        EXPECT_EQ(type.str(), text);
        EXPECT_EQ(type.size(), text.size());
        EXPECT_EQ(type.empty(), text.empty());
        EXPECT_TRUE(type == text);
        EXPECT_EQ(std::string(type), text);
        EXPECT_EQ("<" + type + ">", "<" + text + ">");
        EXPECT_TRUE(type == NodeType(std::string(text)));  // the same entry, from another string
    }
    NodeType type("A");
    type = "B";
    EXPECT_EQ(type, "B");
    EXPECT_FALSE(type == NodeType("A"));
}

TEST(NodeTypeName, NamesMadeOnSeveralThreadsAreOneEntry) {
    constexpr int kThreads = 8;
    // Sized before any thread starts and not resized later. Every thread appends to its own inner
    // vector, so the table of names is what they contend for.
    std::vector<std::vector<NodeType>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            // The 2000 rounds cycle through 40 names, so each name is made 50 times per thread and
            // 400 times in all.
            for (int i = 0; i < 2000; ++i) made[t].emplace_back("ThreadName" + std::to_string(i % 40));
        });
    // Joining first makes it valid to read the vectors the threads filled.
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(made[t][i].str(), "ThreadName" + std::to_string(i % 40));
            // Equal addresses prove that the threads share one stored string, not merely equal
            // copies.
            ASSERT_EQ(&made[t][i].str(), &made[0][i].str());
        }
}

TEST(NodeRareParts, MetadataContextAndTypeCacheLiveTogether) {
    auto r = node("R");
    r->add_child(node("A"));
    // A const reader, so looking at the metadata does not itself create the live mapping.
    const ASTNode& reader = *r;
    EXPECT_TRUE(reader.metadata().empty());
    EXPECT_EQ(r->find_all_by_type("A")->size(), 1u);  // makes the record through the cache
    EXPECT_TRUE(reader.metadata().empty());
    EXPECT_EQ(r->division_name(), std::nullopt);
    r->set_metadata("k", 1);
    // Metadata, context and the type cache now exist together on one node. The add below must
    // discard the cached list and leave the other two intact.
    r->set_division_context("DATA", "FILE");
    r->add_child(node("A"));  // drops the cache only
    EXPECT_EQ(r->get_metadata("k"), Json(1));
    EXPECT_EQ(r->division_name(), std::optional<std::string>("DATA"));
    EXPECT_EQ(r->section_name(), std::optional<std::string>("FILE"));
    EXPECT_EQ(r->find_all_by_type("A")->size(), 2u);
}

TEST(NodeRareParts, OwnSectionNameReadsLikeAnOptionalText) {
    SectionNode s("S1");
    EXPECT_EQ(s.section_name(), std::optional<std::string>("S1"));
    auto child = node("C");
    ASTNode* c = s.add_child(std::move(child));
    EXPECT_EQ(c->section_name(), std::optional<std::string>("S1"));
}

TEST(ASTNodeLinks, LeafHasNoChildListUntilItsFirstChild) {
    TestNode leaf("L");
    EXPECT_TRUE(leaf.children().empty());
    EXPECT_EQ(leaf.child_count(), 0u);
    EXPECT_EQ(leaf.get_child_at(0), nullptr);
    // A node is not its own child, so this finds nothing, even with no child list to search.
    EXPECT_EQ(leaf.remove_child(&leaf), nullptr);
    EXPECT_TRUE(leaf.get_children_by_type("X").empty());
    EXPECT_EQ(types(leaf.depth_first_nodes()), (std::vector<std::string>{"L"}));
    // A null position appends at the end; a sibling as position puts the new node directly in
    // front of it, as the next line does.
    ASTNode* first = leaf.insert_child(std::make_unique<TestNode>("X"), nullptr);
    ASTNode* before = leaf.insert_child(std::make_unique<TestNode>("Y"), first);
    EXPECT_EQ(types(leaf.depth_first_nodes()), (std::vector<std::string>{"L", "Y", "X"}));
    EXPECT_EQ(leaf.get_child_at(0), before);
    // Emptied again, the node reads as a leaf.
    NodePtr x = leaf.remove_child(first);
    NodePtr y = leaf.remove_child(before);
    EXPECT_TRUE(x && y);
    EXPECT_TRUE(leaf.children().empty());
    TestNode fresh("L");
    // Compared in both directions, because one node had children and lost them while the other has
    // had none.
    EXPECT_TRUE(leaf.equals(&fresh));
    EXPECT_TRUE(fresh.equals(&leaf));
}

// ---------------------------------------------------------------------------
// Out-of-line optional fields read and compare like std::optional.

TEST(OutOfLineField, ReadsAndComparesLikeAnOptional) {
    OutOfLine<std::string> text;
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(text, std::nullopt);
    EXPECT_NE(text, "A");
    EXPECT_EQ(text, std::optional<std::string>());
    EXPECT_EQ(text.value_or("none"), "none");
    // The cast discards the result on purpose; the exception type is the one std::optional uses.
    EXPECT_THROW((void)text.value(), std::bad_optional_access);

    text = std::string("PROGRAM");
    EXPECT_TRUE(text);
    EXPECT_EQ(*text, "PROGRAM");
    EXPECT_EQ(text, "PROGRAM");
    EXPECT_TRUE("PROGRAM" == text);
    EXPECT_NE(text, "PARAGRAPH");
    EXPECT_EQ(text->size(), 7u);
    EXPECT_EQ(text.value_or("none"), "PROGRAM");
    EXPECT_EQ(std::optional<std::string>(text), std::optional<std::string>("PROGRAM"));

    OutOfLine<std::string> copy = text;  // a copy owns its own value
    *copy = "SECTION";
    EXPECT_EQ(text, "PROGRAM");
    EXPECT_NE(copy, text);
    copy = text;
    EXPECT_EQ(copy, text);

    // Assigning an empty optional clears the field. The copy made earlier keeps its text, as the
    // comparison below shows.
    text = std::optional<std::string>();
    EXPECT_FALSE(text.has_value());
    EXPECT_NE(copy, text);
    text = std::optional<std::string>("X");
    EXPECT_EQ(text, std::optional<std::string>("X"));
    copy = std::nullopt;
    EXPECT_EQ(copy, std::nullopt);
    // The arguments go to the string constructor: three times Z gives ZZZ.
    copy.emplace(3, 'Z');
    EXPECT_EQ(copy, "ZZZ");
    copy.reset();
    EXPECT_EQ(copy, OutOfLine<std::string>());
}

TEST(InternedName, ReadsLikeAConstString) {
    NodeType verb("PERFORM");
    EXPECT_EQ(verb, "PERFORM");
    // The text is assembled at run time, so equality cannot rest on both names coming from the
    // same literal.
    EXPECT_EQ(verb, NodeType(std::string("PER") + "FORM"));
    EXPECT_TRUE(verb.starts_with("PER"));
    EXPECT_EQ(verb[3], 'F');
    // The name converts implicitly to a view and to a const string reference. Both are read before
    // verb is given another name.
    std::string_view view = verb;
    const std::string& text = verb;
    EXPECT_EQ(view, text);
    verb = "UNTIL";
    EXPECT_EQ(verb.str(), "UNTIL");
    EXPECT_NE(verb, NodeType("PERFORM"));
}
