// The game's message bus: delivery order, registration changes during delivery, nested sends, and
// payloads coming from and going back to the reference pool.

#include "game/core/event_msg.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

// Sends messages through the bus and compares the notes left by its listeners with the expected
// calls, order and values. A payload is acquired from the reference pool, filled and sent; the bus
// passes its address to the handlers registered under its ID and then gives it back to the pool.
// Bus opens the inherited registry to the tests, so they can see what Unregister returns and
// whether an ID still has handlers. The listeners write into one shared list, so the order of its
// entries is the order of the calls.
class Bus : public GameMessages {
public:
    bool HasHandlers(EventMsgID id) const { return m_EventCore.HasHandlers(static_cast<int>(id)); }
    bool Unregister(EventMsgID id, MessageHandler h) {
        return m_EventCore.Unregister(static_cast<int>(id), h);
    }
};

// A listener that notes what it saw, by name.
struct Listener {
    std::string name;
    std::vector<std::string>* seen;
    // Null is tested first, since a message sent by ID alone has no payload. A payload of a type
    // not listed here leaves just the name.
    void operator()(EventMsgArgs* args) {
        std::string entry = name;
        if (!args)
            entry += ":none";
        else if (auto* m = dynamic_cast<EventMsgArgs_Money*>(args))
            entry += ":money " + std::to_string(m->Value);
        else if (auto* e = dynamic_cast<EventMsgArgs_EnterGame*>(args))
            entry += e->NextLevel ? ":next" : ":same";
        seen->push_back(entry);
    }
};

class EventBus : public ::testing::Test {
protected:
    // The pool is reached through static calls and outlives a test, so payloads left idle by an
    // earlier test would upset the exact counts below.
    void SetUp() override { ReferencePool::ClearIdle(); }
    Bus bus;
    std::vector<std::string> seen;
    // Three objects of one type: a handler made from one of them does not match a handler made
    // from another.
    Listener a{"a", &seen}, b{"b", &seen}, c{"c", &seen};
};

} // namespace

TEST_F(EventBus, CallsHandlersInRegistrationOrderWithTheSamePayload) {
    // b goes in before a, so the expected order can come only from registration, not from the
    // names.
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Of(b));
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Of(a));
    // c listens to another ID and must stay silent when Money is sent.
    bus.RegisterMessage(EventMsgID::EnterGame, MessageHandler::Of(c));
    bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(40));
    EXPECT_EQ(seen, (std::vector<std::string>{"b:money 40", "a:money 40"}));
}

TEST_F(EventBus, IdOnlyMessagesCarryNoPayloadAndTouchNoPool) {
    bus.RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(a));
    bus.SendMessage(EventMsgID::GameStart);
    bus.SendMessage(EventMsgID::Lottery); // nobody listens: nothing happens
    EXPECT_EQ(seen, (std::vector<std::string>{"a:none"}));
}

TEST_F(EventBus, TwiceRegisteredHandlerRunsTwiceAndOneUnregisterLeavesOne) {
    auto h = MessageHandler::Of(a);
    bus.RegisterMessage(EventMsgID::GameStart, h);
    bus.RegisterMessage(EventMsgID::GameStart, h);
    bus.SendMessage(EventMsgID::GameStart);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(bus.Unregister(EventMsgID::GameStart, h));
    seen.clear();
    bus.SendMessage(EventMsgID::GameStart);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EventBus, UnregisterRemovesTheMostRecentOccurrenceAndDropsEmptyIds) {
    auto ha = MessageHandler::Of(a), hb = MessageHandler::Of(b);
    bus.RegisterMessage(EventMsgID::GameStart, ha);
    bus.RegisterMessage(EventMsgID::GameStart, hb);
    bus.RegisterMessage(EventMsgID::GameStart, ha);
    EXPECT_TRUE(bus.Unregister(EventMsgID::GameStart, ha));
    bus.SendMessage(EventMsgID::GameStart);
    // From a, b, a the last a is taken out, leaving a, b; taking out the first would have left b,
    // a.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:none", "b:none"}));

    // The result tells whether the ID has any handlers, not whether one was removed: c was never
    // registered, yet this is true.
    EXPECT_TRUE(bus.Unregister(EventMsgID::GameStart, MessageHandler::Of(c))) << "not registered, id present";
    EXPECT_TRUE(bus.Unregister(EventMsgID::GameStart, ha));
    EXPECT_TRUE(bus.Unregister(EventMsgID::GameStart, hb));
    EXPECT_FALSE(bus.HasHandlers(EventMsgID::GameStart));
    // With its last handler gone the ID itself is dropped, so the same call now gives false.
    EXPECT_FALSE(bus.Unregister(EventMsgID::GameStart, hb));
}

