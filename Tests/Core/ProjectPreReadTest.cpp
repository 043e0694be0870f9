#include "ProjectObjects/Project.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

using namespace ox;

TEST(ProjectPreRead, SavedKeysAndEdition)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto project = std::static_pointer_cast<CProject>(
        CProject::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "Project"));
    EXPECT_EQ(project->GetGameName(), "UNKNOWN_GAME_NAME");
    EXPECT_EQ(project->GetCompanyName(), "Wendelby");
    EXPECT_EQ(project->GetProfileVariant(), "CE");
    EXPECT_FALSE(project->GetUseDepthBuffer());

    struct Key
    {
        const char* group;
        const char* name;
        const char* value;
    };
    for (const Key& key : {Key{"", "Game name", "Talvoren"}, Key{"", "Company name", "Maker"},
                           Key{"", "is_ce", "0"}, Key{"Rendering Options", "Use Depth Buffer", "1"},
                           Key{"Rendering Options", "Required Minimum Shader Model", "3"}})
        EXPECT_TRUE(project->SetPropertyText(key.group, key.name, key.value)) << key.name;
    EXPECT_EQ(project->GetGameName(), "Talvoren");
    EXPECT_EQ(project->GetCompanyName(), "Maker");
    EXPECT_EQ(project->GetProfileVariant(), "SE");
    EXPECT_TRUE(project->GetUseDepthBuffer());
    EXPECT_EQ(project->GetRequiredMinimumShaderModel(), 3);
    EXPECT_TRUE(project->SetPropertyText("", "Survey", "1"));
    EXPECT_EQ(project->GetProfileVariant(), "Survey"); // wins over "CE" and "SE"
    project->Close(true);
}
