#pragma once

#include <jni.h>

// Raising Java exceptions from native code, for both JNI libraries: the colony's entry and the
// search engine's.
namespace kestro::jni {

constexpr const char* nullPointer = "java/lang/NullPointerException";
constexpr const char* illegalArgument = "java/lang/IllegalArgumentException";
constexpr const char* outOfMemory = "java/lang/OutOfMemoryError";
constexpr const char* runtimeFailure = "java/lang/RuntimeException";

// Raises a Java exception unless one is pending already. Allocates nothing on the C++ heap, so
// that it is safe inside a handler of std::bad_alloc.
void throwJava(JNIEnv* env, const char* className, const char* message);

// throwJava with a printf-style message, formatted on the stack.
[[gnu::format(printf, 3, 4)]] void throwFormatted(JNIEnv* env, const char* className,
                                                  const char* format, ...);

} // namespace kestro::jni
