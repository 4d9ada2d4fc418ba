#pragma once
// What waits for something slow shows while it waits: the UI root stands behind it, tests count it.

namespace game {

class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    virtual void ShowLoadingUI() = 0;
    virtual void HideLoadingUI() = 0;
};

} // namespace game
