#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

namespace kestro::jni {

// The caller's n x n matrix copied once out of the Java heap, into the one native matrix that a
// call reads; no critical region is held while the engine runs. Refused before anything is
// allocated when the array is null, its length is not n * n or the copy cannot fit into memory.
std::vector<double> copyMatrix(JNIEnv* env, jdoubleArray distances, std::int32_t nodeCount);

// The nodes of a Java path; refused when the array is null or empty.
std::vector<std::int32_t> copyPath(JNIEnv* env, jintArray tour);

} // namespace kestro::jni
