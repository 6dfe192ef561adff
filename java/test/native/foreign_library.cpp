// A loadable library under the JNI library's file name but without its entry, as a stale or
// foreign copy on java.library.path would be: the loader's tests put it in its way.
extern "C" int kestro_foreign_library() {
    return 0;
}
