// "renderer": hands commands to the renderer front end's interpreter.

#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "Console/ConsoleServices.h"
#include "Core/Vell.h"
#include "Interfaces/GfxRenderer.h"
#include "Utilities/Utilities.h"

namespace ox
{
namespace
{
CGfxRenderer* Renderer()
{
    CVell* core = ConsoleCore();
    std::shared_ptr<IGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    return dynamic_cast<CGfxRenderer*>(renderer.get());
}

void Execute(const std::string& command)
{
    if (CGfxRenderer* renderer = Renderer())
        renderer->ExecuteCommand(command);
}
} // namespace

void CRendererExec::Switch(const std::string& name)
{
    Execute("switch " + name);
}

void CRendererExec::reset()
{
    if (CGfxRenderer* renderer = Renderer())
        renderer->RequestReset();
}

void CRendererExec::setgldebuglevel(uint32_t level)
{
    if (CGfxRenderer* renderer = Renderer())
        renderer->SetGlDebugLevel(static_cast<int>(level));
}

void CRendererExec::vsync()
{
    Execute("vsync ");
}

void CRendererExec::logtextures()
{
    Execute("logtextures ");
}

void CRendererExec::gammacorrection(float value)
{
    Execute("gamma " + Util::ToString(value));
}

void CRendererExec::renderscale(float value)
{
    Execute("renderscale " + Util::ToString(value));
}

void CRendererExec::forcevbcommitmode(bool on)
{
    Execute(on ? "force_vb_commit_1" : "force_vb_commit_0");
}

void CRendererExec::forceibcommitmode(bool on)
{
    Execute(on ? "force_ib_commit_1" : "force_ib_commit_0");
}

OX_RTTI_IMPLEMENT(CRendererExec, "CRendererExec", console::kCommandClassFlags)

bool CRendererExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("renderer");
    AddCommand<void(const std::string&)>(type, "Switch", &Switch, "switch");
    AddCommand<void()>(type, "reset", &reset);
    AddCommand<void(uint32_t)>(type, "setgldebuglevel", &setgldebuglevel, "setgdl");
    AddCommand<void()>(type, "vsync", &vsync);
    AddCommand<void()>(type, "logtextures", &logtextures);
    AddCommand<void(float)>(type, "gammacorrection", &gammacorrection, "gamma");
    AddCommand<void(float)>(type, "renderscale", &renderscale, "renderscale");
    AddCommand<void(bool)>(type, "forcevbcommitmode", &forcevbcommitmode, "fvcm");
    AddCommand<void(bool)>(type, "forceibcommitmode", &forceibcommitmode, "ficm");
    return true;
}
} // namespace ox
