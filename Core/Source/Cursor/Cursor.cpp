#include "Cursor/Cursor.h"

#include "Cursor/CursorImpl.h"
#include "Cursor/CursorObject.h"
#include "Cursor/CursorPreset.h"
#include "Cursor/CursorServices.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
bool ParseBool(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    std::string word = text.substr(start);
    for (char& c : word)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word == "true" || word == "1";
}

const SCursorInfo& SharedDefault()
{
    static const SCursorInfo info;
    return info;
}
} // namespace

CCursor::CCursor()
{
    m_Shown = true;
    m_Streaming = false;
    CreateImplementation();
    m_UseCustomPreset = true;
    if (const auto& json = CursorServices().m_JsonString)
        m_Streaming = ParseBool(json("streaming"));
}

CCursor::~CCursor() = default;

void CCursor::CreateImplementation()
{
    m_Impl.reset();
    const SCursorServices& services = CursorServices();
    if (services.m_NoPlatformCursor)
        return;
    if (services.m_UseSimulatorCursor && services.m_UseSimulatorCursor())
        m_Impl = std::make_shared<SimulatorCursorImpl>(services.m_ShowSimulatorHand);
    else if (services.m_CreatePlatformImpl)
        m_Impl = services.m_CreatePlatformImpl();
}

std::shared_ptr<CCursorPreset> CCursor::GetActivePreset() const
{
    return m_UseCustomPreset ? m_CustomPreset.lock() : m_Preset.lock();
}

SCursorInfo& CCursor::GetTopCursor()
{
    if (m_Cursors.empty())
    {
        SCursorInfo& fresh = m_Cursors[-1];
        fresh.layer = -1;
        RefreshCursorInfo(fresh);
    }
    return m_Cursors.rbegin()->second;
}

void CCursor::SetCursorVisible(int32_t layer, bool visible)
{
    if (!m_Impl)
        return;
    SCursorInfo& info = m_Cursors[layer];
    info.visible = visible;
    info.layer = layer;
    if (GetTopCursor().layer == layer)
        DoSetCursor();
}

void CCursor::SetCursorShown(bool shown)
{
    m_Shown = shown;
    UpdateCursorVisibility();
}

bool CCursor::IsCursorVisible(int32_t layer)
{
    const auto found = m_Cursors.find(layer);
    return found == m_Cursors.end() || found->second.visible;
}

void CCursor::ResetCursor(int32_t layer)
{
    m_Cursors.erase(layer);
    DoSetCursor();
}

SCursorInfo CCursor::GetCurrentCursor()
{
    return GetTopCursor();
}

SCursorInfo CCursor::GetCursor(int32_t layer)
{
    const auto found = m_Cursors.find(layer);
    return found != m_Cursors.end() ? found->second : SharedDefault();
}

bool CCursor::SetCursor(const SCursorInfo& info)
{
    if (!m_Impl)
    {
        OX_LOG_WARNING("ox::CCursor::SetCursor", 0, "Cursor not implemented for this platform!");
        return false;
    }
    if (info.name.empty())
    {
        ResetCursor(info.layer);
        return true;
    }
    SCursorInfo& stored = m_Cursors[info.layer];
    stored = info;
    RefreshCursorInfo(stored);
    if (GetTopCursor().layer == info.layer)
        return DoSetCursor();
    return true;
}

bool CCursor::SetCursorTransformed(int32_t layer, const std::string& name, const vec2& scale,
                                   const vec2& hotSpot, float rotation)
{
    SCursorInfo info;
    info.layer = layer;
    info.name = name;
    info.scale = scale;
    info.hotSpot = hotSpot;
    info.rotation = rotation;
    info.hotSpotType = 0;
    return SetCursor(info);
}

bool CCursor::SetCursorScaled(int32_t layer, const std::string& name, const vec2& scale)
{
    SCursorInfo info;
    info.layer = layer;
    info.name = name;
    info.scale = scale;
    info.hotSpot = vec2{};
    info.hotSpotType = 1;
    return SetCursor(info);
}

