#include "Host/HostedProject.h"
#include "Host/Screenshot.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/GfxRenderer.h"
#include "Platform/Platform.h"
#include "ProjectObjects/Project.h"

namespace ox
{
namespace
{
// The host's view of the project: start-up loads the project and shows its
// start-up hierarchy; the frame, paint messages, focus and the in-game menu go
// to the project; the renderer presents the picture after the project drew.
class CCoreHostedProject final : public IHostedProject
{
public:
    explicit CCoreHostedProject(std::shared_ptr<CHierarchyObject> root)
        : m_Root(std::move(root)), m_Project(std::dynamic_pointer_cast<CProject>(m_Root))
    {
    }

    // The project object's own name: a hierarchy's root answers GetName()
    // with the hierarchy's name (the file's base name) while it has one.
    std::string GetName() const override { return m_Root->CHierarchyObject::GetName(); }
    bool IsCollectorsEdition() const override { return m_Project && m_Project->IsCollectorsEdition(); }
    vec2 GetNativeResolution() const override
    {
        if (!m_Project)
            return {};
        int width = 0, height = 0;
        CProject::NativeResolutionSize(m_Project->GetNativeResolutionIndex(), width, height);
        return vec2{static_cast<float>(width), static_cast<float>(height)};
    }
    // The project's own load, then its start-up hierarchy.
    void Start() override
    {
        if (!m_Project)
            return;
        CProject::SetCurrent(m_Project);
        m_Project->LoadProject();
        m_Project->LoadStartUpHierarchy();
    }
    void UpdateProject(double seconds) override
    {
        if (m_Project)
            m_Project->UpdateProject(seconds);
    }
    void RenderProject() override
    {
        auto* renderer = dynamic_cast<CGfxRenderer*>(HierarchyServices().m_Renderer);
        // The project's frame draws its scenes and presents them; a second
        // frame drawn here would present an empty picture over them.
        if (m_Project)
            m_Project->RenderProject();
        else if (renderer)
            renderer->Render();
        // Print screen takes the frame just drawn.
        if (m_CapturePending && renderer)
        {
            m_CapturePending = false;
            // The user's folder is an engine path: backslashes until the OS sees it.
            CaptureScreenshot(*renderer, Util::ToOsPath(Util::GetDataFolder()));
        }
    }
    void PaintWindow() override
    {
        if (m_Project)
            m_Project->PaintWindow();
    }
    bool NeedsContinuousFrames() const override { return m_Project && m_Project->NeedsContinuousFrames(); }
    void OnApplicationFocus(bool focused) override
    {
        if (m_Project)
            m_Project->OnApplicationFocus(focused);
    }
    void ShowInGameMenuDialog(bool noFade) override
    {
        if (m_Project)
            m_Project->ShowInGameMenuDialog(noFade);
    }
    void OnPrintScreen() override { m_CapturePending = true; }
    void Close(bool save) override
    {
        if (m_Project)
        {
            m_Project->Close(save);
            if (CProject::GetCurrent() == m_Project)
                CProject::SetCurrent(nullptr);
        }
    }

private:
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CProject> m_Project;
    bool m_CapturePending = false;
};
} // namespace

std::shared_ptr<IHostedProject> MakeCoreHostedProject(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return {};
    return std::make_shared<CCoreHostedProject>(root);
}
} // namespace ox
