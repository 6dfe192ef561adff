// Solves a six-node instance with the installed library and prints the path, its length and
// the next seed; then shows that settings under which no ant builds a path give no path.
#include <kestro/ant_colony.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <vector>

// Without an iteration or an ant no ant builds a path, and run() returns the fresh record: the
// one node 0 and length DBL_MAX. Its node count tells it from a path.
void printIdleRun(const char* settings, const kestro::ColonyParameters& parameters,
                  const std::vector<double>& distances) {
    const kestro::TourInfo best = kestro::AntColony(&parameters, distances.data(), 12345).run();
    const bool found =
        best.getNodes().size() == static_cast<std::size_t>(parameters.getNodeCount());
    std::cout << settings << ": " << (found ? "a path" : "no path") << ", length "
              << best.getLength() << '\n';
}

int main() {
    const std::vector<double> distances = {
        0, 3, 4, 2, 7, 5,
        3, 0, 4, 6, 3, 8,
        4, 4, 0, 5, 8, 6,
        2, 6, 5, 0, 6, 4,
        7, 3, 8, 6, 0, 9,
        5, 8, 6, 4, 9, 0,
    };
    kestro::ColonyParameters parameters;
    parameters.setBeta(2.0);
    parameters.setIterationCount(20);
    parameters.setAntCount(8);
    parameters.setRandomMoveRate(0.05);
    parameters.setNodeCount(6);

    kestro::AntColony colony(&parameters, distances.data(), 12345);
    const kestro::TourInfo best = colony.run();

    std::cout << "tour:";
    for (const std::int32_t node : best.getNodes()) {
        std::cout << ' ' << node;
    }
    std::cout << "\nlength: " << best.getLength() << "\nnext seed: " << colony.nextSeed() << '\n';

    kestro::ColonyParameters noIterations = parameters;
    noIterations.setIterationCount(0);
    printIdleRun("iterationCount 0", noIterations, distances);
    kestro::ColonyParameters noAnts = parameters;
    noAnts.setAntCount(0);
    printIdleRun("antCount 0", noAnts, distances);
}
