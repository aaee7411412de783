// Test-only JNI entry points of com.quillmoor.cloud.roundtrip.CoreProbe. This
// library carries no core of its own: it resolves the core, the session
// values and the bridge from the native library the host loaded, so the test
// exercises exactly the code a device runs.
#include "app/Globe.h"
#include "host/JniBridge.h"
#include "net/NetHander.h"
#include "ui/HostActionReceiver.h"

#include <jni.h>

#include <string>
#include <thread>
#include <vector>

extern "C" {

// Without its own hook the VM would find the main library's through this
// library's dependencies and run it a second time.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*)
{
    return JNI_VERSION_1_6;
}

JNIEXPORT jobjectArray JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_startUpSession(JNIEnv* env, jclass)
{
    NetHander::getInfo();
    const std::vector<std::string> values = {
        NetHander::appId,         NetHander::appKey,      NetHander::regionIdList,  NetHander::apkVersonCode,
        NetHander::apkVersionName, NetHander::factUserId, NetHander::userId,        NetHander::bossId,
        NetHander::serverUrl,     NetHander::thirdUserId, NetHander::hotVersion,    NetHander::deviceType,
        NetHander::deviceMode,    NetHander::systemVersion, NetHander::brisoltUrl,  NetHander::networkOperator,
        NetHander::simOperator,
    };
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (size_t i = 0; i < values.size(); ++i) {
        jstring text = JniBridge::toJava(env, values[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

JNIEXPORT jstring JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_callHost(JNIEnv* env, jclass, jstring message)
{
    return JniBridge::toJava(env, Globe::callJava(JniBridge::toUtf8(env, message)));
}

JNIEXPORT jstring JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_callHostFromNativeThread(JNIEnv* env, jclass,
                                                                                               jstring message)
{
    const std::string text = JniBridge::toUtf8(env, message);
    std::string reply;
    std::thread worker([&] { reply = Globe::callJava(text); });
    worker.join();
    return JniBridge::toJava(env, reply);
}

JNIEXPORT void JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_callHostRepeatedly(JNIEnv* env, jclass,
                                                                                       jstring message, jint times)
{
    const std::string text = JniBridge::toUtf8(env, message);
    for (jint i = 0; i < times; ++i)
        Globe::callJava(text);
}

JNIEXPORT jlong JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_currentTime(JNIEnv*, jclass)
{
    return Globe::getCurrentTime();
}

JNIEXPORT void JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_exitApplication(JNIEnv*, jclass)
{
    Globe::exitApplication();
}

JNIEXPORT jboolean JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_isCancelWait(JNIEnv*, jclass)
{
    return HostActionReceiver::s_isCancelWait.load() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quillmoor_cloud_roundtrip_CoreProbe_setCancelWait(JNIEnv*, jclass, jboolean value)
{
    HostActionReceiver::s_isCancelWait.store(value == JNI_TRUE);
}

}  // extern "C"
