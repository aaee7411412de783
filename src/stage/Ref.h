// Intrusive reference counting for scene-graph objects and anything that must
// outlive its owner while work is in flight (an HTTP request holds its receiver).
// Counts are touched on the user-interface thread only, except where a class
// says otherwise.
#pragma once

#include <cstddef>
#include <utility>

namespace stage {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_referenceCount; }
    void release()
    {
        if (--m_referenceCount == 0)
            delete this;
    }
    unsigned referenceCount() const { return m_referenceCount; }

private:
    unsigned m_referenceCount = 0;
};

// Owning pointer to a Ref. Creating one from a raw pointer retains it, so a
// freshly made object held only by a RefPtr dies with the RefPtr.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_object(object) { if (m_object) m_object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (m_object) m_object->release(); }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

template <typename T, typename... Args>
RefPtr<T> make(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Keeps an object alive through a call that may drop its last owner (a
// callback that removes the node it runs for). An object that no one has
// retained yet gets no hold: letting the hold go would free it under its creator.
template <typename T>
RefPtr<T> holdIfOwned(T* object)
{
    return RefPtr<T>(object && object->referenceCount() > 0 ? object : nullptr);
}

}  // namespace stage
