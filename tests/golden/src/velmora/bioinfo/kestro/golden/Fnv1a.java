package velmora.bioinfo.kestro.golden;

/** 64-bit FNV-1a over little-endian bytes, the hash the golden file gives of matrices and paths. */
final class Fnv1a {
    private static final long OFFSET_BASIS = 0xcbf29ce484222325L;
    private static final long PRIME = 0x100000001b3L;

    private Fnv1a() {}

    static long ofPath(int[] path) {
        long hash = OFFSET_BASIS;
        for (int node : path) {
            hash = mixBytes(hash, node & 0xFFFFFFFFL, Integer.BYTES);
        }
        return hash;
    }

    /** Of the cells' bits, every NaN read as the one canonical NaN. */
    static long ofMatrix(double[] cells) {
        long hash = OFFSET_BASIS;
        for (double cell : cells) {
            hash = mixBytes(hash, Double.doubleToLongBits(cell), Double.BYTES);
        }
        return hash;
    }

    private static long mixBytes(long hash, long value, int bytes) {
        for (int k = 0; k < bytes; k++) {
            hash = (hash ^ ((value >>> (8 * k)) & 0xFF)) * PRIME;
        }
        return hash;
    }
}
