/*
 * Maps whatever C++ exception is in flight to one pending Java exception, so that none crosses the
 * JNI boundary.
 */
#include "java_errors.h"

#include <kestro/path_solver.h>

#include <new>

namespace kestro::jni {

void raiseCurrentException(JNIEnv* env, const char* work) {
    try {
        // Rethrows the caller's exception so that the handlers can sort it by type; the first
        // match wins, so derived types stand before their bases, as NullArgument before
        // std::invalid_argument.
        throw;
    } catch (const JavaExceptionPending&) {
        // The JVM's own exception is the one to see.
    } catch (const InsufficientMemory& error) {
        throwJava(env, outOfMemory, error.what());
    } catch (const std::bad_alloc&) {
        throwFormatted(env, outOfMemory, "not enough native memory for %s", work);
    } catch (const std::length_error&) {
        // A vector asked for more than its max_size throws this instead of std::bad_alloc.
        throwFormatted(env, outOfMemory, "not enough native memory for %s", work);
    } catch (const NullArgument& error) {
        throwJava(env, nullPointer, error.what());
    } catch (const std::invalid_argument& error) {
        throwJava(env, illegalArgument, error.what());
    } catch (const std::exception& error) {
        throwJava(env, runtimeFailure, error.what());
    } catch (...) {
        throwJava(env, runtimeFailure, "unexpected native failure");
    }
}

} // namespace kestro::jni
