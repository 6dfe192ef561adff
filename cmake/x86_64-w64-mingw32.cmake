# Cross build for Windows on x86-64 with Debian's MinGW-w64 compilers, in their posix thread model
# (GTest needs std::mutex, which the win32 model of GCC 12 lacks). The programs it builds run
# under Wine, in a prefix of their own inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Debian's wine64 package keeps its loader off PATH. The prefix (Wine's C: drive and registry)
# lives in the build folder.
find_program(KESTRO_WINE64 wine64 PATHS /usr/lib/wine REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(KESTRO_WINESERVER wineserver PATHS /usr/lib/wine REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${wine_prefix} WINEDEBUG=-all ${KESTRO_WINE64})
# Filling a fresh prefix takes Wine about ten seconds, longer than GTest's test discovery waits
# for a program, so the first configure does it (not the checks of the compiler it runs).
if(NOT PROJECT_NAME STREQUAL "CMAKE_TRY_COMPILE" AND NOT EXISTS ${wine_prefix}/system.reg)
    message(STATUS "Creating the Wine prefix ${wine_prefix}")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
        OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND env WINEPREFIX=${wine_prefix} ${KESTRO_WINESERVER} --wait)
endif()

# GCC cannot align the stack to 32 bytes on Windows x64, yet spills AVX registers to it with
# aligned moves (GCC bug 54412); the assembler turns those into unaligned ones, which cost the
# same on aligned data.
set(CMAKE_C_FLAGS_INIT -Wa,-muse-unaligned-vector-move)
set(CMAKE_CXX_FLAGS_INIT -Wa,-muse-unaligned-vector-move)

# Programs link the C++, GCC and thread runtimes statically, so that Wine runs them without a
# path to MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Libraries and packages come from the target's folder only. Headers may also come from the
# host, for the JDK's jni.h; its jni_md.h is Linux's, so the Windows one is ours.
set(JAVA_INCLUDE_PATH2 ${CMAKE_CURRENT_LIST_DIR}/../jni/win32 CACHE PATH
    "The folder of jni_md.h for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
