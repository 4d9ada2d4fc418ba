#pragma once
// Readable names of types, for messages and for naming service objects.

#include <string>
#include <typeinfo>

namespace game {

// "game::EventMsgArgs_Money"
std::string TypeName(const std::type_info& type);
// "game::GameMain" -> "GameMain"
std::string ClassName(const std::type_info& type);

} // namespace game
