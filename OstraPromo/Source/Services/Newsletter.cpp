#include "Services/Newsletter.h"

namespace oxx
{
Newsletter::Newsletter() : Subscription("Newsletter") {}

Newsletter::~Newsletter() = default;
} // namespace oxx
