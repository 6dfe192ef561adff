package velmora.bioinfo.kestro.search;

/**
 * The nodes whose surroundings may still improve, first in first out, each at most once: a
 * node out of the queue has its don't-look bit set.
 */
final class WorkQueue {
    private final int[] ring;
    private final boolean[] queued;
    private int head;
    private int count;

    WorkQueue(int nodeCount) {
        ring = new int[nodeCount];
        queued = new boolean[nodeCount];
    }

    boolean isEmpty() {
        return count == 0;
    }

    void add(int node) {
        if (queued[node]) {
            return;
        }
        queued[node] = true;
        int tail = head + count;
        ring[tail < ring.length ? tail : tail - ring.length] = node;
        count++;
    }

    int poll() {
        int node = ring[head];
        head = head + 1 < ring.length ? head + 1 : 0;
        count--;
        queued[node] = false;
        return node;
    }
}
