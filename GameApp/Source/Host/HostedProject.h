#pragma once

// What the application host asks of the loaded project: its frame, focus and
// window notifications. CoreHostedProject answers it for the core's project;
// tests give their own.

#include "Utilities/MathTypes.h"

#include <memory>
#include <string>

namespace ox
{
class CHierarchyObject;

class IHostedProject
{
public:
    virtual ~IHostedProject() = default;
    virtual std::string GetName() const = 0;
    virtual bool IsCollectorsEdition() const = 0;
    // (0, 0) when the project names none.
    virtual vec2 GetNativeResolution() const = 0;
    // Starts the project: its own load, then the start-up hierarchy.
    virtual void Start() = 0;
    virtual void UpdateProject(double seconds) = 0;
    virtual void RenderProject() = 0;
    virtual void PaintWindow() = 0;
    virtual bool NeedsContinuousFrames() const = 0;
    virtual void OnApplicationFocus(bool focused) = 0;
    virtual void ShowInGameMenuDialog(bool show) = 0;
    // Asks the renderer to capture its next frame.
    virtual void OnPrintScreen() = 0;
    // Waits for the project's asynchronous work; save tells it to save first.
    virtual void Close(bool save) = 0;
};

// The project the core loaded (its root object).
std::shared_ptr<IHostedProject> MakeCoreHostedProject(const std::shared_ptr<CHierarchyObject>& root);
} // namespace ox
