package velmora.bioinfo.kestro.cli;

/** A path in TSPLIB's TOUR format, which TSPLIB tools read: the file's 1-based node numbers. */
final class TourFile {
    private TourFile() {
    }

    static String render(Instance instance, RunResult result) {
        StringBuilder text = new StringBuilder();
        text.append("NAME : ").append(Printable.of(instance.name())).append(".tour\n");
        text.append("COMMENT : open path of length ").append(Numbers.format(result.length()))
            .append(" (no edge back to the start), found by kestro from seed ")
            .append(result.bestSeed()).append('\n');
        text.append("TYPE : TOUR\n");
        text.append("DIMENSION : ").append(result.tour().length).append('\n');
        text.append("TOUR_SECTION\n");
        for (int node : result.tour()) {
            text.append(node + 1).append('\n');
        }
        return text.append("-1\nEOF\n").toString();
    }
}
