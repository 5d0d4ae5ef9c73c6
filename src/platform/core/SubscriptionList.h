#pragma once
#include <functional>
#include <vector>

namespace hr::platform {

// What a component subscribed to while active. The scene undoes it, last first, right after
// the component's OnDeactivate, so a component never keeps a handler it forgot to remove.
// Any event with Subscribe(receiver, method) and Unsubscribe(receiver, method) fits.
class SubscriptionList {
public:
    SubscriptionList() = default;
    // A copied component subscribes for itself when it becomes active.
    SubscriptionList(const SubscriptionList&) {}
    SubscriptionList& operator=(const SubscriptionList&) = delete;

    template <class E, class R, class M>
    void Add(E& event, R* receiver, M method) {
        event.Subscribe(receiver, method);
        undo_.push_back([&event, receiver, method] { event.Unsubscribe(receiver, method); });
    }

    void Clear() {
        std::vector<std::function<void()>> undo;
        undo.swap(undo_);
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }

    size_t Count() const { return undo_.size(); }

private:
    std::vector<std::function<void()>> undo_;
};

}  // namespace hr::platform
