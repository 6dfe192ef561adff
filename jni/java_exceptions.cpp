/*
 * Raises Java exceptions by class name, formatted messages being rendered first and passed to the
 * same routine.
 */
#include "java_exceptions.h"

#include <cstdarg>
#include <cstdio>

namespace kestro::jni {

void throwJava(JNIEnv* env, const char* className, const char* message) {
    // FindClass and ThrowNew must not be called with an exception pending; this also keeps the
    // first cause.
    if (env->ExceptionCheck()) {
        return;
    }
    jclass type = env->FindClass(className);
    // On null, FindClass has left its own exception pending.
    if (type != nullptr) {
        env->ThrowNew(type, message);
        env->DeleteLocalRef(type);
    }
}

void throwFormatted(JNIEnv* env, const char* className, const char* format, ...) {
    char message[400];
    std::va_list values;
    va_start(values, format);
    // Longer text is cut to 399 characters plus the terminator.
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    throwJava(env, className, message);
}

} // namespace kestro::jni
