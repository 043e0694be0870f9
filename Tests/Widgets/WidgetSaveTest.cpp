// Every declared property of a widget class, set off its default, reads back
// equal after a save and a load through the binary chunk form and through
// the XML form. A class joins by adding its name to kSavedClasses.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueText.h"
#include "WidgetTestSupport.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
const char* const kSavedClasses[] = {
    "CButton", "CToggleButton", "CCheckbox", "CRadioGroup", "CScrollBar", "CScrollArea", "CScrollImage",
    "CSlider", "CSliderElement", "CDragWidget", "CToolBox", "CShowToolBoxAction", "CHideToolBoxAction",
    "CFrame", "CFrameDecorator", "CSnapPanel", "CShape", "CSkewPanel", "CUVPanel", "CUVPanelEx", "CWidePanel",
    "CFullscreenPanel", "CParallaxWidget", "CParallaxWidgetLayer", "CRotationSynchronizer",
    "CWidgetContainer", "CDelayedResourceWidget", "CLocalizedWidget", "CAchievementWidget",
    // Special labels, progress displays and faders.
    "CDynamicLabel", "CContextLabel", "CDebugLabel", "CCommentLabel", "CLoadingLabel", "CRuntimeFontLabel",
    "CVersionLabel", "CBaseProgressBar", "CProgressBar", "CPieProgressBar", "CProgressScenario", "CFader",
    "CThunderFader",
    // Dialogs, pages and their actions.
    "CDialog", "CQuestionDialog", "CInfoDialog", "CCustomInfoDialog", "CMGHelpDialog",
    "CBonusChapterUnlockedDialog", "CExtrasUnlockedDialog", "CPlayGameContentDialog", "CPlayingModeDialog",
    "CInGameMenuDialog", "CPageContainer", "CPage", "CPageNumberLabel", "CShowDialogAction",
    "CHideDialogAction", "CShowCustomInfoDialogAction", "CPageContainerAction", "CShowPageAction",
    "CShowNextPageAction", "CShowPrevPageAction", "CShowInGameMenuAction", "CQuestionQuitDialog",
    "CQuestionBackToMenuDialog", "CQuestionSkipMinigameDialog", "CQuestionSkipTutorialDialog",
    "CInfoBadProfileNameDialog", "CInfoBadScreenSizeDialog", "CInfoListFullDialog",
    "CInfoNoProfileSelectedDialog", "CInfoNoSoundCardDialog", "CMoreInfoDialog", "CHelpDialog",
    "CCollectibleDialog", "CExtrasDialog", "CDifficultyLevelDialog", "CPlayGameDifficultyDialog",
    "COptionsDialog", "CPredefinedDifficultyButton",
    // Profile dialogs and the start-up check.
    "CProfileDialog", "CCreateNewProfileDialog", "CQuestionDeleteProfileDialog",
    "CInfoCorruptedProfilesDialog", "CCheckProfilesAction", "CParticleEffect2D"};

class WidgetSaveTest : public WidgetSceneTest
{
protected:
    std::shared_ptr<CHierarchyObject> Create(const char* className, const std::string& name)
    {
        return m_Scene->CreateObject(name, className, nullptr);
    }

    // A text of the field's type that differs from the default text; empty
    // for a type the table does not know.
    std::string OffDefault(const CClassField& field, const std::string& text)
    {
        switch (field.GetBasicType())
        {
        case BT_BOOL:
            return text == "1" ? "0" : "1";
        case BT_BYTE:
        case BT_CHAR:
        case BT_INT16:
        case BT_UINT16:
        case BT_INT32:
        case BT_UINT32:
        case BT_INT64:
        case BT_UINT64:
            return std::to_string(std::stoll(text) + 1);
        case BT_FLOAT:
        case BT_DOUBLE:
            return std::to_string(std::stod(text) + 1.5);
        case BT_STRING:
            return text + "_x";
        case BT_VEC2:
            return "3.5:4.5";
        case BT_COLOR:
            return "0.2:0.4:0.6:0.8"; // whole 8-bit steps: the binary form keeps bytes
        case BT_OBJECT_REFERENCE:
        {
            // A reference to an object of the scene that the field accepts:
            // one of the referenced class where it can be made.
            std::shared_ptr<CHierarchyObject> target = m_Target;
            if (const std::shared_ptr<CTypeInfo> type = field.GetTypeReference().m_Type.lock())
                if (auto made = m_Scene->CreateObject("target_" + field.GetName(), type->GetName(), nullptr))
                    target = made;
            return GuidToString(target->GetGUID());
        }
        default:
            return std::string();
        }
    }

