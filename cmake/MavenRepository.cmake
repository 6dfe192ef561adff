# Lays out velmora.bioinfo:kestro:VERSION in a Maven repository: ARTIFACT_DIR (the repository's
# velmora/bioinfo/kestro folder) receives the version list METADATA and, in VERSION/, the POM,
# the jar, its sources and its Javadoc, each with the SHA-1 and MD5 files that Maven checks on
# every download from a repository.
# Arguments (-D): ARTIFACT_DIR, VERSION, METADATA, POM, JAR, SOURCES_JAR, JAVADOC_JAR.

function(stage source destination)
    file(COPY_FILE ${source} ${destination})
    foreach(algorithm IN ITEMS SHA1 MD5)
        file(${algorithm} ${destination} checksum)
        string(TOLOWER ${algorithm} extension)
        file(WRITE ${destination}.${extension} ${checksum})
    endforeach()
endfunction()

file(REMOVE_RECURSE ${ARTIFACT_DIR})
file(MAKE_DIRECTORY ${ARTIFACT_DIR}/${VERSION})
set(base ${ARTIFACT_DIR}/${VERSION}/kestro-${VERSION})
stage(${METADATA} ${ARTIFACT_DIR}/maven-metadata.xml)
stage(${POM} ${base}.pom)
stage(${JAR} ${base}.jar)
stage(${SOURCES_JAR} ${base}-sources.jar)
stage(${JAVADOC_JAR} ${base}-javadoc.jar)
