#include "PlayThroughDriver.h"

#include "Core/Vell.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "Host/Application.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "ProjectObjects/Project.h"
#include "Widgets/BaseLabel.h"
#include "Widgets/Button.h"
#include "Widgets/EditBox.h"

#include <cstring>
#include <vector>

namespace ox::test
{
namespace
{
bool IsShown(const CHierarchyObject& object)
{
    const auto* visible = dynamic_cast<const CVisibleObject*>(&object);
    return visible == nullptr || visible->IsVisible();
}

// Depth first in child order: the first shown object with the name.
std::shared_ptr<CHierarchyObject> FindShownBelow(const std::shared_ptr<CHierarchyObject>& start,
                                                 const std::string& name)
{
    if (!start || !IsShown(*start))
        return nullptr;
    if (start->GetName() == name)
        return start;
    for (uint32_t i = 0; i < start->GetChildCount(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject> found = FindShownBelow(start->GetChild(i), name))
            return found;
    }
    return nullptr;
}

// The hierarchy the project's dialogs stack on.
std::shared_ptr<CHierarchy> DialogHost()
{
    const std::shared_ptr<CProject> project = CProject::GetCurrent();
    const std::shared_ptr<CHierarchy> own = project ? project->GetHierarchy() : nullptr;
    return own ? own->GetDialogHost() : nullptr;
}

// The length of the UTF-8 sequence that starts with the byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
} // namespace

CPlayDriver::CPlayDriver(Application& application, std::function<void(double)> advance, double frameSeconds)
    : m_Application(application), m_Advance(std::move(advance)), m_FrameSeconds(frameSeconds)
{
}

uint32_t CPlayDriver::WindowId() const
{
    return SDL_GetWindowID(static_cast<SDL_Window*>(m_Application.GetWindowHandle()));
}

bool CPlayDriver::Frame()
{
    SDL_Event event;
    while (!m_Application.IsQuitting() && SDL_PollEvent(&event) != 0)
        m_Application.HandleEvent(event);
    if (m_Application.IsQuitting())
        return false;
    if (m_Advance)
        m_Advance(m_FrameSeconds);
    m_Application.Step();
    return true;
}

void CPlayDriver::Frames(int count)
{
    for (int i = 0; i < count && Frame(); ++i)
    {
    }
}

bool CPlayDriver::FramesUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        if (!Frame())
            return done();
    }
    return done();
}

void CPlayDriver::Push(SDL_Event& event)
{
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void CPlayDriver::MoveMouse(const vec2& pixel)
{
    if (!m_Entered)
    {
        // The pointer comes into the window before it moves over it.
        SDL_Event enter = {};
        enter.type = SDL_WINDOWEVENT;
        enter.window.windowID = WindowId();
        enter.window.event = SDL_WINDOWEVENT_ENTER;
        Push(enter);
        m_Entered = true;
        Frame();
    }
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = static_cast<int>(pixel.x);
    event.motion.y = static_cast<int>(pixel.y);
    event.motion.xrel = event.motion.x - static_cast<int>(m_Pointer.x);
    event.motion.yrel = event.motion.y - static_cast<int>(m_Pointer.y);
    m_Pointer = pixel;
    Push(event);
    Frame();
}

void CPlayDriver::Press(const vec2& pixel, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(pixel.x);
    event.button.y = static_cast<int>(pixel.y);
    Push(event);
    Frame();
}

void CPlayDriver::ClickAt(const vec2& pixel)
{
    MoveMouse(pixel);
    Press(pixel, true);
    Press(pixel, false);
}

bool CPlayDriver::Click(const std::string& name)
{
    const std::shared_ptr<CHierarchyObject> object = Find(name);
    const std::optional<vec2> pixel = object ? WindowPixelOf(*object) : std::nullopt;
    if (!pixel)
    {
        m_Failure = object ? "\"" + name + "\" is no 2-D object" : "no shown widget \"" + name + "\"";
        return false;
    }
    ClickAt(*pixel);
    return true;
}

bool CPlayDriver::Drag(const std::string& name, const vec2& from, const vec2& to, int steps)
{
    const std::shared_ptr<CHierarchyObject> object = Find(name);
    const std::optional<vec2> start = object ? WindowPixelOf(*object, from) : std::nullopt;
    const std::optional<vec2> end = object ? WindowPixelOf(*object, to) : std::nullopt;
    if (!start || !end)
    {
        m_Failure = "no shown 2-D widget \"" + name + "\"";
        return false;
    }
    MoveMouse(*start);
    Press(*start, true);
    for (int step = 1; step <= steps; ++step)
    {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        MoveMouse(vec2{start->x + (end->x - start->x) * t, start->y + (end->y - start->y) * t});
    }
    Press(*end, false);
    return true;
}

void CPlayDriver::PressKey(SDL_Scancode code)
{
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(event);
        Frame();
    }
}

