#pragma once

#include "Services/Subscription.h"

namespace oxx
{
class Newsletter : public Subscription
{
public:
    // Keeps its settings (the key "WasSend": its message went out) in the
    // category "Subscription.Newsletter".
    Newsletter();
    ~Newsletter() override;
};
} // namespace oxx
