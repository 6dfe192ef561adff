/**
 * Short open paths through n nodes (every node visited once, no step back to the start) from a
 * full n x n distance matrix: ant colony optimisation, local search and parallel starts in two
 * native libraries that the jar carries, the colony's and the search engine's.
 *
 * <h2>Where to start</h2>
 *
 * <ul>
 *   <li>{@link velmora.bioinfo.kestro.ColonySettings}: the nine settings of a colony, with their
 *       defaults and useful ranges, and {@code solve}, which runs one colony and returns an
 *       {@link velmora.bioinfo.kestro.OpenPath}: the node order, its length and the next seed.</li>
 *   <li>{@link velmora.bioinfo.kestro.MultiStart}: colonies from consecutive seeds on several
 *       threads, each path optionally improved by local search, the best starts' paths
 *       recombined; with a time limit, a listener for each finished start and a progress
 *       listener (see "Long runs").</li>
 *   <li>{@link velmora.bioinfo.kestro.PathImprover}: the local search on its own, for any path,
 *       and a lower bound on every path's length.</li>
 *   <li>{@link velmora.bioinfo.kestro.AntColonyJNI}: the colony's native method itself, under
 *       {@code ColonySettings}; it keeps a matrix direction of its own (see below).</li>
 * </ul>
 *
 * <pre>{@code
 * double[][] distances = ...;   // distances[a][b]: the cost of the step from node a to node b
 * OpenPath path = ColonySettings.defaults().solve(distances, 5489L);
 * int[] order = path.tour();    // node indices 0 ... n-1, first node first
 * }</pre>
 *
 * <h2>The matrix</h2>
 *
 * <p>A matrix is given as n rows of n entries ({@code double[][]}) or as one row-major array of
 * n * n entries ({@code double[]}, cell (i, j) at index {@code i * n + j}). The row is the node
 * left and the column the node reached: a step from node a to node b costs
 * {@code distances[a][b]}, or {@code distances[a * n + b]} in a flat array, as in TSPLIB's
 * FULL_MATRIX and in the files of the command line. This holds for
 * {@link velmora.bioinfo.kestro.ColonySettings#solve(double[][], long) ColonySettings.solve},
 * {@link velmora.bioinfo.kestro.MultiStart}, {@link velmora.bioinfo.kestro.PathImprover} and
 * {@link velmora.bioinfo.kestro.OpenPath#length() OpenPath.length()}. Only
 * {@link velmora.bioinfo.kestro.AntColonyJNI#findBestTour AntColonyJNI.findBestTour} reads the
 * other way round: there the step from a to b costs {@code distances[b * n + a]}. On a symmetric
 * matrix both readings agree. The matrix need not be symmetric, and its diagonal is never read
 * as a step. A path's length is the sum of the costs of its n - 1 steps, in path order.
 *
 * <h2>Seeds</h2>
 *
 * <p>Every run takes a seed, of which only the low 32 bits count. Equal settings, matrices and
 * seeds give equal paths, lengths and next seeds, bit for bit, on every platform. Each result
 * carries the seed for a next run ({@link velmora.bioinfo.kestro.OpenPath#nextSeed()}), in
 * 0 ... 4294967295, so a chain of runs draws a new random stream each time and any run of the
 * chain can be replayed from its seed. A multi-start runs start k from the seed plus k and
 * keeps the shortest path, the lowest start among equally short ones, so its answer does not
 * depend on the number of threads.
 *
 * <h2>Threads</h2>
 *
 * <p>The native libraries keep no state between calls. A call of {@code ColonySettings.solve},
 * {@code PathImprover.improve}, {@code PathImprover.lowerBound} or {@code findBestTour} runs on
 * the calling thread, and any number of them may run at once on different threads; they never
 * write the matrix. {@code MultiStart.solve} runs its starts on native threads of its own, all
 * ended when it returns, and calls its listeners on the calling thread, one at a time. An
 * {@code AntColonyJNI} object takes no lock: two simultaneous calls on one object may start
 * from the same seed, so give each thread its own object.
 *
 * <h2>Long runs</h2>
 *
 * <p>{@code MultiStart.withTimeLimit} bounds a run: at the limit the starts being improved stop
 * their kicks and hand in their best paths, and no further start begins. Interrupting the thread
 * that called {@code MultiStart.solve} stops it the same way; it then returns the best path found
 * with the thread's interrupt status set. A colony cannot be stopped inside its native call, so
 * both wait for the colonies already running. Every start reports its seed and the kicks it made,
 * which replay it exactly, stopped or not. {@code MultiStart.withProgressListener} hears, about
 * once a second, which starts are in their colony, their kicks and the best length so far.
 *
 * <h2>Errors</h2>
 *
 * <p>A null matrix, row or path raises {@link java.lang.NullPointerException}; a matrix that is
 * not square, a path that is not a permutation of 0 ... n-1, or settings the library cannot run
 * (such as fewer than one iteration or ant for more than one node) raise
 * {@link java.lang.IllegalArgumentException}; a colony that does not fit into memory raises
 * {@link java.lang.OutOfMemoryError}. A call that throws leaves its arguments as they were. No
 * argument can crash the JVM.
 *
 * <h2>The native libraries</h2>
 *
 * <p>The first use of {@code AntColonyJNI} in a class loader loads the copy of the colony's
 * library that the jar carries for the running platform, and the first call of
 * {@code PathImprover} or {@code MultiStart} that of the engine's: each is written to a new file
 * in {@code java.io.tmpdir} (or, when that fails, in the folder of the system property
 * {@code kestro.native.dir}), loaded and deleted. A library of the same name on
 * {@code java.library.path} is used instead only when the jar carries none for the platform, or
 * when the system property {@code kestro.native.useLibraryPath} is {@code true}. When no library
 * loads, or the one loaded does not fit this version, the {@link java.lang.UnsatisfiedLinkError}
 * names each place tried, or the file loaded and how to load the other one.
 */
package velmora.bioinfo.kestro;
