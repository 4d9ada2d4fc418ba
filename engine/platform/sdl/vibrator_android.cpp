// Android's system vibrator through the JNI environment and activity of SDL's Android project: the
// service is fetched from the activity at the first vibration and kept for the process.

#include "engine/platform/vibrator_device.h"

#ifdef __ANDROID__
#include "engine/platform/sdl/android_bridge.h"

namespace engine {
namespace {

// Clears a pending Java exception; true when there was one.
bool ClearException(JNIEnv* env) {
    // JNI allows hardly any call while a Java exception is pending, so it is cleared here before
    // the caller goes on to clean up or report the error.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

class AndroidVibrator final : public VibratorDevice {
public:
    ~AndroidVibrator() override {
        // The global reference is given back only when this thread can still get a JNI
        // environment; without one it is left alone.
        if (_vibrator)
            if (JNIEnv* env = android::jniEnv()) env->DeleteGlobalRef(_vibrator);
    }

    bool vibrate(long milliseconds, std::string& error) override {
        JNIEnv* env = android::jniEnv();
        if (!env) {
            error = "no JNI environment";
            return false;
        }
        // A failed fetch leaves _vibrator null, so the next request tries again instead of
        // remembering the failure.
        if (!_vibrator && !FetchService(env, error)) return false;
        jclass type = env->GetObjectClass(_vibrator);
        jmethodID vibrate = type ? env->GetMethodID(type, "vibrate", "(J)V") : nullptr;
        if (type) env->DeleteLocalRef(type);
        if (!vibrate || ClearException(env)) {
            error = "the vibrator service has no vibrate(long)";
            return false;
        }
        // The signature (J)V takes a 64-bit value through a variadic call, and long has 32 bits on
        // 32-bit Android, hence the cast.
        env->CallVoidMethod(_vibrator, vibrate, static_cast<jlong>(milliseconds));
        if (ClearException(env)) {
            error = "vibrate(long) failed (is the VIBRATE permission declared?)";
            return false;
        }
        return true;
    }

private:
    bool FetchService(JNIEnv* env, std::string& error) {
        jobject activity = android::activity();
        if (!activity) {
            error = "no current activity";
            return false;
        }
        jclass type = env->GetObjectClass(activity);
        jmethodID getService =
            type ? env->GetMethodID(type, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;")
                 : nullptr;
        jobject service = nullptr;
        if (getService && !ClearException(env)) {
            jstring name = env->NewStringUTF("vibrator");
            service = env->CallObjectMethod(activity, getService, name);
            // The result of a call that threw means nothing, so it is dropped and handled as a
            // missing service.
            if (ClearException(env)) service = nullptr;
            env->DeleteLocalRef(name);
        }
        // When getService is null the test above never reached ClearException, so the failed
        // lookup's exception is cleared here, before the activity can be fetched again.
        ClearException(env);
        if (type) env->DeleteLocalRef(type);
        env->DeleteLocalRef(activity);
        if (!service) {
            error = "no vibrator service";
            return false;
        }
        // A local reference ends with the native call that made it; the global one stays valid for
        // later requests.
        _vibrator = env->NewGlobalRef(service);
        env->DeleteLocalRef(service);
        if (!_vibrator) error = "the vibrator service cannot be kept";
        return _vibrator != nullptr;
    }

    jobject _vibrator = nullptr; // the system vibrator service, a global reference
};

} // namespace

std::unique_ptr<VibratorDevice> openPlatformVibrator() {
    return std::make_unique<AndroidVibrator>();
}

} // namespace engine
#endif
