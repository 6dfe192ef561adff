/*
 * Implements the fake JNI functions and puts them into the function table that a JNIEnv points to.
 * A call through the environment lands in a static function, which reaches its FakeJvm through the
 * shared pointer current, logs its name and then works on the test's own objects, whose addresses
 * serve as handles. Failures are simulated by setting the pending exception, which the test reads
 * afterwards.
 */
#include "fake_jvm.h"

#include <algorithm>
#include <cstring>

namespace kestro::testing {

// The static functions have no other way to their FakeJvm, so only one may be alive at a time: a
// second would take over the pointer, and its destructor would null it.
FakeJvm* FakeJvm::current = nullptr;

namespace {
// A class found by name is represented by the address of the name itself, which throwNew casts
// back to text.
jclass classHandle(const char* name) {
    return reinterpret_cast<jclass>(const_cast<char*>(name));
}
} // namespace

struct FakeJvmFunctions {
    static FakeJvm& jvm() { return *FakeJvm::current; }

    template <typename Element> static FakeJvm::Array<Element>& array(jarray handle) {
        return *reinterpret_cast<FakeJvm::Array<Element>*>(handle);
    }

    static FakeJvm::Object& object(jobject handle) {
        return *reinterpret_cast<FakeJvm::Object*>(handle);
    }

    static jclass JNICALL getObjectClass(JNIEnv*, jobject self) {
        jvm().record("GetObjectClass");
        // Here the class handle is the object itself, so that getFieldID can look at hasSeed. Such
        // a handle fits getFieldID only, and one from findClass fits throwNew only.
        return reinterpret_cast<jclass>(self);
    }

    static jfieldID JNICALL getFieldID(JNIEnv*, jclass type, const char* name, const char* sig) {
        jvm().record("GetFieldID");
        const bool found = object(reinterpret_cast<jobject>(type)).hasSeed &&
                           std::strcmp(name, "seed") == 0 && std::strcmp(sig, "J") == 0;
        if (!found) {
            jvm().pending = "java/lang/NoSuchFieldError";
            return nullptr;
        }
        // Any non-null value will do, since the field accessors ignore the ID and go straight to
        // seed.
        return reinterpret_cast<jfieldID>(1);
    }

    static jsize JNICALL getArrayLength(JNIEnv*, jarray handle) {
        jvm().record("GetArrayLength");
        return *reinterpret_cast<const jsize*>(handle);
    }

    template <typename Element>
    static Element* pin(FakeJvm::Array<Element>& pinnedArray, const char* name) {
        jvm().record(name);
        // A failed pin is logged but not counted in pins, so pins and releases stay equal when the
        // caller rightly skips the release.
        if (pinnedArray.failPin) {
            jvm().pending = "java/lang/OutOfMemoryError";
            return nullptr;
        }
        ++pinnedArray.pins;
        // The pinned buffer got its full size when the Array was built, so this copy allocates
        // nothing.
        std::copy(pinnedArray.values.begin(), pinnedArray.values.end(), pinnedArray.pinned.begin());
        return pinnedArray.pinned.data();
    }

    template <typename Element>
    static void release(FakeJvm::Array<Element>& pinnedArray, jint mode, const char* name) {
        jvm().record(name);
        ++pinnedArray.releases;
        pinnedArray.lastMode = mode;
        // Modes 0 and JNI_COMMIT copy the buffer back; JNI_ABORT drops what was written to it. The
        // buffer itself stays in the Array whatever the mode.
        if (mode == 0 || mode == JNI_COMMIT) {
            std::copy(pinnedArray.pinned.begin(), pinnedArray.pinned.end(),
                      pinnedArray.values.begin());
        }
    }

    static jdouble* JNICALL getDoubleArrayElements(JNIEnv*, jdoubleArray handle, jboolean*) {
        return pin(array<jdouble>(handle), "GetDoubleArrayElements");
    }

    static jint* JNICALL getIntArrayElements(JNIEnv*, jintArray handle, jboolean*) {
        return pin(array<jint>(handle), "GetIntArrayElements");
    }

    static void JNICALL releaseDoubleArrayElements(JNIEnv*, jdoubleArray handle, jdouble*,
                                                   jint mode) {
        release(array<jdouble>(handle), mode, "ReleaseDoubleArrayElements");
    }

    static void JNICALL releaseIntArrayElements(JNIEnv*, jintArray handle, jint*, jint mode) {
        release(array<jint>(handle), mode, "ReleaseIntArrayElements");
    }

    static jlong JNICALL getLongField(JNIEnv*, jobject self, jfieldID) {
        jvm().record("GetLongField");
        return object(self).seed;
    }

    static void JNICALL setLongField(JNIEnv*, jobject self, jfieldID, jlong value) {
        jvm().record("SetLongField");
        object(self).seed = value;
    }

    static jboolean JNICALL exceptionCheck(JNIEnv*) {
        jvm().record("ExceptionCheck");
        return jvm().pending != nullptr ? JNI_TRUE : JNI_FALSE;
    }

    static jclass JNICALL findClass(JNIEnv*, const char* name) {
        jvm().record("FindClass");
        // The name is copied because pending will point to it after the call. At most 127
        // characters are written, so the last byte keeps its initial zero and the text stays
        // terminated. The next FindClass overwrites the buffer, and with it the name of an
        // exception still pending.
        std::strncpy(jvm().className, name, sizeof jvm().className - 1);
        return classHandle(jvm().className);
    }

    static jint JNICALL throwNew(JNIEnv*, jclass type, const char* message) {
        jvm().record("ThrowNew");
        std::strncpy(jvm().message, message, sizeof jvm().message - 1);
        // The type must come from findClass: its address is read as the exception's class name.
        jvm().pending = reinterpret_cast<const char*>(type);
        return 0;
    }

    static void JNICALL deleteLocalRef(JNIEnv*, jobject) { jvm().record("DeleteLocalRef"); }
};

FakeJvm::FakeJvm() {
    table.GetObjectClass = &FakeJvmFunctions::getObjectClass;
    table.GetFieldID = &FakeJvmFunctions::getFieldID;
    table.GetArrayLength = &FakeJvmFunctions::getArrayLength;
    table.GetDoubleArrayElements = &FakeJvmFunctions::getDoubleArrayElements;
    table.GetIntArrayElements = &FakeJvmFunctions::getIntArrayElements;
    table.ReleaseDoubleArrayElements = &FakeJvmFunctions::releaseDoubleArrayElements;
    table.ReleaseIntArrayElements = &FakeJvmFunctions::releaseIntArrayElements;
    table.GetLongField = &FakeJvmFunctions::getLongField;
    table.SetLongField = &FakeJvmFunctions::setLongField;
    table.ExceptionCheck = &FakeJvmFunctions::exceptionCheck;
    table.FindClass = &FakeJvmFunctions::findClass;
    table.ThrowNew = &FakeJvmFunctions::throwNew;
    table.DeleteLocalRef = &FakeJvmFunctions::deleteLocalRef;
    // In C++ the JNIEnv member functions call through this pointer. It refers to a member of the
    // same object, so a copied FakeJvm would still use the first one's table.
    environment.functions = &table;
    current = this;
}

FakeJvm::~FakeJvm() {
    current = nullptr;
}

void FakeJvm::record(const char* name) {
    // Once 64 names are logged, further ones are dropped until clearCalls. Only the pointer is
    // stored, so callers must pass strings that outlive the log, as the literals here do.
    if (logSize < maxLog) {
        log[logSize++] = name;
    }
}

} // namespace kestro::testing
