#include "Widgets/LabelTypingEffect.h"

#include "TextCodePoints.h"
#include "Widgets/BaseLabel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ox
{
CLabelTypingEffect::CLabelTypingEffect(std::string text, float duration, float displayTime)
    : m_Text(std::move(text)), m_Duration(duration), m_DisplayTime(displayTime), m_HideCountdown(displayTime),
      m_Running(true)
{
}

void CLabelTypingEffect::Start(CBaseLabel& label)
{
    m_LineTexts.clear();
    const auto count = static_cast<uint32_t>(label.GetLines().size());
    for (uint32_t i = 0; i < count; ++i)
        m_LineTexts.push_back(label.GetLineText(i));
    Step(label, 0.0f);
}

void CLabelTypingEffect::Step(CBaseLabel& label, float deltaTime)
{
    if (!m_Running)
        return;
    std::string expanded;
    label.TranslateText(m_Text, expanded);
    const size_t total = widgets::CountCodePoints(expanded);
    m_Elapsed += deltaTime;
    size_t shown = total;
    if (m_Duration > 0.0f)
    {
        const float revealed = m_Elapsed / m_Duration * static_cast<float>(total);
        shown = revealed <= 0.0f ? 0 : std::min(total, static_cast<size_t>(revealed));
    }
    // Once everything shows, every saved line goes back in full, whatever
    // its length (the translation may differ from the laid-out text).
    size_t budget = shown;
    if (shown >= total)
    {
        m_Running = false;
        budget = SIZE_MAX;
    }
    for (uint32_t i = 0; i < m_LineTexts.size(); ++i)
    {
        const std::string& line = m_LineTexts[i];
        const size_t length = widgets::CountCodePoints(line);
        if (budget < length)
        {
            label.SetLineText(i, line.substr(0, widgets::CodePointPrefixBytes(line, budget)));
            budget = 0;
        }
        else
        {
            label.SetLineText(i, line);
            if (budget != SIZE_MAX)
                budget -= length;
        }
    }
}

void CLabelTypingEffect::Update(CBaseLabel& label, float deltaTime)
{
    Step(label, deltaTime);
    if (m_HideCountdown > 0.0f)
    {
        m_HideCountdown -= deltaTime;
        if (m_HideCountdown <= 0.0f)
        {
            m_HideCountdown = 0.0f;
            label.SetVisible(false);
            m_Running = false;
        }
    }
}

bool CLabelTypingEffect::IsFinished(CBaseLabel&)
{
    return !m_Running && m_HideCountdown <= 0.0f;
}

void CLabelTypingEffect::Stop(CBaseLabel& label)
{
    for (uint32_t i = 0; i < m_LineTexts.size(); ++i)
        label.SetLineText(i, m_LineTexts[i]);
    if (m_HideCountdown > 0.0f)
        label.SetVisible(false);
    m_Running = false;
    m_HideCountdown = 0.0f;
}
} // namespace ox
