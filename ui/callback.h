#pragma once
// The toolkit's callback record: a member function bound to its object, stored by value in the
// control that calls it. Calling an empty record does nothing and gives 0.
#include <functional>
#include <utility>

template <typename... Args>
class XCallback {
public:
    XCallback() = default;
    template <typename T>
    XCallback(int (T::*function)(Args...), T* object)
        : fn_([function, object](Args... args) { return (object->*function)(std::forward<Args>(args)...); }) {
    }
    explicit XCallback(std::function<int(Args...)> fn) : fn_(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    int operator()(Args... args) const { return fn_ ? fn_(std::forward<Args>(args)...) : 0; }
    void Clear() { fn_ = nullptr; }

private:
    std::function<int(Args...)> fn_;
};
