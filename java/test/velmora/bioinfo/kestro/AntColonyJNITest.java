package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

class AntColonyJNITest {
    @Test
    void goldenCaseGivesTheCppSolversResult() {
        ColonyCall.Outcome outcome = new ColonyCall().outcome(ColonyCall.GOLDEN_SEED);

        assertArrayEquals(ColonyCall.GOLDEN_TOUR, outcome.tour());
        assertEquals(ColonyCall.GOLDEN_LENGTH_BITS, outcome.lengthBits());
        assertEquals(ColonyCall.GOLDEN_NEXT_SEED, outcome.seed());
    }

    @ParameterizedTest
    @CsvSource({
        "5, 4294967301",
        "-1, 4294967295",
        "12345, -9223372036854763463",
        "0, 9223372032559808512",
    })
    void onlyTheLowBitsOfTheSeedCount(long seed, long sameLowBits) {
        ColonyCall call = ColonyCall.random(9, 3);

        assertEquals(call.outcome(seed), call.outcome(sameLowBits));
    }

    @ParameterizedTest
    @ValueSource(longs = {0, 1, -1, 5489, Long.MIN_VALUE, Long.MAX_VALUE, 4294967296L})
    void everyNextSeedIsAnUnsigned32BitValue(long seed) {
        AntColonyJNI colony = new AntColonyJNI(seed);
        ColonyCall call = ColonyCall.random(7, seed);
        for (int k = 0; k < 20; k++) {
            call.on(colony);
            assertTrue(colony.seed >= 0 && colony.seed <= 0xFFFFFFFFL, "seed " + colony.seed);
        }
    }

    @Test
    void equalSeedsReproduceAndTheNextSeedContinuesTheChain() {
        ColonyCall call = ColonyCall.random(12, 8);
        ColonyCall.Outcome first = call.outcome(77);

        assertEquals(first, call.outcome(77));

        AntColonyJNI chained = new AntColonyJNI(77);
        call.on(chained);
        double secondLength = call.on(chained);
        ColonyCall.Outcome second =
                new ColonyCall.Outcome(call.tour.clone(), Double.doubleToRawLongBits(secondLength),
                        chained.seed);
        assertEquals(call.outcome(first.seed()), second);
        assertNotEquals(first.seed(), second.seed());
    }

    @ParameterizedTest
    @CsvSource({
        // iterations, ants, seed, expected length, expected next seed (-1: not checked)
        "0, 1, 5489, 1.7976931348623157e308, 3499211612",
        "0, 0, 5489, 1.7976931348623157e308, 3499211612",
        "3, 0, 5489, 1.7976931348623157e308, 3499211612",
        "1, 1, 5489, 0.0, -1",
        "10, 4, 99, 0.0, -1",
    })
    void oneNodeGivesThePathOfNodeZero(int iterations, int ants, long seed, double length,
            long nextSeed) {
        ColonyCall call = new ColonyCall().withNodes(1).withCounts(iterations, ants);
        call.tour[0] = 7;
        AntColonyJNI colony = new AntColonyJNI(seed);

        assertEquals(Double.doubleToRawLongBits(length), Double.doubleToRawLongBits(call.on(colony)));
        assertArrayEquals(new int[] {0}, call.tour);
        if (nextSeed >= 0) {
            assertEquals(nextSeed, colony.seed);
        }
    }

    @Test
    void entriesBeyondTheMatrixHaveNoEffect() {
        ColonyCall padded = new ColonyCall();
        padded.distances = Arrays.copyOf(ColonyCall.GOLDEN_DISTANCES, 36 + 13);
        Arrays.fill(padded.distances, 36, padded.distances.length, Double.NaN);
        padded.distances[40] = -1e300;

        assertEquals(new ColonyCall().outcome(ColonyCall.GOLDEN_SEED),
                padded.outcome(ColonyCall.GOLDEN_SEED));
    }

    @ParameterizedTest
    @ValueSource(ints = {2, 3, 5, 17, 40})
    void theResultIsTheMeasuredLengthOfTheWrittenPermutation(int n) {
        ColonyCall call = ColonyCall.random(n, n);
        double[] before = call.distances.clone();

        double length = call.on(new AntColonyJNI(n * 31L));

        assertArrayEquals(IntStream.range(0, n).toArray(), Arrays.stream(call.tour).sorted().toArray());
        assertEquals(Double.doubleToRawLongBits(call.measure(call.tour)),
                Double.doubleToRawLongBits(length));
        assertArrayEquals(before, call.distances);
    }
}
