// Feeds arbitrary bytes to the Synergy client as if a server sent them, in
// pieces of varying size, and checks that every reply is a well-formed
// message that fits the reply buffer.

#include "Input/SynergyProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class CFuzzPeer final : public ox::ISynergyCallbacks
{
public:
    CFuzzPeer(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Done() const { return m_offset >= m_size; }

    bool Connect() override { return true; }
    bool Send(const uint8_t* bytes, size_t count) override
    {
        Expect(count >= 4 && count <= ox::CSynergyProtocol::kBufferSize);
        const uint32_t length =
            uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
        Expect(length + 4 == count);
        return true;
    }
    int32_t Receive(uint8_t* buffer, size_t capacity) override
    {
        if (Done())
            return m_failAtEnd ? -1 : 0;
        // Piece sizes follow the data, so reads split messages at many places.
        const size_t piece = std::min({capacity, m_size - m_offset, size_t{1} + m_data[m_offset] % 97 * 53});
        std::memcpy(buffer, m_data + m_offset, piece);
        m_offset += piece;
        return static_cast<int32_t>(piece);
    }
    void Sleep(uint32_t milliseconds) override { m_now += milliseconds; }
    uint32_t Time() override { return m_now; }
    void Trace(const char*) override {}
    void ScreenActive(bool) override {}
    void Mouse(uint16_t, uint16_t, int16_t, int16_t, bool, bool, bool) override {}
    void Keyboard(uint16_t, uint16_t, bool, bool) override {}
    void Joystick(uint8_t, uint16_t, int8_t, int8_t, int8_t, int8_t) override {}
    void Clipboard(uint8_t, uint32_t, const uint8_t* data, uint32_t size) override
    {
        // Touch every byte so that a read past the message is seen.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < size; ++i)
            sum = static_cast<uint8_t>(sum + data[i]);
        (void)sum;
    }

    bool m_failAtEnd = false;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    uint32_t m_now = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    {
        CFuzzPeer peer(data, size);
        ox::CSynergyProtocol protocol(peer, "fuzz", 1280, 720);
        for (int i = 0; i < 2000 && !peer.Done(); ++i)
            protocol.Update();
        peer.m_failAtEnd = true;
        protocol.Update();
    }
    {
        // The same bytes as one message body, exactly as long as they are.
        CFuzzPeer peer(nullptr, 0);
        ox::CSynergyProtocol protocol(peer, "fuzz", 1280, 720);
        protocol.HandleMessage(data, size);
    }
    return 0;
}
