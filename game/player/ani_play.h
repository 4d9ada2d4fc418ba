#pragma once
// Plays baked vertex animations: the owner object's direct children are the animations, one child
// each, drawn by a renderer whose material carries "_AnimLen" (seconds) and plays the vertex
// animation at "_Progress". One child is shown at a time; the owner calls Update once per frame.
//
// Loops wrap by modulo, however long a frame; a one-shot stops at its end pose. Four starts in ten of
// a loop begin at a random phase, so that copies of one animation do not move in step.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material_property_block.h"

#include <map>
#include <string>

namespace engine {
class MeshRenderer;
class Object;
class Scene;
} // namespace engine

namespace game {

class AniPlay {
public:
    // Every direct child of `target` whose first mesh renderer (at or under it) has an "_AnimLen"
    // above 0 becomes an animation under the child's name and is hidden; a child without a renderer or
    // a length is left out with an error line.
    explicit AniPlay(engine::Object& target);

    void SetCheckHide(bool bo) { m_isCheckHide = bo; }
    // Shows the named animation from its start (or a random phase for a loop); the one playing is left
    // alone, an unknown name logs an error and keeps the one playing.
    void Play(const std::string& aniName, bool isLoop);
    // Advances by the frame's game time (the argument is not used) and writes "_Progress".
    void Update(float dt);
    // Written with the progress at the next Update.
    void SetColor(const engine::Color& color, const engine::Color& specularColor, float gloss);

    // What plays now, for the owner and tests.
    const std::string& CurAniName() const { return m_curAniName; }
    float Progress() const { return m_animLen > 0 ? m_temp / m_animLen : 0.0f; }
    bool PlayedOnce() const { return m_playOnce; }
    bool IsCheckHide() const { return m_isCheckHide; }
    std::size_t AnimationCount() const { return m_dic.size(); }

private:
    engine::Scene& m_scene;
    engine::Handle<engine::Object> m_Own;
    engine::Handle<engine::MeshRenderer> _meshRenderer;
    std::map<std::string, engine::Handle<engine::MeshRenderer>> m_dic;
    float m_animLen = 0;
    float m_temp = 0;
    bool m_isLoop = false;
    bool m_playOnce = false;
    engine::MaterialPropertyBlock m_MaterialPropertyBlock;
    std::string m_curAniName;
    bool m_isCheckHide = true;
};

} // namespace game
