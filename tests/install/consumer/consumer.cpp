// Solves a six-node instance with the installed library and prints the path, its length and
// the next seed; then shows that settings under which no ant builds a path give no path. Given a
// file name, it also runs the whole solve on an asymmetric matrix, prints its path and length and
// the command-line options that solve the same, and writes the matrix into the file as a plain
// matrix for the command line.
#include <kestro/ant_colony.h>
#include <kestro/path_solver.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iomanip>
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

// Whole numbers 1 ... 1024 in every cell off the diagonal, from a linear congruential generator.
std::vector<double> asymmetricMatrix(std::int32_t n) {
    std::vector<double> distances(static_cast<std::size_t>(n) * n, 0.0);
    std::uint32_t state = 2024;
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            state = state * 1664525u + 1013904223u;
            if (i != j) {
                distances[static_cast<std::size_t>(i) * n + j] = 1 + (state >> 22);
            }
        }
    }
    return distances;
}

void writeMatrix(const char* file, const std::vector<double>& distances, std::int32_t n) {
    std::ofstream out(file);
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            out << (j == 0 ? "" : " ") << distances[static_cast<std::size_t>(i) * n + j];
        }
        out << '\n';
    }
}

// 8 starts on 8 threads, each colony's path shortened with 1000 kicks, then recombined.
void solveWholly(const char* matrixFile) {
    const std::int32_t n = 60;
    const std::uint32_t seed = 2024;
    const std::vector<double> distances = asymmetricMatrix(n);
    kestro::SolveSettings settings;
    settings.colony.setIterationCount(30);
    settings.colony.setAntCount(10);
    settings.starts = 8;
    settings.threads = 8;
    settings.improve = true;
    settings.kicks = 1000;

    const kestro::SolveResult result = kestro::solve(distances.data(), n, seed, settings);

    std::cout << "multi-start tour:";
    for (const std::int32_t node : result.path) {
        std::cout << ' ' << node;
    }
    std::cout << "\nmulti-start length: " << std::setprecision(17) << result.length
              << "\nmulti-start options: --improve"
              << " --kicks " << settings.kicks << " --starts " << settings.starts << " --threads "
              << settings.threads << " --seed " << seed << " --iterationCount "
              << settings.colony.getIterationCount() << " --antCount "
              << settings.colony.getAntCount() << '\n';
    writeMatrix(matrixFile, distances, n);
}

int main(int argc, char** argv) {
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
    if (argc > 1) {
        solveWholly(argv[1]);
    }
}
