/*
 * Grows a minimum spanning tree over the nodes outside the joint, then adds the joint's edges and
 * sums up node degrees and a weight corrected for the penalties. build() drives it: spanningTree()
 * pops the cheapest reached node, relaxEdgesOf() offers that node's edges to its neighbours, and
 * siftUp() and pop() keep heap and heapIndex in step. The vectors are sized once and reused, so
 * results hold only until the next build().
 */
#include "sparse_one_tree.h"

#include <algorithm>
#include <limits>

namespace kestro::search {

SparseOneTree::SparseOneTree(const SearchGraph& searchGraph, const NeighbourGraph& graph)
    : searchGraph(searchGraph), graph(graph), size(graph.size()), parents(index(size)),
      parentCosts(index(size)), order(index(searchGraph.treeSize())), degrees(index(size)),
      key(index(size)), heap(index(size)), heapIndex(index(size)) {}

void SparseOneTree::build(const double* pi) {
    spanningTree(pi);
    std::fill(degrees.begin(), degrees.end(), 0);
    double sum = 0.0;
    for (std::size_t k = 1; k < order.size(); k++) {
        const std::int32_t v = order[k];
        const std::int32_t p = parents[index(v)];
        degrees[index(v)]++;
        degrees[index(p)]++;
        const double c = parentCosts[index(v)];
        // A fixed edge counts as zero here and brings only its penalties, which keeps the marker
        // cost out of the weight.
        sum += c == SearchGraph::fixedCost ? pi[v] + pi[p] : c + pi[v] + pi[p];
    }
    jointEdges = searchGraph.jointEdges(pi);
    for (std::size_t k = 0; k < jointEdges.size(); k += 2) {
        degrees[index(jointEdges[k])]++;
        degrees[index(jointEdges[k + 1])]++;
        sum += pi[jointEdges[k]] + pi[jointEdges[k + 1]];
    }
    if (searchGraph.isDoubled()) {
        // Adds what one edge of cost zero between the joint's two nodes would: a degree and a
        // penalty for each.
        degrees[index(jointEdges[0])]++;
        degrees[index(jointEdges[2])]++;
        sum += pi[jointEdges[0]] + pi[jointEdges[2]];
    }
    double penalties = 0.0;
    for (std::int32_t v = 0; v < size; v++) {
        penalties += pi[v];
    }
    // A tour meets each node twice, so this takes out exactly what the penalties add to a tour. A
    // node of degree 3 with penalty 5 added 15 and loses 10, leaving 5.
    treeWeight = sum - 2 * penalties;
}

void SparseOneTree::spanningTree(const double* pi) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (std::int32_t v = 0; v < size; v++) {
        // No cost is below -infinity, so the joint's nodes are never queued; +infinity marks a
        // node not reached yet.
        key[index(v)] = searchGraph.isJoint(v) ? -infinity : infinity;
    }
    heapSize = 0;
    parents[0] = -1;
    key[0] = -infinity;
    siftUp(0, heapSize++);
    std::size_t joined = 0;
    while (heapSize > 0) {
        const std::int32_t u = pop();
        key[index(u)] = -infinity;
        order[joined++] = u;
        relaxEdgesOf(u, pi);
    }
}

// Lowers the keys of u's neighbours outside the tree through their edges to u, which has just
// joined it.
void SparseOneTree::relaxEdgesOf(std::int32_t u, const double* pi) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const double piU = pi[u];
    const std::int32_t end = graph.endEdge(u);
    for (std::int32_t e = graph.firstEdge(u); e < end; e++) {
        const std::size_t v = index(graph.target(e));
        const double c = graph.cost(e);
        const double d = c + piU + pi[v];
        if (d < key[v]) {
            const bool queued = key[v] != infinity;
            key[v] = d;
            parents[v] = u;
            // Keeps the bare cost, not d, because build() compares it with fixedCost exactly.
            parentCosts[v] = c;
            siftUp(static_cast<std::int32_t>(v), queued ? heapIndex[v] : heapSize++);
        }
    }
}

// Moves node v, whose key has fallen, up from heap place `at`.
void SparseOneTree::siftUp(std::int32_t v, std::int32_t at) {
    const double d = key[index(v)];
    while (at > 0) {
        // The children of place p are 4p + 1 to 4p + 4: places 5 to 8 all give 1 here.
        const std::int32_t up = (at - 1) >> 2;
        if (!(d < heap[index(up)].key)) {
            break;
        }
        place(heap[index(up)], at);
        at = up;
    }
    place({d, v}, at);
}

std::int32_t SparseOneTree::pop() {
    const std::int32_t top = heap[0].node;
    // The last entry refills the hole at the top. If it was the only one, the loop ends at once
    // and it is written back beyond the new heapSize, where nothing reads it.
    const HeapEntry last = heap[index(--heapSize)];
    std::int32_t at = 0;
    while (true) {
        const std::int32_t child = 4 * at + 1;
        if (child >= heapSize) {
            break;
        }
        std::int32_t least = child;
        double leastKey = heap[index(child)].key;
        const std::int32_t end = std::min(child + 4, heapSize);
        for (std::int32_t c = child + 1; c < end; c++) {
            const double k = heap[index(c)].key;
            if (k < leastKey) {
                least = c;
                leastKey = k;
            }
        }
        if (!(leastKey < last.key)) {
            break;
        }
        place(heap[index(least)], at);
        at = least;
    }
    place(last, at);
    return top;
}

} // namespace kestro::search
