#include "Host/HostedProject.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/GfxRenderer.h"
#include "ProjectObjects/Project.h"

namespace ox
{
namespace
{
// The project model answers what it already has; its frame (update, paint,
// in-game menu, print screen) is not part of the project yet, so until then
// a frame only presents the renderer's picture.
class CCoreHostedProject final : public IHostedProject
{
public:
    explicit CCoreHostedProject(std::shared_ptr<CHierarchyObject> root)
        : m_Root(std::move(root)), m_Project(std::dynamic_pointer_cast<CProject>(m_Root))
    {
    }

    std::string GetName() const override { return m_Root->GetName(); }
    bool IsCollectorsEdition() const override { return m_Project && m_Project->IsCollectorsEdition(); }
    vec2 GetNativeResolution() const override
    {
        if (!m_Project)
            return {};
        int width = 0, height = 0;
        CProject::NativeResolutionSize(m_Project->GetNativeResolutionIndex(), width, height);
        return vec2{static_cast<float>(width), static_cast<float>(height)};
    }
    // The project's own load; the start-up hierarchy comes with the
    // project's frame.
    void Start() override
    {
        if (!m_Project)
            return;
        CProject::SetCurrent(m_Project);
        m_Project->LoadProject();
    }
    void UpdateProject(double) override {}
    void RenderProject() override
    {
        if (auto* renderer = dynamic_cast<CGfxRenderer*>(HierarchyServices().m_Renderer))
            renderer->Render();
    }
    void PaintWindow() override {}
    bool NeedsContinuousFrames() const override { return false; }
    void OnApplicationFocus(bool) override {}
    void ShowInGameMenuDialog(bool) override {}
    void OnPrintScreen() override {}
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
};
} // namespace

std::shared_ptr<IHostedProject> MakeCoreHostedProject(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return {};
    return std::make_shared<CCoreHostedProject>(root);
}
} // namespace ox
