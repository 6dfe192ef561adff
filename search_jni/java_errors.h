#pragma once

#include "java_exceptions.h"

#include <jni.h>

#include <stdexcept>

namespace kestro::jni {

// An argument that Java would reject with a NullPointerException.
class NullArgument : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A Java exception is pending after a JNI call: the entry returns and leaves it to the caller.
class JavaExceptionPending : public std::exception {
  public:
    const char* what() const noexcept override { return "a Java exception is pending"; }
};

// Turns the exception being handled into the Java exception that the Java API throws for it;
// call only from a catch block. work names what ran short of memory on std::bad_alloc.
void raiseCurrentException(JNIEnv* env, const char* work);

// Throws JavaExceptionPending when the last JNI call left a Java exception.
inline void checkJava(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        throw JavaExceptionPending();
    }
}

} // namespace kestro::jni
