// Whole runs, headless, from the start scene on small fixture courses: boot, a press on the start area,
// a finger held still (the frog runs down the middle), and what the finish promises: the banked
// diamonds, one Result per run and then the balance, the lost run one second after death, the top
// ending without passing kisses, contact sequences that must still give exactly one result, snakes
// that keep their trigger wherever their group lands, rebuilding a level while its parts move, and the
// features of the settings asset's switches: the lottery wheel at its marker, the photo of the top
// ending and the video offer on the HUD, each absent while its switch is off.

#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_kinds.h"
#include "game/parts/part_npc.h"
#include "game/player/camera_flow.h"
#include "game/player/player.h"
#include "game/player/runner_feedback.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/photo_frame_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

// One part record of the level-group file; z is world z, the fixture's one group spanning 0 .. 150.
struct Part {
    const char* list;
    const char* res;
    float x, z;
    std::string extra = {};
};

constexpr float kGroupMiddle = 75;

std::string record(const Part& p, float middle) {
    std::ostringstream out;
    out << R"({"Pos":{"x":)" << p.x << R"(,"y":0,"z":)" << p.z - middle << R"(},"ResName":")" << p.res
        << R"(","Rotation":{"x":0,"y":0,"z":0,"w":1},"Scale":{"x":1,"y":1,"z":1},"layerEnum":1)" << p.extra
        << "}";
    return out.str();
}

std::string group(const std::string& name, float length, const std::vector<Part>& parts, float middle) {
    std::ostringstream out;
    out << R"({"GroupName":")" << name << R"(","Length":)" << length;
    // Every list the builder places, from the table of kinds.
    game::ForEachPartKind([&](const auto& kind) {
        if (!kind.placedFromGroups) return;
        out << ",\"" << kind.list << "\":[";
        bool first = true;
        for (const Part& p : parts) {
            if (kind.list != p.list) continue;
            out << (first ? "" : ",") << record(p, middle);
            first = false;
        }
        out << "]";
    });
    return out.str() + "}";
}

Part diamond(float z, float x = 0) {
    return {"PartDiamondLst", "diamond", x, z};
}
Part kiss(float z) {
    return {"PartNPCLst", "npc_1", 0, z};
}
Part hazard(float z, float x = 0) {
    return {"PartFixedObstacleLst", "obs_1", x, z, R"(,"ChangeProperty":-1)"};
}
Part eater(float z, float x = 0) {
    return {"PartFixedObstacleLst", "obs_2", x, z, R"(,"ChangeProperty":-100)"};
}
Part wear(const char* res, int slot, float z) {
    return {"PartWearLst", res, 0, z, R"(,"PartType":)" + std::to_string(slot)};
}
Part lottery(float z) {
    return {"PartLotteryLst", "lottery", 0, z};
}
// A slithering snake lying at z whose floor trigger stands at triggerZ (both world z here).
Part snake(float z, float triggerZ, float middle = kGroupMiddle) {
    std::ostringstream extra;
    extra << R"(,"TriggerPos":{"x":0,"y":0,"z":)" << triggerZ - middle << "}";
    return {"PartMoveLst", "move_snake", 0, z, extra.str()};
}

struct Message {
    double gameTime;
    EventMsgID id;
    bool win = false;
    int value = 0;
};

class CourseRunTest : public ::testing::Test {
protected:
    // The fixture course: one level of the given groups (slot by slot), laid on the packaged templates.
    void course(const std::vector<std::string>& groups, const std::vector<std::string>& slots) {
        std::string lst;
        for (const std::string& g : groups)
            lst += (lst.empty() ? "" : ",") + g;
        play.overlayText("LevelConfig/LevelGroup", R"({"lst":[)" + lst + "]}");
        std::string row =
            R"({"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA","RoadRes":"road_1","EndRes":"end_1")";
        for (std::size_t i = 0; i < slots.size(); ++i)
            row += ",\"Group" + std::to_string(i + 1) + "\":[\"" + slots[i] + "\"]";
        play.overlayText("Cfg/LevelTable", R"({"tables":[)" + row + "}]}");
        play.overlayText("Cfg/ParamTable",
                         R"({"tables":[{"ID":1,"Value":"1"},{"ID":2,"Value":"2"},{"ID":5,"Value":"3"}]})");
    }
    void oneGroupCourse(const std::vector<Part>& parts) {
        course({group("g", 150, parts, kGroupMiddle)}, {"g"});
    }

