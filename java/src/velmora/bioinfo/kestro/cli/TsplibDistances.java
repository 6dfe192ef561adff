package velmora.bioinfo.kestro.cli;

/**
 * TSPLIB's distance functions between two nodes given by their coordinates, each rounded to a
 * whole number the way the format defines it. StrictMath keeps GEO identical on every JVM.
 */
final class TsplibDistances {
    private static final double GEO_PI = 3.141592;
    private static final double EARTH_RADIUS = 6378.388;

    private TsplibDistances() {
    }

    static double euc2d(double xi, double yi, double xj, double yj) {
        return nint(Math.sqrt(squaredDistance(xi, yi, xj, yj)));
    }

    static double ceil2d(double xi, double yi, double xj, double yj) {
        return Math.ceil(Math.sqrt(squaredDistance(xi, yi, xj, yj)));
    }

    /** Pseudo-Euclidean distance: the scaled distance rounded, rounded up if that fell short. */
    static double att(double xi, double yi, double xj, double yj) {
        double r = Math.sqrt(squaredDistance(xi, yi, xj, yj) / 10.0);
        double t = nint(r);
        return t < r ? t + 1.0 : t;
    }

    /** Great-circle distance in km; x is the latitude and y the longitude, both as DDD.MM. */
    static double geo(double xi, double yi, double xj, double yj) {
        double latitudeI = geoRadians(xi);
        double latitudeJ = geoRadians(xj);
        double q1 = StrictMath.cos(geoRadians(yi) - geoRadians(yj));
        double q2 = StrictMath.cos(latitudeI - latitudeJ);
        double q3 = StrictMath.cos(latitudeI + latitudeJ);
        double cosine = 0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3);
        // Rounding can push the cosine of two equal points just past 1; acos would give NaN.
        double clamped = Math.max(-1.0, Math.min(1.0, cosine));
        return Math.floor(EARTH_RADIUS * StrictMath.acos(clamped) + 1.0);
    }

    /** DDD.MM (whole degrees, then minutes as the fraction) to radians. */
    static double geoRadians(double coordinate) {
        double degrees = coordinate < 0 ? Math.ceil(coordinate) : Math.floor(coordinate);
        double minutes = coordinate - degrees;
        return GEO_PI * (degrees + 5.0 * minutes / 3.0) / 180.0;
    }

    private static double squaredDistance(double xi, double yi, double xj, double yj) {
        double xd = xi - xj;
        double yd = yi - yj;
        return xd * xd + yd * yd;
    }

    /** Nearest integer of a non-negative value, halves rounded up. */
    private static double nint(double value) {
        return Math.floor(value + 0.5);
    }
}
