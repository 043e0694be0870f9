#include "RTTI/SignatureText.h"

#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"

namespace ox
{
namespace
{
class CSignatureParser
{
public:
    explicit CSignatureParser(std::string_view text) : m_Text(text) {}

    bool Parse(SSignatureText& out)
    {
        CRTTISystem* registry = CRTTISystem::Get();
        if (!registry)
            return false;
        TypeReference ret;
        // The return type ends at a blank (or at its "*").
        const size_t before = m_Pos;
        if (!Type(*registry, ret) || m_Pos == before || !Separated())
            return false;
        if (!QualifiedName(out))
            return false;
        TypeReference args[SFunctionSignature::kMaxArgs];
        uint32_t count = 0;
        for (;;)
        {
            SkipBlanks();
            if (AtEnd())
                return false;
            if (Peek() == ')')
            {
                ++m_Pos;
                break;
            }
            if (count == SFunctionSignature::kMaxArgs || !Type(*registry, args[count]))
                return false;
            if (AtEnd() || Peek() != ',')
                return false;
            ++m_Pos;
            ++count;
        }
        SkipBlanks();
        Take("const");
        SkipBlanks();
        if (!AtEnd())
            return false;
        out.m_Type = registry->GetFunctionType(ret, args, count);
        return out.m_Type != nullptr;
    }

private:
    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    char Peek() const { return m_Text[m_Pos]; }
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            ++m_Pos;
    }

    bool Take(std::string_view word)
    {
        if (m_Text.substr(m_Pos, word.size()) != word)
            return false;
        m_Pos += word.size();
        return true;
    }

    // The return type and the name are apart: a blank or a "*" lies between.
    bool Separated() const
    {
        return m_Pos > 0 && m_Pos < m_Text.size() && (IsBlank(m_Text[m_Pos - 1]) || m_Text[m_Pos - 1] == '*');
    }

    // ["const "] name [blanks] ["*"] [blanks]. A closing parenthesis does not
    // end a name: an argument list must end with a comma.
    bool Type(const CRTTISystem& registry, TypeReference& out)
    {
        uint32_t qualifier = 0;
        SkipBlanks();
        if (Take("const "))
        {
            qualifier |= TQ_CONST;
            SkipBlanks();
        }
        const size_t start = m_Pos;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != ',' && Peek() != '*')
            ++m_Pos;
        const std::string_view name = m_Text.substr(start, m_Pos - start);
        SkipBlanks();
        if (!AtEnd() && Peek() == '*')
        {
            qualifier |= TQ_POINTER;
            ++m_Pos;
            SkipBlanks();
        }
        if (name.empty())
            return false;
        std::shared_ptr<CTypeInfo> type = registry.FindAnyTypeByName(name);
        if (!type)
            return false;
        out.m_Qualifier = qualifier;
        out.m_Type = type;
        return true;
    }

    // [Scope::]name up to the opening parenthesis; the scope is what lies
    // before the last "::", and a lone colon anywhere fails.
    bool QualifiedName(SSignatureText& out)
    {
        const size_t paren = m_Text.find('(', m_Pos);
        if (paren == std::string_view::npos)
            return false;
        const std::string_view full = m_Text.substr(m_Pos, paren - m_Pos);
        size_t separator = std::string_view::npos;
        for (size_t i = 0; i < full.size(); ++i)
        {
            if (IsBlank(full[i]))
                return false;
            if (full[i] != ':')
                continue;
            if (i + 1 >= full.size() || full[i + 1] != ':')
                return false;
            separator = i;
            ++i;
        }
        const std::string_view scope =
            separator == std::string_view::npos ? std::string_view() : full.substr(0, separator);
        const std::string_view name = separator == std::string_view::npos ? full : full.substr(separator + 2);
        if (name.empty())
            return false;
        out.m_Scope.assign(scope);
        out.m_Name.assign(name);
        m_Pos = paren + 1;
        return true;
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
};
} // namespace

bool ParseSignatureText(std::string_view text, SSignatureText& out)
{
    return CSignatureParser(text).Parse(out);
}
} // namespace ox
