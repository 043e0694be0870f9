// Every declared property of a widget class, set off its default, reads back
// equal after a save and a load through the binary chunk form and through
// the XML form. A class joins by adding its name to kSavedClasses.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassTypeInfo.h"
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
const char* const kSavedClasses[] = {"CButton",
                                     "CToggleButton",
                                     "CCheckbox",
                                     "CRadioGroup",
                                     "CScrollBar",
                                     "CDialog",
                                     "CQuestionDialog",
                                     "CInfoDialog",
                                     "CCustomInfoDialog",
                                     "CMGHelpDialog",
                                     "CBonusChapterUnlockedDialog",
                                     "CExtrasUnlockedDialog",
                                     "CPlayGameContentDialog",
                                     "CPlayingModeDialog",
                                     "CInGameMenuDialog",
                                     "CPageContainer",
                                     "CPage",
                                     "CPageNumberLabel",
                                     "CShowDialogAction",
                                     "CHideDialogAction",
                                     "CShowCustomInfoDialogAction",
                                     "CPageContainerAction",
                                     "CShowPageAction"};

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
            // A reference to an object of the scene that the field accepts.
            return GuidToString(m_Target->GetGUID());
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
            if (field->GetBasicType() <= BT_VOID || field->IsVector())
                continue;
            std::string before;
            EXPECT_TRUE(field->ToString(&object, before)) << field->GetName();
            const std::string text = OffDefault(*field, before);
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
};

TEST_F(WidgetSaveTest, EveryDeclaredPropertyOffItsDefaultReadsBackEqual)
{
    for (const char* className : kSavedClasses)
    {
        // A reference field takes an object of its class; the value label
        // of the scroll bar is a dynamic label.
        m_Target = Create("CDynamicLabel", std::string("target_") + className);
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
}
} // namespace
} // namespace ox::test