    // Boots from the start scene until the first level stands, then listens to the results and balances.
    void boot() {
        ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
        ASSERT_TRUE(play.runUntil([&] { return builder() && builder()->LevelRoot() && runner(); }, 3.0));
        GameMain* main = GameMain::Existing(play.scene());
        ASSERT_NE(main, nullptr);
        main->RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
        main->RegisterMessage(EventMsgID::Money, MessageHandler::Of(onMoney));
    }
    // A press on the start area, then the finger stays where it went down: no steering.
    void startRun() {
        double t = play.now() + 0.1;
        play.script({{t, engine::PointerEvent::Type::Down, {270, 200}}});
        ASSERT_TRUE(
            play.runUntil([&] { return runner() && runner()->Data()->State == PlayerState::Move; }, t + 1.0));
    }
    // Runs until the run's Result (and what follows it within `after` seconds) or a time limit.
    void runToResult(double after = 0.5, double limit = 60) {
        bool got = play.runUntil([&] { return !results().empty(); }, play.now() + limit);
        ASSERT_TRUE(got) << "no Result within " << limit << " s";
        double until = play.now() + after;
        play.runUntil(until);
    }
    void enterAgain() {
        GameMain::Existing(play.scene())
            ->SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(false));
    }

    // The settings asset with every feature switch on.
    void featuresOn() {
        play.overlayText("Project", R"({"Setting":{"GameName":"FrogRun"},
            "Features":{"LotteryWheel":true,"TopEndingPhoto":true,"VideoOffer":true}})");
    }
    MainUI* hud() { return UIRoot::Instance(play.scene()).FindUI<MainUI>(); }
    PhotoFrameUI* photo() { return UIRoot::Instance(play.scene()).FindUI<PhotoFrameUI>(); }
    bool offerButtonShown() {
        engine::Object* button = hud()->object().find(MainUI::kVideoBtnPath);
        return button && button->activeInHierarchy();
    }
    // All four garments, then six kisses: multiplier 11, the top ending.
    static std::vector<Part> dressedPrinceCourse() {
        std::vector<Part> parts{wear("wear_hat_2", 0, 34), wear("wear_clothes_2", 1, 42),
                                wear("wear_pants_2", 2, 50), wear("wear_shoe_2", 3, 58)};
        for (int k = 0; k < 6; ++k)
            parts.push_back(kiss(70 + 10.0f * float(k)));
        return parts;
    }

    GameLevelMgr* builder() { return GameLevelMgr::Existing(play.scene()); }
    Player* runner() { return builder() ? builder()->Own.get() : nullptr; }
    double gameTime() { return play.scene().time().time(); }
    std::vector<Message> results() const {
        std::vector<Message> out;
        for (const Message& m : messages)
            if (m.id == EventMsgID::Result) out.push_back(m);
        return out;
    }

    test::PlayEngine play;
    std::vector<Message> messages;
    std::function<void(EventMsgArgs*)> onResult = [this](EventMsgArgs* args) {
        auto* r = static_cast<EventMsgArgs_Result*>(args);
        messages.push_back({gameTime(), EventMsgID::Result, r->Win, r->Value});
    };
    std::function<void(EventMsgArgs*)> onMoney = [this](EventMsgArgs* args) {
        messages.push_back(
            {gameTime(), EventMsgID::Money, false, static_cast<EventMsgArgs_Money*>(args)->Value});
    };
};

