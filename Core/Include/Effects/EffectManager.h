#pragma once

// The effect manager as far as the engine core starts and stops it. Until the
// effects subsystem is built it holds no effect instances.

#include <memory>

namespace ox
{
class CEffectManager
{
public:
    // Makes the process-wide manager unless one exists.
    static void CreateInstance();
    // Empty before creation and after DestroyInstance.
    static std::shared_ptr<CEffectManager> GetInstance();
    static void DestroyInstance();
};
} // namespace ox
