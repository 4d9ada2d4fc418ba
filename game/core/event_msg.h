#pragma once
// The game's messages: their ids and the three payload records that carry values. Senders take a record
// from the reference pool, fill every field and send it; the bus returns it to the pool after delivery.

#include "game/core/event_core.h"

namespace game {

enum class EventMsgID : int {
    EnterGame = 0,
    GameStart = 1,
    Money = 2,
    Result = 3,
    MonsterFlyEnd = 4,
    Lottery = 5,
    TakePhoto = 6,
};

class EventMsgArgs : public BaseEventArgs {};

// Clear() does nothing on purpose: a record taken from the pool holds its last values until Fill sets them.
class EventMsgArgs_EnterGame final : public EventMsgArgs {
public:
    bool NextLevel = false;

    int ID() const override { return static_cast<int>(EventMsgID::EnterGame); }
    void Clear() override {}
    EventMsgArgs_EnterGame& Fill(bool isNextLevel) {
        NextLevel = isNextLevel;
        return *this;
    }
};

class EventMsgArgs_Money final : public EventMsgArgs {
public:
    int Value = 0;

    int ID() const override { return static_cast<int>(EventMsgID::Money); }
    void Clear() override {}
    EventMsgArgs_Money& Fill(int value) {
        Value = value;
        return *this;
    }
};

class EventMsgArgs_Result final : public EventMsgArgs {
public:
    bool Win = false;
    int Value = 0;
    int Nipple = 0;

    int ID() const override { return static_cast<int>(EventMsgID::Result); }
    void Clear() override {}
    EventMsgArgs_Result& Fill(bool win, int value, int nipple) {
        Win = win;
        Value = value;
        Nipple = nipple;
        return *this;
    }
};

using MessageHandler = EventHandler<EventMsgArgs>;

// The game's bus with its typed wrappers; the game flow controller owns one and is its only receiver.
class GameMessages {
public:
    void RegisterMessage(EventMsgID msgID, MessageHandler handler) {
        m_EventCore.Register(static_cast<int>(msgID), handler);
    }
    void UnregisterMessage(EventMsgID msgID, MessageHandler handler) {
        m_EventCore.Unregister(static_cast<int>(msgID), handler);
    }
    void SendMessage(EventMsgArgs& args) { m_EventCore.Fire(args); }
    void SendMessage(EventMsgID msgID) { m_EventCore.Fire(static_cast<int>(msgID)); }

protected:
    EventCore<EventMsgArgs> m_EventCore;
};

} // namespace game
