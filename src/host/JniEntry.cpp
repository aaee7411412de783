// The entry points that the Android host looks up in the native library: the
// load and unload hooks, and the inbound action entry of
// com.quillmoor.cloud.platform.utils.JavaHelper. They are the library's whole
// contract with the host's Java code.
#include "app/AppDelegate.h"
#include "host/JniBridge.h"
#include "stage/Log.h"
#include "ui/HostActionReceiver.h"

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    stage::log("main: native library loaded");
    // The bridge first: the application's start-up asks the host at once.
    JniBridge::instance().install(vm);
    AppDelegate::createApplication();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* /*reserved*/)
{
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        env = nullptr;
    JniBridge::instance().uninstall(static_cast<JNIEnv*>(env));
}

// May arrive on any thread of the host; myDoAction only stores an atomic flag.
JNIEXPORT void JNICALL Java_com_quillmoor_cloud_platform_utils_JavaHelper_backAction(JNIEnv* env, jclass helperClass,
                                                                                     jstring action, jstring data)
{
    const std::string actionText = JniBridge::toUtf8(env, action);
    const std::string dataText = JniBridge::toUtf8(env, data);
    HostActionReceiver::myDoAction(actionText, dataText);
    env->DeleteLocalRef(helperClass);
}

}  // extern "C"
