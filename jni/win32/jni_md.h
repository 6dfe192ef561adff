/* The machine-dependent part of the JNI types for Windows, as the JNI documentation and the
 * Windows JDKs define them, for building the JNI library with MinGW-w64 against the host JDK's
 * jni.h. jint is a long, which is 32 bits wide on Windows. */
#ifndef KESTRO_WIN32_JNI_MD_H
#define KESTRO_WIN32_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
