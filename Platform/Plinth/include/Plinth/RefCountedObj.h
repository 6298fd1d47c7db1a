/*
 * Shares heap objects through a count kept inside the object itself: each non-null
 * RefCountedObjPtr holds one reference, and the release that takes the count from one to zero
 * deletes the object. Because the count travels with the object, a further pointer made from a
 * plain T* joins the same count.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace Vireo {

// Root of the outside libraries' reference-counted objects. An object
// starts with a count of zero; the first RefCountedObjPtr takes it to one.
class RefCountedObj {
public:
    RefCountedObj() = default;
    // A copy has no holders yet, so it starts at zero instead of inheriting the source's count;
    // assignment likewise keeps the target's own.
    RefCountedObj(const RefCountedObj&) : m_refs(0) {}
    RefCountedObj& operator=(const RefCountedObj&) { return *this; }

    void Retain() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        // fetch_sub answers the count before subtracting, so 1 means the last holder left. acq_rel
        // makes the other holders' earlier writes visible before the delete.
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    long RefCount() const { return m_refs.load(std::memory_order_relaxed); }

protected:
    virtual ~RefCountedObj() = default;

private:
    mutable std::atomic<long> m_refs { 0 };
};

template <typename T>
class RefCountedObjPtr {
public:
    RefCountedObjPtr() = default;
    RefCountedObjPtr(std::nullptr_t) {}
    RefCountedObjPtr(T* p) : m_p(p) { if (m_p) m_p->Retain(); }
    RefCountedObjPtr(const RefCountedObjPtr& o) : RefCountedObjPtr(o.m_p) {}
    RefCountedObjPtr(RefCountedObjPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <typename U>
    RefCountedObjPtr(const RefCountedObjPtr<U>& o) : RefCountedObjPtr(o.get()) {}
    ~RefCountedObjPtr() { if (m_p) m_p->Release(); }

    // The by-value parameter already holds its reference before the swap, and the old object is
    // released when o dies, so self-assignment cannot drop the last reference early.
    RefCountedObjPtr& operator=(RefCountedObjPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { RefCountedObjPtr().swap(*this); }
    void swap(RefCountedObjPtr& o) noexcept { std::swap(m_p, o.m_p); }

    friend bool operator==(const RefCountedObjPtr& a, const RefCountedObjPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const RefCountedObjPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};

template <typename T, typename... Args>
RefCountedObjPtr<T> MakeRefCounted(Args&&... args)
{
    return RefCountedObjPtr<T>(new T(std::forward<Args>(args)...));
}

}
