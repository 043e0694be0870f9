#pragma once

// The null back end, telling which draws reached it and, when a test asks,
// the source blend factors and texture bindings set before them.

#include "LowLevel/Null/NullRenderer.h"

#include <string>
#include <vector>

namespace ox::test
{
struct SDrawLog
{
    std::vector<std::string>* m_Lines = nullptr;
    bool m_Blend = false;
    bool m_Textures = false;
};

inline SDrawLog& DrawLog()
{
    static SDrawLog log;
    return log;
}

class CDrawLoggingRenderer final : public cNullRenderer
{
public:
    void Render(int primitive, int start, int count) override
    {
        Log("render " + std::to_string(primitive) + " " + std::to_string(start) + " " + std::to_string(count),
            true);
    }
    int SetSrcBlend(int factor) override
    {
        Log("src " + std::to_string(factor), DrawLog().m_Blend);
        return cNullRenderer::SetSrcBlend(factor);
    }
    void SetTexture(uint8_t stage, std::shared_ptr<cTexture> texture) override
    {
        Log("texture " + std::to_string(stage) + (texture ? " set" : " none"), DrawLog().m_Textures);
        cNullRenderer::SetTexture(stage, std::move(texture));
    }

private:
    static void Log(const std::string& line, bool wanted)
    {
        if (wanted && DrawLog().m_Lines)
            DrawLog().m_Lines->push_back(line);
    }
};
} // namespace ox::test
