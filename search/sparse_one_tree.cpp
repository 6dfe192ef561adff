#include "sparse_one_tree.h"

#include <algorithm>
#include <limits>

namespace kestro::search {

SparseOneTree::SparseOneTree(const SearchGraph& searchGraph, const NeighbourGraph& graph)
    : searchGraph(searchGraph), graph(graph), size(graph.size()), parents(index(size)),
      parentCosts(index(size)), order(index(searchGraph.treeSize())), degrees(index(size)),
      key(index(size)), done(index(size)), heap(index(size)), heapIndex(index(size)) {}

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
        sum += c == SearchGraph::fixedCost ? pi[v] + pi[p] : c + pi[v] + pi[p];
    }
    jointEdges = searchGraph.jointEdges(pi);
    for (std::size_t k = 0; k < jointEdges.size(); k += 2) {
        degrees[index(jointEdges[k])]++;
        degrees[index(jointEdges[k + 1])]++;
        sum += pi[jointEdges[k]] + pi[jointEdges[k + 1]];
    }
    if (searchGraph.isDoubled()) {
        degrees[index(jointEdges[0])]++;
        degrees[index(jointEdges[2])]++;
        sum += pi[jointEdges[0]] + pi[jointEdges[2]];
    }
    double penalties = 0.0;
    for (std::int32_t v = 0; v < size; v++) {
        penalties += pi[v];
    }
    treeWeight = sum - 2 * penalties;
}

void SparseOneTree::spanningTree(const double* pi) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::fill(key.begin(), key.end(), infinity);
    for (std::int32_t v = 0; v < size; v++) {
        done[index(v)] = searchGraph.isJoint(v);
    }
    heapSize = 0;
    parents[0] = -1;
    key[0] = -infinity;
    siftUp(0, heapSize++);
    std::size_t joined = 0;
    while (heapSize > 0) {
        const std::int32_t u = pop();
        done[index(u)] = true;
        order[joined++] = u;
        const double piU = pi[u];
        for (std::int32_t e = graph.firstEdge(u); e < graph.endEdge(u); e++) {
            const std::int32_t v = graph.target(e);
            if (done[index(v)]) {
                continue;
            }
            const double c = graph.cost(e);
            const double d = c + piU + pi[v];
            if (d < key[index(v)]) {
                const bool queued = key[index(v)] != infinity;
                key[index(v)] = d;
                parents[index(v)] = u;
                parentCosts[index(v)] = c;
                siftUp(v, queued ? heapIndex[index(v)] : heapSize++);
            }
        }
    }
}

// Moves node v, whose key has fallen, up from heap place `at`.
void SparseOneTree::siftUp(std::int32_t v, std::int32_t at) {
    const double d = key[index(v)];
    while (at > 0) {
        const std::int32_t up = (at - 1) >> 2;
        const std::int32_t above = heap[index(up)];
        if (!(d < key[index(above)])) {
            break;
        }
        heap[index(at)] = above;
        heapIndex[index(above)] = at;
        at = up;
    }
    heap[index(at)] = v;
    heapIndex[index(v)] = at;
}

std::int32_t SparseOneTree::pop() {
    const std::int32_t top = heap[0];
    const std::int32_t v = heap[index(--heapSize)];
    const double d = key[index(v)];
    std::int32_t at = 0;
    while (true) {
        const std::int32_t child = 4 * at + 1;
        if (child >= heapSize) {
            break;
        }
        std::int32_t least = child;
        double leastKey = key[index(heap[index(child)])];
        const std::int32_t end = std::min(child + 4, heapSize);
        for (std::int32_t c = child + 1; c < end; c++) {
            const double k = key[index(heap[index(c)])];
            if (k < leastKey) {
                least = c;
                leastKey = k;
            }
        }
        if (!(leastKey < d)) {
            break;
        }
        heap[index(at)] = heap[index(least)];
        heapIndex[index(heap[index(at)])] = at;
        at = least;
    }
    heap[index(at)] = v;
    heapIndex[index(v)] = at;
    return top;
}

} // namespace kestro::search
