#pragma once
// The Android application framework as SDL's Android project hands it over: the main thread's JNI
// environment and the current activity. Android builds only.

#ifdef __ANDROID__
#include <jni.h>

namespace engine::android {

// None when SDL has no Java side (it always has one in SDL's Android project).
JNIEnv* jniEnv();
// A local reference the caller deletes; none when there is no activity.
jobject activity();

} // namespace engine::android
#endif
