package velmora.bioinfo.kestro.golden;

/**
 * One matrix of the golden table and the path the searches start from, both drawn from
 * {@code seed}: first the matrix, then a shuffle of 0 ... n - 1. Its name, kind-n-seed, is all
 * the C++ test needs to build it again.
 */
record GoldenCase(Kind kind, int n, long seed) {
    enum Kind {
        /** Integer points in a 1000 x 1000 square, cells rint(sqrt(dx^2 + dy^2)). */
        EUCLID,
        /** The same points, cells sqrt(dx^2 + dy^2) unrounded. */
        REAL,
        /** Points within 100 of one of n / 25 (at least 2) centres in a 10000 square. */
        CLUSTERED,
        /** Euclid plus an offset 0 ... 99 drawn for every cell off the diagonal. */
        ASYMMETRIC,
        /** Asymmetric with one cell in 20 off the diagonal +infinity. */
        ASYMMETRIC_INFINITE,
        /** Every step costs 1. */
        EQUAL,
        /** Points of a square grid with spacing 10, filled row by row, rounded like euclid. */
        GRID,
        /** Euclid less 400: most cells negative. */
        NEGATIVE,
        /** Euclid with one pair in 20 +infinity both ways. */
        INFINITE,
        /** Euclid with one pair in 30 NaN both ways. */
        NAN,
        /** Euclid with NaN on the diagonal, which no path reads. */
        NAN_DIAGONAL,
        /** Every cell off the diagonal 0.0, -0.0 or 1.0, drawn one by one. */
        SIGNED_ZERO
    }

    String name() {
        return kind.name().toLowerCase().replace('_', '-') + "-" + n + "-" + seed;
    }

    boolean large() {
        return n >= 1000;
    }

    double[] matrix() {
        return build().matrix;
    }

    int[] startPath() {
        return build().path;
    }

    private record Drawn(double[] matrix, int[] path) {}

    private Drawn build() {
        CaseRandom random = new CaseRandom(seed);
        double[] cells = drawMatrix(random);
        return new Drawn(cells, shuffle(random));
    }

    private double[] drawMatrix(CaseRandom random) {
        return switch (kind) {
            case EUCLID -> euclid(points(random, 1000), true);
            case REAL -> euclid(points(random, 1000), false);
            case CLUSTERED -> euclid(clusteredPoints(random), true);
            case ASYMMETRIC -> withOffsets(euclid(points(random, 1000), true), random, false);
            case ASYMMETRIC_INFINITE ->
                withOffsets(euclid(points(random, 1000), true), random, true);
            case EQUAL -> equal();
            case GRID -> euclid(gridPoints(), true);
            case NEGATIVE -> shifted(euclid(points(random, 1000), true), -400.0);
            case INFINITE -> withPairs(euclid(points(random, 1000), true), random, 20,
                    Double.POSITIVE_INFINITY);
            case NAN -> withPairs(euclid(points(random, 1000), true), random, 30, Double.NaN);
            case NAN_DIAGONAL -> withDiagonal(euclid(points(random, 1000), true), Double.NaN);
            case SIGNED_ZERO -> signedZeros(random);
        };
    }

    private int[][] points(CaseRandom random, int range) {
        return points(random, n, range);
    }

    private static int[][] points(CaseRandom random, int count, int range) {
        int[][] points = new int[count][2];
        for (int[] point : points) {
            point[0] = random.below(range);
            point[1] = random.below(range);
        }
        return points;
    }

    private int[][] clusteredPoints(CaseRandom random) {
        int[][] centres = points(random, Math.max(2, n / 25), 10000);
        int[][] points = new int[n][2];
        for (int[] point : points) {
            int[] centre = centres[random.below(centres.length)];
            point[0] = centre[0] + random.below(201) - 100;
            point[1] = centre[1] + random.below(201) - 100;
        }
        return points;
    }

    private int[][] gridPoints() {
        int side = 1;
        while (side * side < n) {
            side++;
        }
        int[][] points = new int[n][2];
        for (int k = 0; k < n; k++) {
            points[k][0] = 10 * (k % side);
            points[k][1] = 10 * (k / side);
        }
        return points;
    }

    private double[] euclid(int[][] points, boolean rounded) {
        double[] cells = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                double dx = points[i][0] - points[j][0];
                double dy = points[i][1] - points[j][1];
                double distance = Math.sqrt(dx * dx + dy * dy);
                double cell = rounded ? Math.rint(distance) : distance;
                cells[i * n + j] = cell;
                cells[j * n + i] = cell;
            }
        }
        return cells;
    }

    private double[] withOffsets(double[] cells, CaseRandom random, boolean someInfinite) {
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                if (i != j) {
                    cells[i * n + j] += random.below(100);
                    if (someInfinite && random.below(20) == 0) {
                        cells[i * n + j] = Double.POSITIVE_INFINITY;
                    }
                }
            }
        }
        return cells;
    }

    private double[] withPairs(double[] cells, CaseRandom random, int oneIn, double value) {
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                if (random.below(oneIn) == 0) {
                    cells[i * n + j] = value;
                    cells[j * n + i] = value;
                }
            }
        }
        return cells;
    }

    private double[] withDiagonal(double[] cells, double value) {
        for (int i = 0; i < n; i++) {
            cells[i * n + i] = value;
        }
        return cells;
    }

    private double[] signedZeros(CaseRandom random) {
        double[] choices = {0.0, -0.0, 1.0};
        double[] cells = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                if (i != j) {
                    cells[i * n + j] = choices[random.below(choices.length)];
                }
            }
        }
        return cells;
    }

    private double[] equal() {
        double[] cells = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                cells[i * n + j] = i == j ? 0.0 : 1.0;
            }
        }
        return cells;
    }

    private double[] shifted(double[] cells, double offset) {
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                if (i != j) {
                    cells[i * n + j] += offset;
                }
            }
        }
        return cells;
    }

    private int[] shuffle(CaseRandom random) {
        int[] path = new int[n];
        for (int k = 0; k < n; k++) {
            path[k] = k;
        }
        for (int k = n - 1; k > 0; k--) {
            int other = random.below(k + 1);
            int node = path[k];
            path[k] = path[other];
            path[other] = node;
        }
        return path;
    }
}
