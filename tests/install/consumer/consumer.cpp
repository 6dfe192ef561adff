// Solves a six-node instance with the installed library and prints the path, its length and
// the next seed.
#include <kestro/ant_colony.h>

#include <cstdint>
#include <iostream>
#include <vector>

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
}