void CPlayDriver::Type(const std::string& utf8)
{
    for (size_t at = 0; at < utf8.size();)
    {
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        std::memcpy(event.text.text, utf8.data() + at, length);
        Push(event);
        Frame();
        at += length;
    }
}

std::shared_ptr<CHierarchyObject> CPlayDriver::Find(const std::string& name) const
{
    const std::shared_ptr<CProject> project = CProject::GetCurrent();
    if (!project)
        return nullptr;
    std::vector<std::shared_ptr<CHierarchyObject>> starts;
    if (const std::shared_ptr<CHierarchy> host = DialogHost())
        starts.push_back(host->GetTopDialog());
    const std::shared_ptr<CHierarchy> own = project->GetHierarchy();
    if (const std::shared_ptr<CHierarchy> map = project->GetCurrentMap())
        starts.push_back(map->GetRoot());
    if (own)
        starts.push_back(own->GetRoot());
    for (const auto& [kind, dialogs] : project->GetDialogHierarchies())
    {
        if (dialogs)
            starts.push_back(dialogs->GetRoot());
    }
    for (const std::shared_ptr<CHierarchyObject>& start : starts)
    {
        if (std::shared_ptr<CHierarchyObject> found = FindShownBelow(start, name))
            return found;
    }
    return nullptr;
}

std::optional<vec2> CPlayDriver::WindowPixelOf(CHierarchyObject& object, const vec2& at) const
{
    auto* flat = dynamic_cast<CHierarchyObject2D*>(&object);
    CVell* core = CVell::Vell();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (flat == nullptr || !input)
        return std::nullopt;
    // Corners: top left, top right, bottom left, bottom right.
    const std::array<vec2, 4> corners = flat->GetWorldCorners();
    const vec2 top{corners[0].x + (corners[1].x - corners[0].x) * at.x,
                   corners[0].y + (corners[1].y - corners[0].y) * at.x};
    const vec2 bottom{corners[2].x + (corners[3].x - corners[2].x) * at.x,
                      corners[2].y + (corners[3].y - corners[2].y) * at.x};
    const vec2 world{top.x + (bottom.x - top.x) * at.y, top.y + (bottom.y - top.y) * at.y};
    // The input mapping takes a window pixel p to (p - offset) * scale.
    const IInputPositionsTransformer& mapping = input->GetPositionsTransformer();
    const vec2 scale = mapping.GetScale();
    const vec2 offset = mapping.GetOffset();
    if (scale.x == 0.0f || scale.y == 0.0f)
        return std::nullopt;
    return vec2{world.x / scale.x + offset.x, world.y / scale.y + offset.y};
}

std::string CPlayDriver::TextOf(const std::string& name) const
{
    const std::shared_ptr<CHierarchyObject> object = Find(name);
    if (auto* label = dynamic_cast<CBaseLabel*>(object.get()))
        return label->GetDisplayText();
    if (auto* button = dynamic_cast<CButton*>(object.get()))
        return button->GetCaptionText() ? button->GetCaptionText()->GetText() : button->GetCaption();
    if (auto* edit = dynamic_cast<CEditBox*>(object.get()))
        return edit->GetText();
    return "<none>";
}

std::string CPlayDriver::TopDialog() const
{
    const std::shared_ptr<CHierarchy> host = DialogHost();
    const std::shared_ptr<CHierarchyObject> top = host ? host->GetTopDialog() : nullptr;
    return top ? top->GetName() : std::string();
}

std::string CPlayDriver::CurrentMap() const
{
    const std::shared_ptr<CProject> project = CProject::GetCurrent();
    const std::shared_ptr<CHierarchy> map = project ? project->GetCurrentMap() : nullptr;
    return map ? map->GetName() : std::string();
}
} // namespace ox::test
