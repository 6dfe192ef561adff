package consumer;

import java.util.Arrays;
import java.util.stream.Collectors;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.OpenPath;

/** Solves a six-node instance with kestro from the Maven repository and prints the path. */
public final class Consumer {
    private Consumer() {}

    public static void main(String[] args) {
        double[][] distances = {
            {0, 3, 4, 2, 7, 5},
            {3, 0, 4, 6, 3, 8},
            {4, 4, 0, 5, 8, 6},
            {2, 6, 5, 0, 6, 4},
            {7, 3, 8, 6, 0, 9},
            {5, 8, 6, 4, 9, 0},
        };
        ColonySettings settings = ColonySettings.defaults().withBeta(2.0).withIterationCount(20)
                .withAntCount(8).withRandomMoveRate(0.05);
        OpenPath path = settings.solve(distances, 12345L);
        System.out.println("tour: " + Arrays.stream(path.tour()).mapToObj(Integer::toString)
                .collect(Collectors.joining(" ")));
        System.out.println("length: " + path.length());
        System.out.println("next seed: " + path.nextSeed());
    }
}
