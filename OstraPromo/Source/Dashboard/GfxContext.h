#pragma once

// The dashboard's graphics context: it holds the host's display, which the
// images and fonts it makes reach through it. It must outlive those objects,
// whose destructors give their display images back.

#include <memory>

namespace oxx
{
class IDisplay;

class GfxContext
{
public:
    explicit GfxContext(std::shared_ptr<IDisplay> display) : m_display(std::move(display)) {}

    IDisplay* GetDisplay() const { return m_display.get(); }

private:
    std::shared_ptr<IDisplay> m_display;
};
} // namespace oxx
