#pragma once

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestro {

// A path and its length. A fresh record (DBL_MAX, [0]) stands for "no path found yet".
class TourInfo {
  public:
    double getLength() const { return length; }
    void setLength(double value) { length = value; }
    std::vector<std::int32_t> getNodes() const { return nodes; }
    void setNodes(std::vector<std::int32_t> value) { nodes = std::move(value); }

  private:
    double length = DBL_MAX;
    std::vector<std::int32_t> nodes{0};
};

} // namespace kestro
