#include "Curves/Curve.h"

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/StreamRemaining.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
constexpr uint32_t kKeyBytes = 8;

class CKeyedCurve final : public ICurve
{
public:
    CKeyedCurve(std::string name, std::string secondName)
        : m_Name(std::move(name)), m_SecondName(std::move(secondName))
    {
    }

    uint32_t GetKind() const override { return CCurveManager::kKeyedCurve; }
    bool WriteTo(IStreamWriter& writer) const override
    {
        const auto count = static_cast<uint32_t>(m_Keys.size());
        uint32_t written = writer.Write(CCurveManager::kKeyedCurve);
        written += writer.Write(static_cast<uint32_t>(4 + count * kKeyBytes));
        written += writer.Write(count);
        for (const SCurveKey& key : m_Keys)
        {
            written += writer.Write(key.m_Time);
            written += writer.Write(key.m_Value);
        }
        return written == 12 + count * kKeyBytes;
    }
    void SetKeys(const std::vector<SCurveKey>& keys) override { m_Keys = keys; }
    const std::vector<SCurveKey>& GetKeys() const override { return m_Keys; }

private:
    std::string m_Name;
    std::string m_SecondName;
    std::vector<SCurveKey> m_Keys;
};

} // namespace

std::shared_ptr<ICurve> CCurveManager::ReadCurve(IStreamReader& reader) const
{
    uint32_t kind = 0;
    uint32_t size = 0;
    if (reader.Read(kind) != 4 || reader.Read(size) != 4 || size > Util::BytesLeft(reader))
        return nullptr;
    uint32_t count = 0;
    if (kind != kKeyedCurve || size < 4 || reader.Read(count) != 4 || (size - 4) / kKeyBytes < count ||
        size != 4 + count * kKeyBytes)
    {
        reader.Skip(kind == kKeyedCurve && size >= 4 ? size - 4 : size);
        return nullptr;
    }
    std::vector<SCurveKey> keys(count);
    for (SCurveKey& key : keys)
    {
        if (reader.Read(key.m_Time) != 4 || reader.Read(key.m_Value) != 4)
            return nullptr;
    }
    auto curve = std::make_shared<CKeyedCurve>("", "");
    curve->SetKeys(keys);
    return curve;
}

std::shared_ptr<ICurve> CCurveManager::CreateCurve(const std::string& name, const std::string& secondName,
                                                   uint32_t kind) const
{
    if (kind != kKeyedCurve)
        return nullptr;
    return std::make_shared<CKeyedCurve>(name, secondName);
}
void CCurveManager::Load()
{
    OX_LOG_INFO("ox::CCurveManager::Load", 1, "Curves loading started");
}
} // namespace ox
