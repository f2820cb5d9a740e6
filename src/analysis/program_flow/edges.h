// The sets of flow edge types that the graph passes tell apart. Internal
// edges join two procedures of the program: cycles, their classification
// and reachability count only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "analysis/program_flow/models.h"

namespace trellan::analysis::program_flow {

// An immutable set of edge types.
class FlowEdgeTypeSet {
public:
    constexpr FlowEdgeTypeSet() = default;
    constexpr FlowEdgeTypeSet(std::initializer_list<FlowEdgeType> types) {
        for (FlowEdgeType t : types) bits_ |= bit(t);
    }

    constexpr bool contains(FlowEdgeType type) const { return (bits_ & bit(type)) != 0; }
    constexpr std::size_t size() const {
        std::size_t n = 0;
        for (std::uint32_t b = bits_; b != 0; b &= b - 1) ++n;
        return n;
    }
    constexpr bool empty() const { return bits_ == 0; }
    // Whether the two sets have a member in common.
    constexpr bool intersects(FlowEdgeTypeSet other) const { return (bits_ & other.bits_) != 0; }
    // The members in declaration order.
    std::vector<FlowEdgeType> members() const {
        std::vector<FlowEdgeType> out;
        for (FlowEdgeType t : kAllFlowEdgeTypes) {
            if (contains(t)) out.push_back(t);
        }
        return out;
    }
    constexpr FlowEdgeTypeSet operator|(FlowEdgeTypeSet other) const {
        FlowEdgeTypeSet s;
        s.bits_ = bits_ | other.bits_;
        return s;
    }
    constexpr bool operator==(const FlowEdgeTypeSet&) const = default;
    // One bit per member: bit i for the type at position i of FlowEdgeType.
    constexpr std::uint32_t bits() const { return bits_; }

private:
    static constexpr std::uint32_t bit(FlowEdgeType t) { return std::uint32_t{1} << static_cast<unsigned>(t); }
    std::uint32_t bits_ = 0;
};

// PERFORM, PERFORM_THRU and the six SORT and MERGE procedure types.
inline constexpr FlowEdgeTypeSet PERFORM_EDGE_TYPES = {
    FlowEdgeType::PERFORM,
    FlowEdgeType::PERFORM_THRU,
    FlowEdgeType::SORT_INPUT_PROCEDURE,
    FlowEdgeType::SORT_INPUT_PROCEDURE_THRU,
    FlowEdgeType::SORT_OUTPUT_PROCEDURE,
    FlowEdgeType::SORT_OUTPUT_PROCEDURE_THRU,
    FlowEdgeType::MERGE_OUTPUT_PROCEDURE,
    FlowEdgeType::MERGE_OUTPUT_PROCEDURE_THRU,
};

// GOTO, GOTO_DEPENDING and ALTER.
inline constexpr FlowEdgeTypeSet GOTO_EDGE_TYPES = {
    FlowEdgeType::GOTO,
    FlowEdgeType::GOTO_DEPENDING,
    FlowEdgeType::ALTER,
};

// Both sets and FALL_THROUGH; never a CALL or branch type.
inline constexpr FlowEdgeTypeSet INTERNAL_EDGE_TYPES =
    PERFORM_EDGE_TYPES | GOTO_EDGE_TYPES | FlowEdgeTypeSet{FlowEdgeType::FALL_THROUGH};

}  // namespace trellan::analysis::program_flow
