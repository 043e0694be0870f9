#pragma once

// The kernel's test fixtures name kernel types without a namespace from inside
// ox::test. Executables that link only the private kernel instance include
// this header first, so that ox looks those names up in oxprv.
namespace oxprv
{
}
namespace ox
{
using namespace ::oxprv;
}

#include "LogCapture.h"
