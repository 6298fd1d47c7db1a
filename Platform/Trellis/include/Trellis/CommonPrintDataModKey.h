#pragma once

#include <cstdint>

namespace Vireo {

class HBCharIStream;
class HBCharOStream;
class QuadChar;

// Names one state of the common print data: every change makes a new key,
// so a platform half that kept the key it was brought into step with sees
// whether the common half changed since. The null key is invalid.
class CommonPrintDataModKey {
public:
    CommonPrintDataModKey() = default;
    static CommonPrintDataModKey New();
    static CommonPrintDataModKey FromValue(uint64_t value);

    bool IsValid() const { return m_value != 0; }
    uint64_t Value() const { return m_value; }
    void Invalidate() { m_value = 0; }

    // From the tagged record found from the stream's position; invalid
    // when there is none or it is damaged.
    void Set(HBCharIStream& stream, const QuadChar& tag);
    void Write(HBCharOStream& stream, const QuadChar& tag) const;

    friend bool operator==(const CommonPrintDataModKey&, const CommonPrintDataModKey&) = default;

private:
    uint64_t m_value = 0;
};

}
