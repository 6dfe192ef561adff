#pragma once

#include <cstdint>
#include <vector>

namespace kestro::search {

// The matrix the colonies of a solve read. AntColony charges a step a -> b with cell (b, a), the
// transpose of the caller's matrix (row = from); a matrix equal to its transpose bit for bit is
// read as it is, any other through one transposed copy that every colony shares.
class ColonyMatrix {
  public:
    // transposeIdentical as isTransposeIdentical(distances, nodeCount) says; the matrix is
    // borrowed and must outlive this.
    ColonyMatrix(const double* distances, std::int32_t nodeCount, bool transposeIdentical);

    const double* cells() const { return transposed.empty() ? distances : transposed.data(); }

    // Whether every cell (i, j) has the bits of cell (j, i).
    static bool isTransposeIdentical(const double* distances, std::int32_t nodeCount);
    // The bytes of the copy that a matrix not equal to its transpose takes.
    static double copyBytes(std::int32_t nodeCount);

  private:
    const double* distances;
    std::vector<double> transposed;
};

} // namespace kestro::search