bool CCursor::SetCursorByName(int32_t layer, const std::string& name)
{
    return SetCursorScaled(layer, name, vec2{1.0f, 1.0f});
}

bool CCursor::SetCursorType(int32_t layer, ECursorType::TYPE type)
{
    return SetCursorByName(layer, ECursorType::ToString(type));
}

void CCursor::StorePreset(std::weak_ptr<CCursorPreset>& slot, const std::shared_ptr<CCursorPreset>& preset,
                          bool custom, const char* function, const char* warning)
{
    if (!m_Impl)
        return;
    if (preset && slot.lock())
    {
        OX_LOG_WARNING(function, 1, "%s", warning);
        return;
    }
    slot = preset;
    if (m_UseCustomPreset == custom)
    {
        RefreshAllCursorInfos();
        DoSetCursor();
    }
}

void CCursor::SetCursorPreset(const std::shared_ptr<CCursorPreset>& preset)
{
    StorePreset(m_Preset, preset, false, "ox::CCursor::SetCursorPreset", "Cursor preset already exists");
}

void CCursor::SetCustomCursorPreset(const std::shared_ptr<CCursorPreset>& preset)
{
    StorePreset(m_CustomPreset, preset, true, "ox::CCursor::SetCustomCursorPreset",
                "Custeom cursor preset already exists");
}

void CCursor::SetCursorObject(const std::shared_ptr<CCursorObject>& object)
{
    if (!m_Impl)
        return;
    m_CursorObject = object;
    RefreshAllCursorInfos();
    DoSetCursor();
}

std::string CCursor::GetCursorImageFile(const std::string& name, bool custom)
{
    if (name.empty())
        return {};
    const std::shared_ptr<CCursorPreset> preset = custom ? m_CustomPreset.lock() : m_Preset.lock();
    if (!preset)
        return {};
    const ECursorType::TYPE type = ECursorType::FromString(name);
    if (type == ECursorType::NotAType)
        return name;
    return preset->Entry(type).fileName;
}

vec2 CCursor::GetCursorSize()
{
    if (!m_Impl)
        return {};
    if (GetTopCursor().mode == 2)
    {
        const std::shared_ptr<CCursorObject> object = m_CursorObject.lock();
        return object ? object->GetImageSize() : vec2{};
    }
    if (m_Impl->IsSystemCursor())
        return vec2{static_cast<float>(m_Impl->GetMaxCursorWidth()),
                    static_cast<float>(m_Impl->GetMaxCursorHeight())};
    const SCursorFrames& frames = m_Impl->GetCurrentFrames();
    return vec2{static_cast<float>(frames.width), static_cast<float>(frames.height)};
}

void CCursor::SetUseCustomPreset(bool use)
{
    m_UseCustomPreset = use;
    RefreshAllCursorInfos();
    DoSetCursor();
}

void CCursor::ReapplyCursor()
{
    if (m_Impl && GetTopCursor().mode != 2)
        m_Impl->ReapplyCursor();
}

bool CCursor::IsHardwareCursor()
{
    return GetTopCursor().mode != 2;
}

void CCursor::CallPlatformHook()
{
    if (m_Impl)
        m_Impl->PlatformHook();
}

int32_t CCursor::QueryPlatformHook()
{
    return m_Impl ? m_Impl->QueryPlatformHook() : 0;
}

void CCursor::HideCursorObject()
{
    if (!m_Impl)
        return;
    if (const std::shared_ptr<CCursorObject> object = m_CursorObject.lock())
        object->SetVisible(false);
}

void CCursor::Update(float delta)
{
    if (m_Impl && GetTopCursor().mode == 1)
        m_Impl->Update(delta);
}

void CCursor::RefreshCursorInfo(SCursorInfo& info)
{
    if (const std::shared_ptr<CCursorPreset> preset = GetActivePreset())
        preset->FillCursorInfo(info);
    info.hotSpot = CalculateHotSpot(info);
}

