#pragma once

#include <jni.h>

namespace kestro {

inline jdouble* pinElements(JNIEnv* env, jdoubleArray array) {
    return env->GetDoubleArrayElements(array, nullptr);
}

inline jint* pinElements(JNIEnv* env, jintArray array) {
    return env->GetIntArrayElements(array, nullptr);
}

inline void releaseElements(JNIEnv* env, jdoubleArray array, jdouble* elements, jint mode) {
    env->ReleaseDoubleArrayElements(array, elements, mode);
}

inline void releaseElements(JNIEnv* env, jintArray array, jint* elements, jint mode) {
    env->ReleaseIntArrayElements(array, elements, mode);
}

// The elements of a Java array, pinned for as long as the object holds them. They are released
// by release() or at the end of scope, whichever comes first; unless keepChanges() was called,
// with JNI_ABORT, so that nothing is copied back over the Java array.
template <typename Array, typename Element> class PinnedArray {
  public:
    // get() is null when the JVM could not pin the array; it has then left an exception pending.
    PinnedArray(JNIEnv* env, Array array)
        : env(env), array(array), elements(pinElements(env, array)) {}
    PinnedArray(const PinnedArray&) = delete;
    PinnedArray& operator=(const PinnedArray&) = delete;
    ~PinnedArray() { release(); }

    Element* get() const { return elements; }
    void keepChanges() { mode = 0; }

    void release() {
        if (elements != nullptr) {
            releaseElements(env, array, elements, mode);
            elements = nullptr;
        }
    }

  private:
    JNIEnv* env;
    Array array;
    Element* elements;
    jint mode = JNI_ABORT;
};

using PinnedDoubles = PinnedArray<jdoubleArray, jdouble>;
using PinnedInts = PinnedArray<jintArray, jint>;

} // namespace kestro
