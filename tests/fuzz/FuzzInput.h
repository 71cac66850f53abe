#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Takes fixed-size values off the front of a fuzzer's input; past its end
// every value reads as zero bytes.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    template <typename T>
    T take()
    {
        T value{};
        const std::size_t count = m_size < sizeof value ? m_size : sizeof value;
        if (count > 0)
            std::memcpy(&value, m_data, count);
        m_data += count;
        m_size -= count;
        return value;
    }

    const std::uint8_t* rest() const { return m_data; }
    std::size_t restSize() const { return m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};