TEST_F(CourseRunTest, ThirteenDiamondsAtMultiplierFourBank52AndSendResultThenMoney) {
    std::vector<Part> parts;
    for (int k = 0; k < 13; ++k)
        parts.push_back(diamond(32 + 8.0f * float(k)));
    for (float z : {44.0f, 76.0f, 108.0f})
        parts.push_back(kiss(z)); // Property 4, no garments
    oneGroupCourse(parts);
    boot();
    User::Instance(play.scene()).Data().money = 100;
    startRun();
    runToResult(1.0);

    ASSERT_EQ(results().size(), 1u);
    EXPECT_TRUE(results()[0].win);
    EXPECT_EQ(results()[0].value, 52);
    EXPECT_EQ(runner()->Data()->Multiple, 4.0f);
    // The Money message right after the Result carries the new balance.
    auto result = std::find_if(messages.begin(), messages.end(),
                               [](const Message& m) { return m.id == EventMsgID::Result; });
    ASSERT_NE(result + 1, messages.end());
    EXPECT_EQ((result + 1)->id, EventMsgID::Money);
    EXPECT_EQ((result + 1)->value, 152);
    EXPECT_EQ(User::Instance(play.scene()).Data().money, 152);
}

TEST_F(CourseRunTest, AGarmentMetWithinThePickupGapIsTakenOnceTheGapHasPassed) {
    // The shoe's trigger is met 0.1 s after the hat is taken; the runner still touches it when the 0.2 s
    // gap ends, so it takes it then rather than leaving it on the course for good.
    oneGroupCourse({wear("wear_hat_2", 0, 40), wear("wear_shoe_2", 3, 40.65f), wear("wear_pants_2", 2, 60)});
    boot();
    startRun();
    ASSERT_TRUE(play.runUntil([&] { return runner()->transform().position().z > 64; }, play.now() + 10));
    std::vector<PartEnum> worn;
    for (const auto& [slot, id] : runner()->Decorates())
        worn.push_back(slot);
    EXPECT_EQ(worn, (std::vector<PartEnum>{PartEnum::Hat, PartEnum::Pants, PartEnum::Shoe}))
        << "in slot order";
}

TEST_F(CourseRunTest, ADeathSendsALostResultOneSecondLater) {
    oneGroupCourse({diamond(32), hazard(40)}); // Property 1 - 1: the frog dies
    boot();
    startRun();
    double diedAt = -1;
    ASSERT_TRUE(play.runUntil([&] { return runner()->Data()->Property == 0; }, 30));
    diedAt = gameTime();
    runToResult(1.0);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_FALSE(results()[0].win);
    EXPECT_EQ(results()[0].value, 0);
    EXPECT_NEAR(results()[0].gameTime - diedAt, 1.0, 1.5 / 60);
    for (const Message& m : messages)
        EXPECT_FALSE(m.id == EventMsgID::Money && m.gameTime >= diedAt) << "nothing is banked";
}

TEST_F(CourseRunTest, TheTopEndingAtElevenPlaysNoPassingKisses) {
    // Six kisses (Property 7) and all four garments down the middle.
    std::vector<Part> parts{
        kiss(34), kiss(44), kiss(54),  wear("wear_hat_1", 0, 64),    wear("wear_clothes_1", 1, 74),
        kiss(84), kiss(94), kiss(104), wear("wear_pants_1", 2, 114), wear("wear_shoe_1", 3, 124)};
    oneGroupCourse(parts);
    boot();
    startRun();
    std::vector<engine::Animator*> characters;
    bool passingKiss = false;
    ASSERT_TRUE(play.runUntil(
        [&] {
            if (characters.empty() && runner()->Data()->IsEnd) {
                engine::Object* end = builder()->LevelRoot()->find("end_1/human");
                if (end) end->getComponentsInChildren(characters, true);
            }
            for (engine::Animator* a : characters) {
                auto clip = a->currentClipInfo();
                passingKiss = passingKiss || (clip && clip->clip && clip->clip->name() == "kiss_3");
            }
            return !results().empty();
        },
        60));
    EXPECT_EQ(runner()->Data()->Multiple, 11.0f);
    EXPECT_FALSE(characters.empty());
    EXPECT_FALSE(passingKiss);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_TRUE(results()[0].win);
}

struct ContactCase {
    const char* name;
    std::vector<Part> parts;
    bool win;
    int value;
};

class ContactSequenceTest : public CourseRunTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactSequenceTest, OneResultOfTheBankedAmountThenNothingAfterTheNextEntry) {
    oneGroupCourse(GetParam().parts);
    boot();
    startRun();
    runToResult(3.0);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].win, GetParam().win);
    EXPECT_EQ(results()[0].value, GetParam().value);

    std::size_t before = messages.size();
    enterAgain();
    play.runUntil(play.now() + 4.0);
    EXPECT_EQ(messages.size(), before) << "a message arrived after the next level's entry";
}

