#pragma once

// A scene fixture for widget tests: its renderer makes the fake text and
// image drawables, and its widget services know the fake font as "Default".

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RecordingGfxRenderer.h"
#include "RttiTestSupport.h"
#include "WidgetFakes.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
// A scene whose renderer makes fake text and image drawables and whose
// widget services know the fake font as "Default".
class WidgetSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = std::make_shared<CFakeFont>();
        m_Renderer = std::make_unique<CRecordingGfxRenderer>();
        m_Renderer->SetFactory(
            [this](EGfxObjectKind kind) -> std::shared_ptr<IGfxObject2D>
            {
                if (kind == EGfxObjectKind::Text2D)
                {
                    auto text = std::make_shared<CFakeText>();
                    m_Texts.push_back(text);
                    return std::static_pointer_cast<CGfxObject2D>(text);
                }
                if (kind == EGfxObjectKind::Image2D)
                {
                    auto image = std::make_shared<CFakeImage>();
                    m_Images.push_back(image);
                    return std::static_pointer_cast<CGfxObject2D>(image);
                }
                if (kind == EGfxObjectKind::WideImage2D)
                {
                    auto image = std::make_shared<CFakeWideImage>();
                    m_WideImages.push_back(image);
                    return std::static_pointer_cast<CGfxObject2D>(image);
                }
                return nullptr;
            });
        // An engine core shut down by an earlier test in this process leaves the
        // services saying so; this scene stands for a running core.
        HierarchyServices() = SHierarchyServices{};
        HierarchyServices().m_Renderer = m_Renderer.get();
        WidgetServices() = SWidgetServices{};
        WidgetServices().m_GetFont = [this](const std::string& name) -> std::shared_ptr<IGfxFont>
        { return name == "Default" ? m_Font : nullptr; };
        EnsureRegistered();
        m_Scene = CHierarchy::Create("scene");
    }
    void TearDown() override
    {
        m_Scene.reset();
        WidgetServices() = SWidgetServices{};
        HierarchyServices().m_Renderer = nullptr;
    }

    template <class T> std::shared_ptr<T> Make(const std::string& name)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), nullptr));
    }

    std::shared_ptr<CFakeFont> m_Font;
    std::unique_ptr<CRecordingGfxRenderer> m_Renderer;
    std::vector<std::shared_ptr<CFakeText>> m_Texts;
    std::vector<std::shared_ptr<CFakeImage>> m_Images;
    std::vector<std::shared_ptr<CFakeWideImage>> m_WideImages;
    std::shared_ptr<CHierarchy> m_Scene;
};
} // namespace ox::test