void CCursor::RefreshAllCursorInfos()
{
    for (auto& [layer, info] : m_Cursors)
        RefreshCursorInfo(info);
}

vec2 CCursor::CalculateHotSpot(const SCursorInfo& info) const
{
    const int32_t type = info.hotSpotType;
    if (type == 0)
        return info.hotSpot;
    if (type == 1)
        return vec2{};
    int32_t w = 0;
    int32_t h = 0;
    const auto& size = CursorServices().m_TextureSize;
    if (!size || !size(info.fileName, w, h) || w == 0 || h == 0)
    {
        OX_LOG_ERROR("ox::CCursor::CalculateHotSpot", 1, "Failed to get image size: %s",
                     info.fileName.c_str());
        return info.hotSpot;
    }
    if (type > 17)
        return info.hotSpot;
    const float hw = static_cast<float>(w) / 2.0f;
    const float hh = static_cast<float>(h) / 2.0f;
    // Types 10 to 17 place the hot spot halfway to the edge of 2 to 9.
    const float f = type >= 10 ? 0.5f : 1.0f;
    switch (type >= 10 ? type - 8 : type)
    {
    case 2:
        return vec2{0.0f, -hh * f};
    case 3:
        return vec2{0.0f, hh * f};
    case 4:
        return vec2{hw * f, 0.0f};
    case 5:
        return vec2{-hw * f, 0.0f};
    case 6:
        return vec2{hw * f, -hh * f};
    case 7:
        return vec2{-hw * f, -hh * f};
    case 8:
        return vec2{hw * f, hh * f};
    default:
        return vec2{-hw * f, hh * f};
    }
}

void CCursor::ShowSystemArrow(SCursorInfo& top)
{
    m_Impl->EnterSystemCursor();
    top.mode = 0;
}

bool CCursor::DoSetCursor()
{
    if (!m_Impl)
        return false;
    SCursorInfo& top = GetTopCursor();
    if (const std::shared_ptr<CCursorObject> registered = m_CursorObject.lock();
        registered && registered->IsFinalized())
    {
        OX_LOG_ERROR("ox::CCursor::DoSetCursor", 1, "Emergency clear of reference to finalized object!");
        SetCursorObject(nullptr);
    }
    const std::shared_ptr<CCursorObject> object = m_CursorObject.lock();
    if (top.name.empty() || top.name == "system")
    {
        ShowSystemArrow(top);
        UpdateCursorVisibility();
        return true;
    }
    const bool software = !(top.scale == vec2{1.0f, 1.0f}) || top.rotation != 0.0f;
    if (!software && m_Impl->SetCursor(top))
    {
        top.mode = 1;
        UpdateCursorVisibility();
        return true;
    }
    if (object && object->SetCursorImage(top.GetImage(), top.hotSpot, top.scale, top.rotation, top.color))
    {
        top.mode = 2;
        UpdateCursorVisibility();
        return true;
    }
    ShowSystemArrow(top);
    if (object)
        OX_LOG_ERROR("ox::CCursor::DoSetCursor", 1, "Failed to ser cursor: %s", top.name.c_str());
    else
        OX_LOG_WARNING("ox::CCursor::DoSetCursor", 3, "Failed to set cursor, cursor object is empty");
    UpdateCursorVisibility();
    return false;
}

void CCursor::UpdateCursorVisibility()
{
    if (!m_Impl)
        return;
    const std::shared_ptr<CCursorObject> object = m_CursorObject.lock();
    const SCursorInfo& top = GetTopCursor();
    const ECursorType::TYPE type = ECursorType::FromString(top.name);
    const bool allowed = !(m_Streaming && (type == ECursorType::Default || type == ECursorType::Pointer));
    if (top.mode == 2)
    {
        m_Impl->Hide();
        if (object)
            object->SetVisible(top.visible && m_Shown && allowed);
        return;
    }
    if (top.visible && m_Shown)
        m_Impl->Show();
    else
        m_Impl->Hide();
    if (object)
        object->SetVisible(false);
}
} // namespace ox
