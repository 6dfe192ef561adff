/**
 * The local search behind {@link velmora.bioinfo.kestro.PathImprover} and
 * {@link velmora.bioinfo.kestro.MultiStart}. Its public types serve those two classes only: they
 * are not part of the library's API and may change in any release.
 */
package velmora.bioinfo.kestro.search;
