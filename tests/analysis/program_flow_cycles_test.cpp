// Cycle detection and classification over hand-made edge lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/program_flow/cycles.h"

namespace trellan::analysis::program_flow {
namespace {

using T = FlowEdgeType;

// Nodes are keyed by the same name the edges use; the detector looks names up in this map to tell
// procedures from other edge ends.
FlowNodeMap nodes_of(const std::vector<std::string>& names) {
    FlowNodeMap nodes;
    for (const std::string& n : names) nodes.emplace(n, std::make_shared<FlowNode>(n, "PARAGRAPH"));
    return nodes;
}

using Cycles = std::vector<std::vector<std::string>>;

// The expected list is compared exactly, so the order of the cycles and the name each cycle starts
// with are part of the result.
struct DetectCase {
    const char* name;
    std::vector<std::string> order;
    std::vector<FlowEdge> edges;
    Cycles expected;
};

class DetectCycles : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectCycles, Table) {
    const DetectCase& c = GetParam();
    // The same four nodes are given to each case, whatever its edges or order name. That makes
    // NOWHERE, ZZ and P1__IF_1 names without a node.
    EXPECT_EQ(detect_cycles(nodes_of({"P1", "P2", "P3", "P4"}), c.edges, c.order), c.expected);
}

const std::vector<std::string> kOrder{"P1", "P2", "P3", "P4"};

// In TwoBackEdges the walk goes P1, P2, whose edge back closes {P1, P2}; it then goes on to P3,
// whose edge to P1 closes {P1, P2, P3}. In TailOutside the edge from P3 returns to P2, so P1 leads
// into the loop without being part of it. In the finished-node case P4 is already done through P2
// when P3 gets to it, so the path P1, P3, P4 gives no second cycle.
const DetectCase kDetect[] = {
    {"NoEdges", kOrder, {}, {}},
    {"EmptyOrder", {}, {{"P1", "P1", T::PERFORM}}, {}},
    {"SelfPerform", kOrder, {{"P1", "P1", T::PERFORM}}, {{"P1"}}},
    {"SelfGoTo", kOrder, {{"P1", "P1", T::GOTO}}, {{"P1"}}},
    {"TwoWay", kOrder, {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}}, {{"P1", "P2"}}},
    {"TwoWayOtherOrder", {"P2", "P1"}, {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}}, {{"P2", "P1"}}},
    {"SecondEdgeSameSet",
     kOrder,
     {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}, {"P2", "P1", T::GOTO}},
     {{"P1", "P2"}}},
    {"TailOutside", kOrder, {{"P1", "P2", T::PERFORM}, {"P2", "P3", T::PERFORM}, {"P3", "P2", T::GOTO}}, {{"P2", "P3"}}},
    {"TwoBackEdges",
     kOrder,
     {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}, {"P2", "P3", T::PERFORM}, {"P3", "P1", T::PERFORM}},
     {{"P1", "P2"}, {"P1", "P2", "P3"}}},
    {"LoopThroughAFinishedNodeIsNotReported",
     kOrder,
     {{"P1", "P2", T::PERFORM},
      {"P1", "P3", T::PERFORM},
      {"P2", "P4", T::PERFORM},
      {"P3", "P4", T::PERFORM},
      {"P4", "P1", T::PERFORM}},
     {{"P1", "P2", "P4"}}},
    {"UnknownTargetTakesNoPart", kOrder, {{"P1", "NOWHERE", T::PERFORM}, {"NOWHERE", "P1", T::PERFORM}}, {}},
    {"DecisionNodesTakeNoPart", kOrder, {{"P1", "P1__IF_1", T::IF_BRANCH}, {"P1__IF_1", "P1", T::GOTO}}, {}},
    {"NonInternalTypesCloseNoLoop",
     kOrder,
     {{"P1", "P2", T::CALL}, {"P2", "P1", T::CALL_DYNAMIC}, {"P3", "P3", T::IF_THEN}, {"P4", "P4", T::EVALUATE_WHEN}},
     {}},
    {"NameNotANodeStartsNothing", {"ZZ", "P2"}, {{"P2", "P2", T::FALL_THROUGH}}, {{"P2"}}},
    {"NodeOutsideTheOrderReachedByAnEdge", {"P1"}, {{"P1", "P3", T::PERFORM}, {"P3", "P3", T::GOTO}}, {{"P3"}}},
    {"NodeOutsideTheOrderNotReached", {"P1"}, {{"P3", "P3", T::GOTO}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cycles, DetectCycles, ::testing::ValuesIn(kDetect),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetectCycles, ChainOfTenThousandClosesIntoOneCycleWithoutDeepRecursion) {
    // The chain is long enough that a walk using one call frame per node would go ten thousand
    // frames deep.
    constexpr int kCount = 10000;
    std::vector<std::string> order;
    for (int i = 0; i < kCount; ++i) order.push_back("P" + std::to_string(i));
    FlowNodeMap nodes = nodes_of(order);
    std::vector<FlowEdge> edges;
    for (int i = 0; i + 1 < kCount; ++i)
        edges.emplace_back(order[i], order[i + 1], i % 2 ? T::FALL_THROUGH : T::PERFORM);
    // This one edge back closes the chain; without it there would be no cycle at all.
    edges.emplace_back(order.back(), order.front(), T::GOTO);
    const Cycles cycles = detect_cycles(nodes, edges, order);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], order);
    const std::vector<Json> details = classify_cycles(cycles, edges);
    ASSERT_EQ(details.size(), 1u);
    // Even hops are PERFORMs, odd ones fall through and the last is a GO TO, so no single category
    // covers each hop.
    EXPECT_EQ(details[0]["kind"], "MIXED");
    EXPECT_EQ(details[0]["length"], kCount);
}

