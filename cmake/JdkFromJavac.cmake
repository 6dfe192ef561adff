# FindJava and FindJNI look only at JAVA_HOME and a few fixed folders; Debian has no default-java
# link, so without JAVA_HOME they find nothing. Take the JDK from the javac on PATH instead.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(KESTRO_JAVAC javac REQUIRED)
    file(REAL_PATH "${KESTRO_JAVAC}" javac_path)
    cmake_path(GET javac_path PARENT_PATH javac_bin)
    cmake_path(GET javac_bin PARENT_PATH jdk_home)
    set(JAVA_HOME "${jdk_home}" CACHE PATH "The JDK that builds the Java binding")
endif()