TEST_F(EventBus, ChangesMadeDuringADeliveryTakeEffectFromTheNextMessage) {
    auto hc = MessageHandler::Of(c);
    auto hb = MessageHandler::Of(b);
    // Changes the handler list while that list is being delivered: c is added and b, whose turn is
    // still to come, is removed.
    auto adder = [&](EventMsgArgs*) {
        seen.push_back("adder");
        bus.RegisterMessage(EventMsgID::GameStart, hc);
        bus.UnregisterMessage(EventMsgID::GameStart, hb);
    };
    bus.RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(adder));
    bus.RegisterMessage(EventMsgID::GameStart, hb);
    bus.SendMessage(EventMsgID::GameStart);
    // b still runs although it was removed before its turn, and c is not called yet: the delivery
    // keeps to the handlers it started with.
    EXPECT_EQ(seen, (std::vector<std::string>{"adder", "b:none"}));
    seen.clear();
    // Without this the next send would run adder again and register c once more. A handler made
    // anew from the same object matches the earlier one.
    bus.UnregisterMessage(EventMsgID::GameStart, MessageHandler::Of(adder));
    bus.SendMessage(EventMsgID::GameStart);
    EXPECT_EQ(seen, (std::vector<std::string>{"c:none"}));
}

TEST_F(EventBus, NestedSendsAreDeliveredAtOnceInsideTheOuterDelivery) {
    auto enter = [&](EventMsgArgs* args) {
        seen.push_back(static_cast<EventMsgArgs_EnterGame*>(args)->NextLevel ? "enter:next" : "enter:same");
        bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(7));
        bus.SendMessage(EventMsgID::GameStart);
    };
    bus.RegisterMessage(EventMsgID::EnterGame, MessageHandler::Of(enter));
    bus.RegisterMessage(EventMsgID::EnterGame, MessageHandler::Of(c));
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Of(a));
    bus.RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(b));
    bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(true));
    // Both inner messages are finished before c gets the outer one, so c comes last, and the outer
    // payload still holds its value by then.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter:next", "a:money 7", "b:none", "c:next"}));
    // Inner and outer payloads have each gone back to the pool of their own type.
    EXPECT_EQ(ReferencePool::Count<EventMsgArgs_EnterGame>(), 1u);
    EXPECT_EQ(ReferencePool::Count<EventMsgArgs_Money>(), 1u);
}

TEST_F(EventBus, PayloadGoesBackToThePoolAndKeepsItsValuesUntilFilled) {
    EventMsgArgs_Result* delivered = nullptr;
    auto onResult = [&](EventMsgArgs* args) { delivered = static_cast<EventMsgArgs_Result*>(args); };
    bus.RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));
    EventMsgArgs_Result& first = ReferencePool::Acquire<EventMsgArgs_Result>().Fill(true, 120, 3);
    bus.SendMessage(first);
    EXPECT_EQ(delivered, &first);
    ASSERT_EQ(ReferencePool::Count<EventMsgArgs_Result>(), 1u);

    // Left unfilled on purpose: the pool hands out the same object with its old values, so a
    // sender must fill every field it relies on.
    EventMsgArgs_Result& again = ReferencePool::Acquire<EventMsgArgs_Result>();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.Win);
    EXPECT_EQ(again.Value, 120);
    EXPECT_EQ(again.Nipple, 3);
    EXPECT_EQ(ReferencePool::Count<EventMsgArgs_Result>(), 0u);
    bus.SendMessage(again.Fill(false, 0, 0));
    // first and again are the same object, so the new values show through the older reference.
    EXPECT_FALSE(first.Win);
}

TEST_F(EventBus, PayloadWithoutListenersStillReturnsToThePool) {
    bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(5));
    EXPECT_EQ(ReferencePool::Count<EventMsgArgs_Money>(), 1u);
    // The 5 shows that this is the payload sent above, returned although nobody received it.
    EXPECT_EQ(ReferencePool::Acquire<EventMsgArgs_Money>().Value, 5);
}

TEST_F(EventBus, PayloadIdsMatchTheMessageTable) {
    // The numbers are written out instead of taken from EventMsgID, so a change in the enum's
    // values shows up here.
    EXPECT_EQ(EventMsgArgs_EnterGame().ID(), 0);
    EXPECT_EQ(EventMsgArgs_Money().ID(), 2);
    EXPECT_EQ(EventMsgArgs_Result().ID(), 3);
}

TEST_F(EventBus, MethodHandlersHaveTheirObjectsIdentity) {
    struct Receiver {
        int money = 0;
        void HandlerMoney(EventMsgArgs* args) { money = static_cast<EventMsgArgs_Money*>(args)->Value; }
    } first, second;
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Bind<&Receiver::HandlerMoney>(&first));
    bus.RegisterMessage(EventMsgID::Money, MessageHandler::Bind<&Receiver::HandlerMoney>(&second));
    // A binding made anew from the same method and object matches the registered one. The method
    // is the same for both receivers, so the object alone decides that second stays.
    bus.UnregisterMessage(EventMsgID::Money, MessageHandler::Bind<&Receiver::HandlerMoney>(&first));
    bus.SendMessage(ReferencePool::Acquire<EventMsgArgs_Money>().Fill(9));
    EXPECT_EQ(first.money, 0);
    EXPECT_EQ(second.money, 9);
}
