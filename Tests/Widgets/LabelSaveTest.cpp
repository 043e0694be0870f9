#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RttiTestSupport.h"
#include "Widgets/LabelWithBackground.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
struct SFieldValue
{
    const char* field;
    const char* value;
};

// The label fields, each off its default, read back equal from the XML and
// the binary forms.
TEST(LabelSaveTest, EveryLabelFieldReadsBackEqual)
{
    EnsureRegistered();
    const std::vector<SFieldValue> baseLabel = {
        {"Line Spacing", "3.5"},         {"Font Name", "Title"},
        {"Disable text alignment", "1"}, {"Clamp text", "1"},
        {"Adjust Last Line Wrap", "0"},  {"Horizontal Align", "2"},
        {"Vertical Align", "3"},         {"Outline Color", "0.25 0.5 0.75 0.5"},
    };
    struct SClass
    {
        CClassTypeInfo* type;
        std::vector<SFieldValue> own;
    };
    const SClass classes[] = {
        {CLabel::GetStaticTypeInfoRaw(), {{"Caption", "Hello\\nthere"}, {"Translate text", "0"}}},
        {CText::GetStaticTypeInfoRaw(), {{"Caption", "Text"}, {"Paragraph Spacing", "12"}}},
        {CMarginLabel::GetStaticTypeInfoRaw(),
         {{"Caption", "Margin"}, {"Translate text", "0"}, {"Margin", "0.35"}}},
        {CLabelWithBackground::GetStaticTypeInfoRaw(),
         {{"Caption", "Back"},
          {"Background Texture", "frame.png"},
          {"Adjust background to text size", "0"},
          {"Background per text line", "1"},
          {"No Background in empty line", "0"},
          {"Background offset", "4 6"},
          {"Background alpha multiplier", "0.9"}}},
    };
    const std::shared_ptr<CHierarchy> scene = CHierarchy::Create("scene");
    const std::shared_ptr<CHierarchyObject> root =
        scene->CreateObject("root", CHierarchyObject2D::GetStaticTypeInfoRaw(), nullptr);
    ASSERT_TRUE(root);
    for (const SClass& c : classes)
    {
        const std::shared_ptr<CHierarchyObject> object = scene->CreateObject("object", c.type, root);
        const std::shared_ptr<CHierarchyObject> fresh = scene->CreateObject("fresh", c.type, root);
        ASSERT_TRUE(object && fresh);
        std::vector<SFieldValue> values = baseLabel;
        values.insert(values.end(), c.own.begin(), c.own.end());
        for (const SFieldValue& entry : values)
        {
            SCOPED_TRACE(c.type->GetName() + " " + entry.field);
            CClassField* field = c.type->FindFieldRaw(entry.field);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->FromString(object.get(), entry.value));
            std::string set;
            std::string initial;
            ASSERT_TRUE(field->ToString(object.get(), set));
            ASSERT_TRUE(field->ToString(fresh.get(), initial));
            EXPECT_NE(set, initial) << "off its default";
        }
        for (const bool binary : {false, true})
        {
            const std::shared_ptr<CHierarchyObject> copy =
                binary ? scene->CloneObjectBinary(object, root) : scene->CloneObject(object, root);
            ASSERT_TRUE(copy) << "binary " << binary;
            for (const SFieldValue& entry : values)
            {
                CClassField* field = c.type->FindFieldRaw(entry.field);
                std::string original;
                std::string loaded;
                ASSERT_TRUE(field->ToString(object.get(), original));
                ASSERT_TRUE(field->ToString(copy.get(), loaded));
                EXPECT_EQ(loaded, original)
                    << c.type->GetName() << " " << entry.field << " binary " << binary;
            }
        }
    }
}
} // namespace
} // namespace ox::test
