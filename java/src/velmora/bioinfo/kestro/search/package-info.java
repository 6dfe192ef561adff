/**
 * The local search behind {@link velmora.bioinfo.kestro.PathImprover} and
 * {@link velmora.bioinfo.kestro.MultiStart}. Its public types serve those two classes only: they
 * are not part of the library's API and may change in any release.
 *
 * <p>The parts: the graph whose tours are the matrix's open paths (SearchGraph), the tour as a
 * two-level list (TwoLevelList, MoveJournal), the Held–Karp ascent over minimum 1-trees
 * (DenseOneTree, NeighbourGraph, SparseOneTree, HeldKarpAscent) that gives the candidate sets
 * (CandidateSet, PathMaxima, SearchSpace, SharedSearchSpace) and the lower bound (LowerBound),
 * the Lin–Kernighan search of sequential moves of up to five edges (LinKernighan,
 * SequentialMove, ReversalPlans), the kicks (DoubleBridgeKick) and the runs built of them
 * (PathSearch, PathRecombination).
 */
package velmora.bioinfo.kestro.search;
