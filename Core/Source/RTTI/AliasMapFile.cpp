#include "RTTI/AliasMapFile.h"

#include "RTTI/RttiCmdLine.h"
#include "Utilities/Utilities.h"

#include <utility>

namespace ox
{
namespace
{
std::string Describe(bool found, const SRttiToken& token)
{
    return found ? "'" + token.m_Text + "'" : std::string("the end of the file");
}
} // namespace

bool ParseAliasMap(std::string text, std::map<std::string, std::string>& map, std::string& error)
{
    CRttiTokenizer tokenizer(std::move(text));
    SRttiToken name;
    SRttiToken assign;
    SRttiToken value;
    while (tokenizer.NextToken(name))
    {
        const char* problem = nullptr;
        bool found = true;
        const SRttiToken* offending = &name;
        if (name.m_Kind != RTK_WORD)
        {
            problem = "a name";
        }
        else if (!(found = tokenizer.NextToken(assign)) || assign.m_Kind != RTK_PUNCTUATION ||
                 assign.m_Text != "=")
        {
            problem = "\"=\"";
            offending = &assign;
        }
        else if (!(found = tokenizer.NextToken(value)))
        {
            problem = "a value";
        }
        if (problem)
        {
            error = Util::Format(
                "\"%s\", line %d: expected %s in an entry name = value, found %s; this entry and "
                "the ones after it are ignored",
                kAliasMapFileName, tokenizer.GetLine(), problem, Describe(found, *offending).c_str());
            return false;
        }
        map[name.m_Text] = value.m_Text;
    }
    return true;
}
} // namespace ox
