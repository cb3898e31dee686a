#pragma once

#include <memory>

namespace Vesk {

/// Something that others can watch without owning it. It ends at `EndLifetime` or with the object, whichever is first.
class Lifetime {
public:
    using Token = std::weak_ptr<const void>;

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// Expires when the lifetime ends.
    Token LifeToken() const { return _alive; }
    bool IsAlive() const { return _alive != nullptr; }

protected:
    void EndLifetime() { _alive.reset(); }

private:
    std::shared_ptr<const void> _alive = std::make_shared<char>();
};

}  // namespace Vesk
