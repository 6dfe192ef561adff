package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class OptionsTest {
    @Test
    void defaultsAreTheSolverDefaultsAndAFixedSeed() throws UsageException {
        Options options = Options.parse(new String[] {"in.tsp"});
        assertEquals(1.0, options.alpha);
        assertEquals(5.0, options.beta);
        assertEquals(0.5, options.trailPersistence);
        assertEquals(10.0, options.depositConstant);
        assertEquals(100, options.iterationCount);
        assertEquals(20, options.antCount);
        assertEquals(1e-8, options.initialPheromone);
        assertEquals(0.005, options.randomMoveRate);
        assertEquals(2.0, options.eliteWeight);
        assertEquals(5489L, options.seed);
        assertEquals(1, options.repeat);
        assertEquals(1, options.starts);
        assertEquals(Runtime.getRuntime().availableProcessors(), options.threads);
        assertNull(options.timeLimit);
        assertFalse(options.improve);
        assertNull(options.kicks);
        assertEquals(0, options.kicksPerStart());
        assertFalse(options.progress);
        assertFalse(options.json);
        assertNull(options.svgFile);
        assertNull(options.tourFile);
        assertEquals("in.tsp", options.inputFile);
        assertEquals(List.of(), options.warnings());
    }

    @Test
    void everyOptionSetsItsSettingInEitherSpelling() throws UsageException {
        Options options = Options.parse(new String[] {"--alpha", "2.5", "--beta=-1",
            "--trailPersistence", "0.25", "--depositConstant", "3e2", "--iterationCount", "7",
            "--antCount=3", "--initialPheromone", "0.125", "--randomMoveRate", "0",
            "--eliteWeight", "-3", "--seed", "-1", "--repeat", "4", "--json", "--svg", "o.svg",
            "--tour=o.tour", "in.tsp"});
        assertEquals(2.5, options.alpha);
        assertEquals(-1.0, options.beta);
        assertEquals(0.25, options.trailPersistence);
        assertEquals(300.0, options.depositConstant);
        assertEquals(7, options.iterationCount);
        assertEquals(3, options.antCount);
        assertEquals(0.125, options.initialPheromone);
        assertEquals(0.0, options.randomMoveRate);
        assertEquals(-3.0, options.eliteWeight);
        assertEquals(4294967295L, options.seed, "the 32 bits that count");
        assertEquals(4, options.repeat);
        assertTrue(options.json);
        assertEquals("o.svg", options.svgFile);
        assertEquals("o.tour", options.tourFile);
        assertEquals("in.tsp", options.inputFile);
    }

    @Test
    void multiStartAndImprovementOptions() throws UsageException {
        Options options = Options.parse(new String[] {"--starts", "8", "--threads=3",
            "--time-limit", "2.5", "--progress", "--kicks", "100", "in.tsp"});
        assertEquals(8, options.starts);
        assertEquals(3, options.threads);
        assertEquals(2.5, options.timeLimit);
        assertTrue(options.progress);
        assertTrue(options.improve, "--kicks implies --improve");
        assertEquals(100, options.kicksPerStart());
        assertTrue(Options.parse(new String[] {"--improve", "in.tsp"}).improve);
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "in.tsp                                 | 0",
        "--time-limit 3 in.tsp                  | 0",
        "--improve --time-limit 3 in.tsp        | 9223372036854775807",
        "--kicks 5 --time-limit 3 in.tsp        | 5",
        "--kicks 9223372036854775807 in.tsp     | 9223372036854775807",
    })
    void kicksGoOnUntilTheTimeLimitWhenImprovingUnderOneWithoutACount(String line, long kicks)
        throws UsageException {
        assertEquals(kicks, Options.parse(line.split(" ")).kicksPerStart());
    }

    @Test
    void theReplayNamesTheChangedSettingsTheSeedAndTheKicks() throws UsageException {
        assertEquals("--seed 7", Options.parse(new String[] {"in.tsp"}).replay(7, false, 0));
        assertEquals("--seed 7 --improve",
                     Options.parse(new String[] {"--kicks=9", "in.tsp"}).replay(7, true, 0));
        assertEquals("--iterationCount 5 --initialPheromone 1.0E-6 --seed 4294967295 --kicks 12",
                     Options.parse(new String[] {"--iterationCount", "5", "--initialPheromone",
                         "1e-6", "--alpha", "1", "--improve", "in.tsp"})
                         .replay(4294967295L, true, 12));
        assertEquals("--seed 7 --kicks 3 --first 4 --last 0",
                     Options.parse(new String[] {"--last", "0", "--first=4", "in.tsp"})
                         .replay(7, true, 3));
        // A start stopped before its local search began is its colony's path alone.
        assertEquals("--seed 7",
                     Options.parse(new String[] {"--kicks=9", "in.tsp"}).replay(7, false, 0));
    }

    @Test
    void helpAndVersionNeedNoFile() throws UsageException {
        assertTrue(Options.parse(new String[] {"--help"}).help);
        assertTrue(Options.parse(new String[] {"--version"}).version);
    }

    @Test
    void dashIsStandardInputAndDoubleDashEndsTheOptions() throws UsageException {
        assertTrue(Options.parse(new String[] {"--json", "-"}).readsStandardInput());
        Options options = Options.parse(new String[] {"--json", "--", "--seed"});
        assertEquals("--seed", options.inputFile);
        assertTrue(options.json);
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', quoteCharacter = '"', value = {
        "--bogus in.tsp                | unknown option --bogus",
        "-x in.tsp                     | unknown option -x",
        "--json=yes in.tsp             | --json takes no value, not 'yes'",
        "--progress= in.tsp            | --progress takes no value, not ''",
        "in.tsp --alpha                | --alpha needs a value",
        "--alpha one in.tsp            | --alpha needs a finite number, not 'one'",
        "--beta NaN in.tsp             | --beta needs a finite number, not 'NaN'",
        "--beta 1e400 in.tsp           | --beta needs a finite number, not '1e400'",
        "--antCount 2.5 in.tsp         | --antCount needs a whole number",
        "--antCount 0 in.tsp           | --antCount needs a whole number in 1..2147483647, not '0'",
        "--antCount -1 a               | --antCount needs a whole number in 1..2147483647",
        "--iterationCount abc in.tsp   | --iterationCount needs a whole number in 1..2147483647",
        "--iterationCount 0 in.tsp     | --iterationCount needs a whole number in 1..2147483647",
        "--iterationCount 3000000000 a | --iterationCount needs a whole number",
        "--seed 9223372036854775808 a  | --seed needs a whole number",
        "--repeat 0 in.tsp             | --repeat needs a whole number in 1..",
        "--starts 0 in.tsp             | --starts needs a whole number in 1..",
        "--threads -2 in.tsp           | --threads needs a whole number in 1..",
        "--kicks -1 in.tsp             | --kicks needs a whole number in 0..",
        "--first -1 in.tsp             | --first needs a node, numbered from 0 as printed, "
            + "not '-1'",
        "--last 1.5 in.tsp             | --last needs a node, numbered from 0 as printed",
        "--last in.tsp                 | --last needs a node, numbered from 0 as printed, "
            + "not 'in.tsp'",
        "--time-limit -1 in.tsp        | --time-limit needs seconds not below 0, not '-1'",
        "--time-limit 1h in.tsp        | --time-limit needs a finite number, not '1h'",
        "--improve=yes in.tsp          | --improve takes no value, not 'yes'",
        "--improved in.tsp             | unknown option --improved",
        "--svg= in.tsp                 | --svg needs a file name",
        "--tour in.tsp                 | no FILE given",
        "-- a.tsp --json               | more than one FILE: a.tsp and --json",
        "a.tsp b.tsp                   | more than one FILE: a.tsp and b.tsp",
        "--json                        | no FILE given",
    })
    void badCommandLinesAreRefusedWithTheReason(String line, String problem) {
        UsageException error =
            assertThrows(UsageException.class, () -> Options.parse(line.split(" ")));
        assertTrue(error.getMessage().startsWith(problem), error.getMessage());
    }
}
