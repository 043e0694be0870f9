#include "Services/TellAFriend.h"

namespace oxx
{
TellAFriend::TellAFriend() : Subscription("TellAFriend") {}

TellAFriend::~TellAFriend() = default;
} // namespace oxx
