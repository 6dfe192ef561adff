#pragma once

#include <jni.h>

namespace kestro::jni {

// The local references that one call into Java makes, freed at the end of scope, however it is
// left; PopLocalFrame keeps a pending exception pending.
class LocalFrame {
  public:
    // Check for a pending exception after: it means the frame could not be opened.
    LocalFrame(JNIEnv* env, jint references)
        : env(env), open(env->PushLocalFrame(references) == 0) {}
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (open) {
            env->PopLocalFrame(nullptr);
        }
    }

  private:
    JNIEnv* env;
    bool open;
};

} // namespace kestro::jni
