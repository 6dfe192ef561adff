package velmora.bioinfo.kestro.cli;

/** How far above a lower bound a path lies at most, in percent of the bound. */
final class GapPercent {
    /** Above this the figure says nothing a reader can use, and text prints it as a bound. */
    static final double LARGEST_SHOWN = 1e6;

    private GapPercent() {
    }

    /** The gap, or NaN when the bound is not a finite number above 0 or the length not finite. */
    static double of(double lowerBound, double length) {
        if (!(lowerBound > 0) || !Double.isFinite(lowerBound) || !Double.isFinite(length)) {
            return Double.NaN;
        }
        return 100 * (length - lowerBound) / lowerBound;
    }
}
