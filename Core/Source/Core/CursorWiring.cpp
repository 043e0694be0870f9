#include "CursorWiring.h"

#include "Atlas/IVellAtlasManager.h"
#include "Core/CoreServices.h"
#include "Core/CursorFactory.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Cursor/Cursor.h"
#include "Cursor/CursorServices.h"
#include "FileSystem/IFileSystem.h"
#include "ImageParser/VellImageParser.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Input/InputServices.h"
#include "Input/WidgetsInputManager.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/IGfxImage.h"
#include "VellState.h"
#include "JSON/IJSONManager.h"

namespace ox
{
namespace
{
// Set when the core filled the cursor factory itself: a host's own factory
// stays the host's.
bool s_CoreFilledFactory = false;

void FillCursorServices(CVell& core, const SStartupParams& params)
{
    SCursorServices& services = CursorServices();
    services.m_FileSystem = [] { return VellState().m_FileSystem; };
    services.m_CreateImageParser = []() -> std::shared_ptr<IVellImageParser>
    { return std::make_shared<CVellImageParser>(VellState().m_FileSystem); };
    services.m_JsonString = [](const std::string& key)
    {
        std::string value;
        if (const std::shared_ptr<IJSONManager> json = VellState().m_Json)
            json->GetString(key, value);
        return value;
    };
    services.m_TextureSize = [](const std::string& name, int32_t& width, int32_t& height)
    {
        CGfxRenderer* renderer = CGfxRenderer::GetInstance();
        const std::shared_ptr<IGfxImage> image = renderer != nullptr ? renderer->GetImage(name) : nullptr;
        // A name without a picture gets the size-less placeholder.
        if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
            return false;
        width = static_cast<int32_t>(image->GetWidth());
        height = static_cast<int32_t>(image->GetHeight());
        return true;
    };
    services.m_AtlasHasTexture = [](const std::string& name)
    {
        const std::shared_ptr<IVellAtlasManager> atlas = VellState().m_Atlas;
        return atlas && atlas->HasTexture(name);
    };
    services.m_NoPlatformCursor = params.m_NoPlatformCursor;
    services.m_UseSimulatorCursor = [&core]
    {
        const std::shared_ptr<IInput> input = VellState().m_Input;
        return IsMobilePlatformCode(core.GetCurrentPlatform()) || (input && input->GetEmulationMode() != 0);
    };
    // The platform implementation (SdlCursorImpl in the CursorSdl target) and
    // the simulator's hand (ShowSdlSystemHand) are the host's to give: the
    // core does not depend on SDL.
    services.m_Cursor = [] { return VellState().m_Cursor; };
    // The cursor object hands its drawable over as an IGfxImage2D.
    services.m_SetOverlaySource = [](const std::shared_ptr<void>& source)
    {
        if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
            renderer->SetOverlaySource(std::static_pointer_cast<IGfxImage2D>(source));
    };
    services.m_SetOverlayOffset = [](const vec2& pivot)
    {
        if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
            renderer->SetOverlayOffset(pivot.x, pivot.y);
    };
    services.m_PointerPosition = [](vec2& position)
    {
        const std::shared_ptr<IInput> input = VellState().m_Input;
        if (!input)
            return false;
        // The pointer through the positions transformer's offset and scale; a
        // zero scale leaves its axis unscaled rather than divide by it.
        const IInputPositionsTransformer& transformer = input->GetPositionsTransformer();
        const vec2 mouse = input->GetPointerPosition();
        const vec2 offset = transformer.GetOffset();
        const vec2 scale = transformer.GetScale();
        position = vec2{offset.x + (scale.x != 0.0f ? mouse.x / scale.x : mouse.x),
                        offset.y + (scale.y != 0.0f ? mouse.y / scale.y : mouse.y)};
        return true;
    };
}

void ClearCursorServices()
{
    SCursorServices& services = CursorServices();
    auto platform = std::move(services.m_CreatePlatformImpl);
    auto hand = std::move(services.m_ShowSimulatorHand);
    services = SCursorServices();
    services.m_CreatePlatformImpl = std::move(platform);
    services.m_ShowSimulatorHand = std::move(hand);
}

std::shared_ptr<CWidgetsInputManager> WidgetsInputManager()
{
    const std::shared_ptr<IInput> input = VellState().m_Input;
    return input ? std::dynamic_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager()) : nullptr;
}
} // namespace

void StartCursorAndWidgetInput(CVell& core, const SStartupParams& params)
{
    FillCursorServices(core, params);
    SInputServices& input = InputServices();
    // The overlay's lines join the renderer's auto-placed debug column; it is
    // switched by the developer flag word, not by the renderer's own flags
    // (whose bit 4 is the overdraw view).
    input.m_PrintDebugText = [](const std::string& text, const color& value, float scale)
    {
        if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
            renderer->PrintDebugText(text, value, scale);
    };
    input.m_HasDebugFlags = [](uint32_t bits) { return HasDebugFlags(bits); };

    if (!CursorFactory())
    {
        CursorFactory() = [] { return std::make_shared<CCursor>(); };
        s_CoreFilledFactory = true;
    }
    VellState().m_Cursor = CursorFactory()();

    if (const std::shared_ptr<CWidgetsInputManager> manager = WidgetsInputManager())
        manager->InstallHierarchyHooks();
}

void StopCursorAndWidgetInput()
{
    CWidgetsInputManager::UninstallHierarchyHooks();
    VellState().m_Cursor.reset();
    if (s_CoreFilledFactory)
    {
        CursorFactory() = nullptr;
        s_CoreFilledFactory = false;
    }
    ClearCursorServices();
    InputServices().m_PrintDebugText = nullptr;
    InputServices().m_HasDebugFlags = nullptr;
}
} // namespace ox
