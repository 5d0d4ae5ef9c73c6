#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace hr {

// One event of the bus: an ordered list of (receiver, method) handlers. A raise calls the
// handlers as the list stood when it began, so handlers may subscribe and unsubscribe freely.
template <class... Args>
class Event {
public:
    template <class R, class M>
    void Subscribe(R* receiver, M method) {
        auto next = std::make_shared<List>(*handlers_);
        next->push_back(Make(receiver, method));
        handlers_ = std::move(next);
    }

    // Removes the last subscription of the same pair; nothing when there is none.
    template <class R, class M>
    void Unsubscribe(R* receiver, M method) {
        Handler key = Make(receiver, method);
        for (size_t i = handlers_->size(); i-- > 0;) {
            const Handler& h = (*handlers_)[i];
            if (h.receiver == key.receiver && h.methodSize == key.methodSize &&
                std::memcmp(h.method.data(), key.method.data(), h.methodSize) == 0) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (handlers_->empty()) return;
        std::shared_ptr<const List> snapshot = handlers_;
        for (const Handler& h : *snapshot) h.call(args...);
    }

    size_t Count() const { return handlers_->size(); }

private:
    struct Handler {
        const void* receiver;
        std::array<unsigned char, 16> method;
        size_t methodSize;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Handler>;

    template <class R, class M>
    static Handler Make(R* receiver, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= 16);
        Handler h{
            receiver, {}, sizeof(M), [receiver, method](Args... a) { (receiver->*method)(a...); }};
        std::memcpy(h.method.data(), &method, sizeof(M));
        return h;
    }

    std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
};

}  // namespace hr
