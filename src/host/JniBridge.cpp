#include "host/JniBridge.h"

#include "host/Utf16.h"
#include "stage/Log.h"

namespace {

void clearPendingException(JNIEnv* env)
{
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

// Attaches the calling thread to the VM when it is not attached yet, and
// detaches it again when the scope ends, so native worker threads can call.
class AttachedThread {
public:
    explicit AttachedThread(JavaVM* vm) : m_vm(vm)
    {
        void* env = nullptr;
        jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
        if (status == JNI_OK) {
            m_env = static_cast<JNIEnv*>(env);
        } else if (status == JNI_EDETACHED) {
            if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
                m_env = static_cast<JNIEnv*>(env);
                m_attachedHere = true;
            }
        }
    }
    ~AttachedThread()
    {
        if (m_attachedHere)
            m_vm->DetachCurrentThread();
    }
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;

    JNIEnv* env() const { return m_env; }

private:
    JavaVM* m_vm;
    JNIEnv* m_env = nullptr;
    bool m_attachedHere = false;
};

}  // namespace

JniBridge& JniBridge::instance()
{
    // Never destroyed: the host may still call into the library while the
    // process tears its statics down.
    static JniBridge* bridge = new JniBridge();
    return *bridge;
}

void JniBridge::install(JavaVM* vm)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vm = vm;
    }
    AttachedThread thread(vm);
    if (JNIEnv* env = thread.env()) {
        jclass hostClass = nullptr;
        jmethodID method = nullptr;
        // Looking the class up now, on the thread that loads the library, uses
        // the host's class loader; a native thread later would only see the
        // system one. A host without the class is not an error here.
        resolve(env, hostClass, method);
    }
    HostBridge::setActive(this);
}

void JniBridge::uninstall(JNIEnv* env)
{
    HostBridge::clearActive(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hostClass && env)
        env->DeleteGlobalRef(m_hostClass);
    m_hostClass = nullptr;
    m_method = nullptr;
    m_vm = nullptr;
}

bool JniBridge::resolve(JNIEnv* env, jclass& hostClass, jmethodID& method)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_hostClass) {
            hostClass = m_hostClass;
            method = m_method;
            return true;
        }
    }
    // The lookup runs without the lock: loading the class runs the host's
    // static initialisers, which may call back into this library.
    jclass local = env->FindClass(kHostClass);
    if (!local) {
        clearPendingException(env);
        return false;
    }
    jmethodID found = env->GetStaticMethodID(local, kHostMethod, kHostSignature);
    if (!found) {
        clearPendingException(env);
        env->DeleteLocalRef(local);
        return false;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hostClass) {
            m_hostClass = global;
            m_method = found;
            global = nullptr;
        }
        hostClass = m_hostClass;
        method = m_method;
    }
    if (global)
        env->DeleteGlobalRef(global);  // another thread cached it first
    return true;
}

std::string JniBridge::call(const std::string& message)
{
    JavaVM* vm = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        vm = m_vm;
    }
    if (!vm)
        return "";
    AttachedThread thread(vm);
    JNIEnv* env = thread.env();
    if (!env)
        return "";

    jclass hostClass = nullptr;
    jmethodID method = nullptr;
    if (!resolve(env, hostClass, method))
        return "";

    jstring argument = toJava(env, message);
    if (!argument) {
        clearPendingException(env);
        return "";
    }
    auto reply = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, method, argument));
    env->DeleteLocalRef(argument);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        stage::log("host command failed in the host");
        if (reply)
            env->DeleteLocalRef(reply);
        return "";
    }
    std::string result = toUtf8(env, reply);
    if (reply)
        env->DeleteLocalRef(reply);
    return result;
}

std::string JniBridge::toUtf8(JNIEnv* env, jstring text)
{
    if (!text)
        return "";
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearPendingException(env);
        return "";
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    std::string result = Utf16::toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring JniBridge::toJava(JNIEnv* env, const std::string& text)
{
    const std::u16string units = Utf16::fromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}