INSTANTIATE_TEST_SUITE_P(
    Runner, ContactSequenceTest,
    ::testing::Values(
        // The snake sets off when the frog is 13 before it and meets it 5 along its path, where the path
        // crosses the middle of the road.
        ContactCase{"HazardThenSnake", {kiss(35), hazard(50), snake(80, 67)}, false, 0},
        ContactCase{"KissThenALethalHazardATenthLater", {kiss(40), eater(40.5f)}, false, 0},
        ContactCase{"AHazardAfterTheFinishTrigger", {diamond(32), diamond(40), eater(153)}, true, 2},
        ContactCase{"TwoHazardsInOneFrame", {eater(40, -0.3f), eater(40, 0.3f)}, false, 0}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

TEST_F(CourseRunTest, TheSameSnakeGroupAtTwoSlotsKeepsItsTriggerAtTheSameDistance) {
    // The snake lies 10 past its group's middle, its trigger 12 before it.
    std::string snakeGroup = group("snake_g", 40, {snake(30, 8, 20)}, 20);
    course({group("start", 30, {}, 15), snakeGroup}, {"start", "snake_g", "snake_g"});
    boot();
    play.frames(2); // the parts initialise in their first frame
    std::vector<PartMove*> snakes;
    builder()->LevelRoot()->getComponentsInChildren(snakes, true);
    ASSERT_EQ(snakes.size(), 2u);
    for (PartMove* s : snakes) {
        float snakeZ = s->Target()->transform().position().z,
              triggerZ = s->Trigger()->transform().position().z;
        float groupZ = s->object().parent()->transform().position().z;
        EXPECT_NEAR(snakeZ - triggerZ, 22, 1e-3);
        EXPECT_NEAR(triggerZ - groupZ, -12, 1e-3);
    }
    EXPECT_NEAR(snakes[1]->Trigger()->transform().position().z -
                    snakes[0]->Trigger()->transform().position().z,
                40, 1e-3);
}

TEST_F(CourseRunTest, RebuildingWhileGarmentsBobAndASnakeMovesIsClean) {
    oneGroupCourse({wear("wear_hat_1", 0, 60), wear("wear_shoe_2", 3, 70), snake(90, 30), diamond(40)});
    boot();
    test::LogCapture log;
    for (int round = 0; round < 3; ++round) {
        startRun();
        play.runUntil(play.now() + 1.5); // past the snake's trigger: it slithers, the garments bob
        enterAgain();
        play.frames(3);
        ASSERT_NE(builder()->LevelRoot(), nullptr);
        std::vector<PartMove*> snakes;
        builder()->LevelRoot()->getComponentsInChildren(snakes, true);
        EXPECT_EQ(snakes.size(), 1u);
        play.script({}); // the finger lifts; the next round presses again
        play.engine->setScriptedInput(
            engine::ScriptedInput({{play.now() + 0.05, engine::PointerEvent::Type::Up, {270, 200}}}));
        play.frames(40);
    }
    for (const std::string& e : log.errors())
        EXPECT_NE(e.find("soundGroup"), std::string::npos) << e;
}

} // namespace

namespace {

TEST_F(CourseRunTest, SwitchedOnTheLotteryMarkerOpensTheWheelAndItsPrizeIsMultipliedAtTheFinish) {
    featuresOn();
    oneGroupCourse({diamond(32), diamond(36), lottery(44), kiss(70), kiss(90)}); // multiplier 3
    boot();
    startRun();
    LotteryUI* wheel = hud()->lotteryUI.get();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(play.runUntil([&] { return wheel->Swinging(); }, play.now() + 10));
    // The finger lifts and presses again where it was: the wheel stops, the frog keeps its line.
    double t = play.now() + 0.3;
    play.script({{t, engine::PointerEvent::Type::Up, {270, 200}},
                 {t + 0.1, engine::PointerEvent::Type::Down, {270, 200}}});
    ASSERT_TRUE(play.runUntil([&] { return !wheel->Swinging(); }, t + 1));
    int prize = wheel->CountArr()[LotteryUI::SectorOf(wheel->Angle())];
    runToResult();
    EXPECT_FALSE(wheel->object().activeSelf());
    ASSERT_EQ(results().size(), 1u);
    EXPECT_TRUE(results()[0].win);
    EXPECT_EQ(runner()->Data()->Multiple, 3.0f);
    EXPECT_EQ(results()[0].value, 3 * (2 + prize));
}

TEST_F(CourseRunTest, SwitchedOnTheTopEndingTakesAPhotoThatHasGoneWhenTheResultComes) {
    featuresOn();
    oneGroupCourse(dressedPrinceCourse());
    boot();
    startRun();
    bool shown = false;
    ASSERT_TRUE(play.runUntil(
        [&] {
            shown = shown || (photo() && photo()->object().activeSelf() && photo()->Picture());
            return !results().empty();
        },
        60));
    EXPECT_EQ(runner()->Data()->Multiple, 11.0f);
    EXPECT_TRUE(shown);
    play.frames(2);
    ASSERT_NE(photo(), nullptr);
    EXPECT_FALSE(photo()->object().activeSelf());
    ASSERT_EQ(results().size(), 1u);
    EXPECT_TRUE(results()[0].win);
}

TEST_F(CourseRunTest, SwitchedOnTheHudOffersTheVideoBetweenRunsOnly) {
    featuresOn();
    oneGroupCourse({diamond(32)});
    boot();
    EXPECT_TRUE(offerButtonShown());
    startRun();
    EXPECT_FALSE(offerButtonShown());
    runToResult();
    enterAgain();
    EXPECT_TRUE(offerButtonShown());
}

TEST_F(CourseRunTest, SwitchedOffTheMarkerOnlyHidesItselfAndTheHudOffersNothing) {
    oneGroupCourse({diamond(32), diamond(36), lottery(44), kiss(70), kiss(90)});
    boot();
    EXPECT_FALSE(offerButtonShown());
    startRun();
    test::LogCapture log;
    runToResult();
    EXPECT_TRUE(log.hasTrace("抽奖..."));
    EXPECT_FALSE(hud()->lotteryUI->object().activeSelf());
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].value, 6);
    enterAgain();
    EXPECT_FALSE(offerButtonShown());
}

