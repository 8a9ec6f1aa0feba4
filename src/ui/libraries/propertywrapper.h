#pragma once

#include <functional>

namespace Vq::Kov3::UI {

// Read and write access to a value kept elsewhere (under its owner's lock).
template<typename T>
class PropertyWrapperBase
{
public:
    virtual ~PropertyWrapperBase() = default;
    virtual T get() const = 0;
    virtual void set(T value) = 0;
    void operator=(T value) { set(value); }
};

template<typename T>
class PropertyWrapper : public PropertyWrapperBase<T>
{
public:
    PropertyWrapper(std::function<T()> getter, std::function<void(T)> setter)
        : m_getter(std::move(getter))
        , m_setter(std::move(setter))
    {
    }
    T get() const override { return m_getter(); }
    void set(T value) override { m_setter(value); }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
};

} // namespace Vq::Kov3::UI
