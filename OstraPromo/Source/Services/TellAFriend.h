#pragma once

#include "Services/Subscription.h"

namespace oxx
{
class TellAFriend : public Subscription
{
public:
    // Keeps its settings (the key "WasSend": its message went out) in the
    // category "Subscription.TellAFriend".
    TellAFriend();
    ~TellAFriend() override;
};
} // namespace oxx
