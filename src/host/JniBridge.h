// The host bridge on a device: commands go to the static Java method
// VorlaMethods.vorlaCall of the host application, through the JavaVM that
// was cached when the host loaded this library. Any thread may call; a thread
// the VM does not know is attached for the call and detached afterwards.
// Every local reference made here is released before returning, so a long
// run of commands never fills the VM's local reference table.
#pragma once

#include "app/HostBridge.h"

#include <jni.h>

#include <mutex>
#include <string>

class JniBridge : public HostBridge {
public:
    static constexpr const char* kHostClass = "com/quillmoor/cloud/platform/VorlaMethods";
    static constexpr const char* kHostMethod = "vorlaCall";
    static constexpr const char* kHostSignature = "(Ljava/lang/String;)Ljava/lang/String;";

    // The bridge of this process, made on first use. `install` caches the VM,
    // looks the host class up while the loading thread still has the host's
    // class loader, and makes this bridge the active one.
    static JniBridge& instance();
    void install(JavaVM* vm);
    // Drops the VM and the cached class (the library is being unloaded).
    void uninstall(JNIEnv* env);

    // "" when the VM, the class or the method is missing, or when the host
    // method throws; the pending Java exception is cleared in each case.
    std::string call(const std::string& message) override;

    // Conversions between Java strings and UTF-8; a null string reads as "".
    static std::string toUtf8(JNIEnv* env, jstring text);
    static jstring toJava(JNIEnv* env, const std::string& text);

private:
    JniBridge() = default;
    // Finds the host class and method; false (exception cleared) if absent.
    bool resolve(JNIEnv* env, jclass& hostClass, jmethodID& method);

    // m_mutex guards m_vm, m_hostClass and m_method: the host may load or
    // unload the library on one thread while another sends a command.
    std::mutex m_mutex;
    JavaVM* m_vm = nullptr;
    jclass m_hostClass = nullptr;  // a global reference once found
    jmethodID m_method = nullptr;
};