TEST_F(CourseRunTest, SwitchedOffTheTopEndingTakesNoPhoto) {
    oneGroupCourse(dressedPrinceCourse());
    boot();
    startRun();
    runToResult(3.0);
    EXPECT_EQ(runner()->Data()->Multiple, 11.0f);
    EXPECT_EQ(photo(), nullptr) << "no photo frame was ever loaded";
}

} // namespace

TEST_F(CourseRunTest, AHitFlushesTheRunnerRedAndShakesTheCameraAndAKisserStepsBesideIt) {
    oneGroupCourse({kiss(40), hazard(70)});
    boot();
    startRun();
    auto* feedback = runner()->object().getComponent<RunnerFeedback>();
    ASSERT_NE(feedback, nullptr);
    CameraFlow* flow = runner()->cameraFlow();
    ASSERT_NE(flow, nullptr);

    // The kiss: the character's model comes to stand beside the runner, not in front of it.
    PartNPC* npc = nullptr;
    for (const auto& part : builder()->AllParts())
        if (auto* found = dynamic_cast<PartNPC*>(part.get())) npc = found;
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(play.runUntil([&] { return npc->Kissing(); }, play.now() + 20));
    play.runUntil(play.now() + 0.5);
    engine::Object* model = &npc->object().getComponentInChildren<engine::Animator>()->object();
    EXPECT_NEAR(std::abs(model->transform().position().x - runner()->transform().position().x),
                PartNPC::LeanSide, 0.05f)
        << "the kisser leans in from the side, the frog in full view";

    // The hit: red at once, fading back to the body's own colours; the camera shakes and settles.
    ASSERT_TRUE(play.runUntil([&] { return runner()->Data()->Property == 1 && feedback->Redness() > 0; },
                              play.now() + 20));
    EXPECT_GT(feedback->Redness(), 0.8f);
    play.frames(2);
    EXPECT_GT(flow->ShakeOffset().x * flow->ShakeOffset().x + flow->ShakeOffset().y * flow->ShakeOffset().y,
              0);
    play.runUntil(play.now() + 1.0);
    EXPECT_EQ(feedback->Redness(), 0.0f);
    EXPECT_EQ(flow->ShakeOffset(), engine::Vec3(0, 0, 0));
    std::vector<engine::MeshRenderer*> body;
    runner()->object().getComponentsInChildren<engine::MeshRenderer>(body, true);
    ASSERT_FALSE(body.empty());
    for (engine::MeshRenderer* renderer : body)
        EXPECT_EQ(renderer->effectiveColor("_Color"), renderer->sharedMaterial()->color()) << "itself again";
    EXPECT_EQ(runner()->Data()->State, PlayerState::Move) << "a hit that leaves a level runs on";
}

