#pragma once

// A value that tells its listeners when it changes. Setting an equal value tells nobody; setting another tells every
// listener once, in the order they were added, before the setter returns. A new listener hears the current value at
// once. Listeners end with their receiver (see core/Signal.h); one may set the property again from inside its call.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Signal.h"
#include "core/ValueText.h"

namespace Vesk {

template <class T>
class ObservableProperty {
public:
    using ValueType = T;

    ObservableProperty() = default;
    explicit ObservableProperty(T initValue) : _data(std::move(initValue)) {}

    const T& value() const { return _data; }

    void SetValue(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == _data) {
                return;
            }
        }
        _data = std::move(value);
        // Listeners get their own copy: one that sets the property again must not change what the later ones hear.
        const T current = _data;
        _changed.Invoke(current);
    }

    void AddListener(const Lifetime& receiver, std::function<void(const T&)> listener) {
        listener(_data);
        _changed.AddListener(receiver, std::move(listener));
    }

    template <class Receiver, class Operation>
        requires std::is_member_function_pointer_v<Operation>
    void AddListener(Receiver& receiver, Operation operation) {
        (receiver.*operation)(_data);
        _changed.AddListener(receiver, operation);
    }

    template <class Operation>
    void RemoveListener(const Lifetime& receiver, Operation operation) {
        _changed.RemoveListener(receiver, operation);
    }

    void RemoveListeners(const Lifetime& receiver) { _changed.RemoveListeners(receiver); }
    void RemoveAllListeners() { _changed.RemoveAllListeners(); }
    bool HasListeners() const { return _changed.HasListeners(); }

    std::string ToString() const { return ValueText(_data); }

private:
    T _data{};
    Signal<const T&> _changed;
};

struct BoolProperty : ObservableProperty<bool> {
    using ObservableProperty<bool>::ObservableProperty;
};
struct IntProperty : ObservableProperty<int32_t> {
    using ObservableProperty<int32_t>::ObservableProperty;
};
struct LongProperty : ObservableProperty<int64_t> {
    using ObservableProperty<int64_t>::ObservableProperty;
};
struct FloatProperty : ObservableProperty<float> {
    using ObservableProperty<float>::ObservableProperty;
};
struct DoubleProperty : ObservableProperty<double> {
    using ObservableProperty<double>::ObservableProperty;
};
struct StringProperty : ObservableProperty<std::string> {
    using ObservableProperty<std::string>::ObservableProperty;
};

/// Whether T is an ObservableProperty or one of its named forms.
template <class T>
concept Observable =
    requires { typename T::ValueType; } && std::derived_from<T, ObservableProperty<typename T::ValueType>>;

}  // namespace Vesk
