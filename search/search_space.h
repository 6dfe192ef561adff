#pragma once

#include "candidate_set.h"
#include "distance_matrix.h"
#include "fixed_ends.h"
#include "search_graph.h"

#include <cstdint>

namespace kestro::search {

// What the search needs of a matrix before it starts, computed from the matrix alone: the graph
// it runs on and the candidate sets that the ascent's penalties give. It does not change after
// construction and may serve many searches on many threads at once; the matrix's cells must
// outlive it and not change while it is in use.
class SearchSpace {
  public:
    // How many nearest nodes each node has in the ascent's sparse graph.
    static constexpr std::int32_t neighbours = 10;
    // How many candidates each node has.
    static constexpr std::int32_t symmetricCandidates = 5;
    // How many candidates each node of an asymmetric matrix's graph has: there a move has one way
    // to remove an edge at a node where a symmetric graph has two, so more candidates give the
    // search back its breadth.
    static constexpr std::int32_t asymmetricCandidates = 8;
    // The steps of the ascent that the candidates come from: this many node-steps in all, at
    // least fewestSteps and at most mostSteps steps, so that the set-up of a search stays a small
    // part of it at large n.
    static constexpr std::int32_t ascentWork = 300000;
    static constexpr std::int32_t fewestSteps = 50;
    static constexpr std::int32_t mostSteps = 200;
    // Steps without a heavier tree before the step size of that ascent halves.
    static constexpr std::int32_t patience = 5;

    // The search space of a matrix of at least 1 node for the paths with the given ends; one of 1
    // node has no candidates.
    explicit SearchSpace(const DistanceMatrix& matrix, const FixedEnds& ends = {});

    const DistanceMatrix& matrix() const { return distances; }
    const SearchGraph& graph() const { return searchGraph; }
    const CandidateSet& candidates() const { return candidateSet; }
    const FixedEnds& ends() const { return fixedEnds; }

  private:
    DistanceMatrix distances;
    FixedEnds fixedEnds;
    SearchGraph searchGraph;
    CandidateSet candidateSet;
};

} // namespace kestro::search