// One cycle, the edges around it and the record expected for it; types is the sorted list of edge
// types found on its hops, each named once.
struct ClassifyCase {
    const char* name;
    std::vector<std::string> cycle;
    std::vector<FlowEdge> edges;
    const char* kind;
    bool self_recursive;
    std::vector<std::string> types;
};

class ClassifyCycles : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyCycles, Table) {
    const ClassifyCase& c = GetParam();
    const std::vector<Json> records = classify_cycles({c.cycle}, c.edges);
    ASSERT_EQ(records.size(), 1u);
    const Json& r = records[0];
    // Comparing the dumped text pins the order of the keys too, not just their values.
    EXPECT_EQ(r.dump(), Json({{"nodes", c.cycle},
                              {"kind", c.kind},
                              {"length", c.cycle.size()},
                              {"self_recursive", c.self_recursive},
                              {"edge_types", c.types}})
                            .dump());
}

// A category wins when each hop has at least one edge of it. In PerformAndGoToOnOneHop the hop P2
// to P1 has both types, but P1 to P2 has only a PERFORM, so the result is PERFORM_RECURSION. In
// HopWithoutEdgeIsMixed nothing leads from P2 back to P1, so no category can close the cycle. A
// self GO TO is not self_recursive; that flag goes with a procedure performing itself.
const ClassifyCase kClassify[] = {
    {"SelfPerform", {"P1"}, {{"P1", "P1", T::PERFORM}}, "PERFORM_RECURSION", true, {"PERFORM"}},
    {"SelfGoTo", {"P1"}, {{"P1", "P1", T::GOTO}}, "GOTO_LOOP", false, {"GOTO"}},
    {"TwoPerforms",
     {"P1", "P2"},
     {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}},
     "PERFORM_RECURSION",
     false,
     {"PERFORM"}},
    {"PerformAndGoToOnOneHop",
     {"P1", "P2"},
     {{"P1", "P2", T::PERFORM}, {"P2", "P1", T::PERFORM}, {"P2", "P1", T::GOTO}},
     "PERFORM_RECURSION",
     false,
     {"GOTO", "PERFORM"}},
    {"FallThroughThenPerformBack",
     {"P1", "P2"},
     {{"P1", "P2", T::FALL_THROUGH}, {"P2", "P1", T::PERFORM}},
     "MIXED",
     false,
     {"FALL_THROUGH", "PERFORM"}},
    {"GoToDependingAndAlter",
     {"P1", "P2", "P3"},
     {{"P1", "P2", T::GOTO}, {"P2", "P3", T::GOTO_DEPENDING}, {"P3", "P1", T::ALTER}},
     "GOTO_LOOP",
     false,
     {"ALTER", "GOTO", "GOTO_DEPENDING"}},
    {"SortInputAndPerform",
     {"P1", "P2"},
     {{"P1", "P2", T::SORT_INPUT_PROCEDURE}, {"P2", "P1", T::PERFORM}},
     "PERFORM_RECURSION",
     false,
     {"PERFORM", "SORT_INPUT_PROCEDURE"}},
    {"AllFallThrough",
     {"P1", "P2"},
     {{"P1", "P2", T::FALL_THROUGH}, {"P2", "P1", T::FALL_THROUGH}},
     "FALL_THROUGH",
     false,
     {"FALL_THROUGH"}},
    {"ThreeEqualEdgesListTheTypeOnce",
     {"P1"},
     {{"P1", "P1", T::PERFORM}, {"P1", "P1", T::PERFORM}, {"P1", "P1", T::PERFORM}},
     "PERFORM_RECURSION",
     true,
     {"PERFORM"}},
    {"HopWithoutEdgeIsMixed", {"P1", "P2"}, {{"P1", "P2", T::PERFORM}}, "MIXED", false, {"PERFORM"}},
    {"BranchEdgesAreIgnored",
     {"P1"},
     {{"P1", "P1", T::GOTO}, {"P1", "P1", T::IF_BRANCH}, {"P1", "P1", T::CALL}},
     "GOTO_LOOP",
     false,
     {"GOTO"}},
};

INSTANTIATE_TEST_SUITE_P(Cycles, ClassifyCycles, ::testing::ValuesIn(kClassify),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyCycles, NoCyclesNoRecords) { EXPECT_TRUE(classify_cycles({}, {{"P1", "P1", T::PERFORM}}).empty()); }

TEST(ClassifyCycles, RecordsOwnTheirNodeLists) {
    Cycles cycles{{"P1"}};
    std::vector<Json> records = classify_cycles(cycles, {{"P1", "P1", T::PERFORM}});
    // The change is made on both sides in turn: first the record grows and the cycle must stay as
    // it was, then the cycle grows and the record must still hold just P1 and X.
    records[0]["nodes"].push_back("X");
    EXPECT_EQ(cycles[0], std::vector<std::string>{"P1"});
    cycles[0].push_back("Y");
    EXPECT_EQ(records[0]["nodes"].size(), 2u);
}

TEST(CycleCloses, EveryHopMustMeetTheCategory) {
    // Each inner set holds the edge types of one hop. With no hops there is nothing to fail, so
    // the answer is true, whereas a hop with an empty set has no fitting edge and makes it false.
    EXPECT_TRUE(_cycle_closes({}, PERFORM_EDGE_TYPES));
    EXPECT_TRUE(_cycle_closes({{T::PERFORM, T::GOTO}, {T::SORT_OUTPUT_PROCEDURE}}, PERFORM_EDGE_TYPES));
    EXPECT_FALSE(_cycle_closes({{T::PERFORM}, {T::GOTO}}, PERFORM_EDGE_TYPES));
    EXPECT_FALSE(_cycle_closes({{}}, GOTO_EDGE_TYPES));
}

}  // namespace
}  // namespace trellan::analysis::program_flow
