/*
 * Forwards output to a CFMutableData; Put fails if that is null or would pass its capacity.
 */
#pragma once

#include "CFMutableData.h"

class CGDataConsumer final : public Vireo::RefCountedObj {
public:
    explicit CGDataConsumer(CFMutableData* data) : m_data(data) {}
    bool Put(const uint8_t* bytes, size_t length) { return m_data && m_data->Append(bytes, length); }

private:
    Vireo::RefCountedObjPtr<CFMutableData> m_data;
};