    // Two elements of the vector field's element type, as its text ('|'
    // between elements); empty for an element type the table does not know.
    std::string VectorOffDefault(const CClassField& field)
    {
        switch (field.GetBasicType())
        {
        case BT_INT32:
            return "7|-2";
        case BT_FLOAT:
            return "1.5|2.5";
        case BT_STRING:
            return "first|second";
        case BT_VEC2:
            return "3.5:4.5|-1:2";
        case BT_OBJECT_REFERENCE:
            return GuidToString(m_Target->GetGUID()) + "|" + GuidToString(m_Target->GetGUID());
        default:
            return std::string();
        }
    }

    // The class's own stored properties, each set off its default; the texts
    // they read back with afterwards.
    std::vector<std::pair<const CClassField*, std::string>> SetOffDefault(CHierarchyObject& object)
    {
        std::vector<std::pair<const CClassField*, std::string>> set;
        for (const std::shared_ptr<CClassField>& field : object.GetTypeInfoRaw()->GetLocalFields())
        {
            // Action lists have no value of their own.
            if (field->GetBasicType() <= BT_VOID)
                continue;
            std::string before;
            EXPECT_TRUE(field->ToString(&object, before)) << field->GetName();
            const std::string text =
                field->IsVector() ? VectorOffDefault(*field) : OffDefault(*field, before);
            if (text.empty())
            {
                ADD_FAILURE() << field->GetName() << ": no off-default value for type "
                              << field->GetBasicType();
                continue;
            }
            EXPECT_TRUE(field->FromString(&object, text)) << field->GetName() << " = " << text;
            std::string after;
            field->ToString(&object, after);
            EXPECT_NE(after, before) << field->GetName();
            set.emplace_back(field.get(), after);
        }
        return set;
    }

    static void ExpectEqual(CHierarchyObject& loaded,
                            const std::vector<std::pair<const CClassField*, std::string>>& set,
                            const char* form)
    {
        for (const auto& [field, text] : set)
        {
            std::string read;
            EXPECT_TRUE(field->ToString(&loaded, read));
            EXPECT_EQ(read, text) << loaded.GetClassName() << " " << field->GetName() << " (" << form << ")";
        }
    }

    std::shared_ptr<CHierarchyObject> m_Target;

    // Sets every own property of a new object of the class off its default
    // and reads it back from both saved forms; reference fields point at an
    // object of the target class.
    void RoundTrip(const char* className, const char* targetClass)
    {
        m_Target = Create(targetClass, std::string("target_") + className);
        ASSERT_TRUE(m_Target);
        const std::shared_ptr<CHierarchyObject> original =
            Create(className, std::string("saved_") + className);
        ASSERT_TRUE(original) << className;
        // (A class with action lists only, like the radio group, still has
        // to save and load.)
        const auto set = SetOffDefault(*original);

        // The binary chunk form.
        {
            auto stream = Util::CreateMemoryStream();
            CGameSaver saver;
            ASSERT_TRUE(saver.InitSaver(Util::CreateStreamWriter(stream, false)));
            saver.BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
            EXPECT_TRUE(original->Save(saver)) << className;
            saver.EndChunk();
            ASSERT_TRUE(saver.CloseSave());
            const std::vector<uint8_t> bytes(stream->GetData(), stream->GetData() + stream->GetSize());

            const std::shared_ptr<CHierarchyObject> loaded =
                Create(className, std::string("binary_") + className);
            auto input = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
            CGameLoader loader;
            ASSERT_TRUE(loader.InitLoader(Util::CreateStreamReader(input, false)));
            uint8_t version = 0;
            ASSERT_TRUE(loader.OpenChunk(SAVEGAME_CHUNK_ID, version));
            EXPECT_TRUE(loaded->Load(loader, SLoadContext{})) << className;
            ExpectEqual(*loaded, set, "binary");
        }
        // The XML form.
        {
            auto schema = CreateXMLNode();
            schema->SetName("SCHEMA");
            EXPECT_TRUE(original->Save(*schema, nullptr)) << className;
            const std::shared_ptr<CHierarchyObject> loaded =
                Create(className, std::string("xml_") + className);
            EXPECT_TRUE(loaded->Load(*schema, SLoadContext{})) << className;
            ExpectEqual(*loaded, set, "XML");
        }
    }
};

TEST_F(WidgetSaveTest, EveryDeclaredPropertyOffItsDefaultReadsBackEqual)
{
    // The value label of the scroll bar is a dynamic label.
    for (const char* className : kSavedClasses)
        RoundTrip(className, "CDynamicLabel");
}

TEST_F(WidgetSaveTest, MoviePanelsAndLipsyncReadBackEqual)
{
    // The movie panels' "Fire Track Scenario" takes a scenario.
    for (const char* className : {"CMoviePanel", "CMoviePanel2", "CLipsync"})
        RoundTrip(className, "CScenario");
}
} // namespace
} // namespace ox::test