// The ending's framing: at the moment the result goes out, the runner and its partner (every shown mesh of
// each) lie wholly inside the main camera's view on a 9:16, a 9:19.5 and a 3:4 portrait screen.
class EndingFramingTest : public CourseRunTest {
protected:
    // The part of `object` that falls outside the viewport (0 .. 1) at the aspect `width` : `height`: the
    // largest distance of a bound's corner past an edge, 0 when all of it shows.
    static float outside(const engine::Camera& camera, const engine::Object& object) {
        std::vector<engine::MeshRenderer*> renderers;
        object.getComponentsInChildren<engine::MeshRenderer>(renderers);
        float worst = renderers.empty() ? 1.0f : 0.0f;
        for (const engine::MeshRenderer* renderer : renderers) {
            if (!renderer->mesh()) continue;
            const engine::Vec3 lo = renderer->mesh()->boundsMin(), hi = renderer->mesh()->boundsMax();
            const engine::Mat4 toWorld = renderer->transform().localToWorld();
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                         corner & 4 ? hi.z : lo.z);
                const engine::Vec3 world(toWorld * glm::vec4(local, 1.0f));
                const engine::Vec3 v = camera.worldToViewportPoint(world);
                if (v.z <= camera.nearClipPlane()) return 1.0f;
                worst = std::max({worst, -v.x, v.x - 1.0f, -v.y, v.y - 1.0f});
            }
        }
        return worst;
    }

    void expectFramed(const std::vector<Part>& parts, int multiple) {
        oneGroupCourse(parts);
        boot();
        startRun();
        runToResult(0.0);
        ASSERT_EQ(runner()->Data()->Multiple, float(multiple));
        engine::Camera* camera = engine::Camera::main(play.scene());
        ASSERT_NE(camera, nullptr);
        engine::Animator* partner = runner()->EndNPCAni();
        ASSERT_NE(partner, nullptr);
        engine::Object* partnerRoot = partner->object().parent(); // "human/npc_<n>", model and all
        ASSERT_NE(partnerRoot, nullptr);
        const struct {
            const char* name;
            float width, height;
        } screens[] = {{"9:16", 900, 1600}, {"9:19.5", 900, 1950}, {"3:4", 900, 1200}};
        for (const auto& screen : screens) {
            SCOPED_TRACE(screen.name);
            camera->setPixelRect({0, 0, screen.width, screen.height});
            EXPECT_EQ(outside(*camera, runner()->object()), 0.0f) << "the runner";
            EXPECT_EQ(outside(*camera, *partnerRoot), 0.0f) << "its partner, number " << multiple;
        }
        camera->resetPixelRect();
    }
};

TEST_F(EndingFramingTest, TheFirstCharacterAndTheRunnerBothShow) {
    expectFramed({}, 1);
}

TEST_F(EndingFramingTest, TheTenthCharacterAndTheRunnerBothShow) {
    std::vector<Part> parts{wear("wear_hat_2", 0, 34), wear("wear_clothes_2", 1, 42),
                            wear("wear_pants_2", 2, 50)};
    for (int k = 0; k < 6; ++k)
        parts.push_back(kiss(70 + 10.0f * float(k)));
    expectFramed(parts, 10);
}

TEST_F(EndingFramingTest, TheTopEndingShowsTheRunnerAndItsPartner) {
    expectFramed(dressedPrinceCourse(), 11);
}
