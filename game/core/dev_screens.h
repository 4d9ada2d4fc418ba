#pragma once
// Screens that nothing in the game reaches on its own (the lottery wheel, the photo frame, the offer, a
// head-up label), opened by name for designers and testers: `frogrun --open NAME` and the developer panel.
// Each feature adds its opener once at start-up; the program keeps the list as a scene service.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class DevScreens {
public:
    // Opens the screen in a scene whose start scene is loaded; false (with an error line) when it cannot.
    using Opener = std::function<bool(engine::Scene&)>;

    // A later opener of the same name replaces the earlier one.
    void add(std::string name, Opener opener);
    bool has(std::string_view name) const;
    // An unknown name gives an error line listing the known ones, and false.
    bool open(engine::Scene& scene, std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Opener opener;
    };
    std::vector<Entry> m_entries; // in the order added, which is the panel's order
};

} // namespace game
