#include "Stratum/DBBinaryData.h"

namespace Vireo {

const std::vector<uint8_t>* DBBinaryData::GetStream(StreamType t) const
{
    auto it = m_streams.find(t);
    return it == m_streams.end() ? nullptr : &it->second;
}

}
