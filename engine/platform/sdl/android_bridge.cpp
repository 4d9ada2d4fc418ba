// SDL's JNI environment and activity, for the few platform calls the game makes on Android.

#include "engine/platform/sdl/android_bridge.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>

namespace engine::android {

JNIEnv* jniEnv() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

jobject activity() {
    return static_cast<jobject>(SDL_AndroidGetActivity());
}

} // namespace engine::android
#endif
