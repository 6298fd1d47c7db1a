#pragma once

#include <cstdint>

// A process-wide source of temporary keys, from 1000001 on.
class KeyGeneratorSingleton {
public:
    static KeyGeneratorSingleton& Instance();
    uint64_t GetNextKey() { return ++m_counter; }

private:
    KeyGeneratorSingleton() = default;
    uint64_t m_counter = 1000000;
};
