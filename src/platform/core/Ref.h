#pragma once
#include <memory>

namespace hr::platform {

// Lifetime token shared by a scene object or component and every Ref to it; it dies with the
// target.
using LifeToken = std::shared_ptr<const int>;

// A handle that reads as null once its target is destroyed. Use it for anything that can outlive
// the target: statics, references across objects that may be destroyed, persistent objects.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must expose `const LifeToken& Token() const`.
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.RawUnchecked()), token_(other.WeakToken()) {}

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    T* RawUnchecked() const { return ptr_; }
    const std::weak_ptr<const int>& WeakToken() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> token_;
};

}  // namespace hr::platform
