#pragma once
// The way from a course part to the runner on the course. The level builder, a module above the parts,
// places the runner and registers itself as the scene's CourseRunner, so parts reach the character
// without knowing who placed it.

namespace game {

class Player;

class CourseRunner {
public:
    virtual ~CourseRunner() = default;
    // The runner now on the course; none before the first level or after it was cleared.
    virtual Player* Runner() const = 0;
};

} // namespace game
