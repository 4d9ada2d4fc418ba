#pragma once
// The screen contract of screens that are opened and closed generically.

namespace game {

class UIInterface {
public:
    virtual ~UIInterface() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Close() = 0;
};

} // namespace game
