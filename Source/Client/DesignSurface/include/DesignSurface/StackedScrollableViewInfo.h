#pragma once

#include "DesignSurface/IStackedScrollableViewInstanceInfo.h"
#include "DesignSurface/IStackedScrollableViewTypeKey.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <memory>

// What a provider says of one view of a stacked document: which place, of
// which type, its size, and how far its real top lies from where the stack
// put it.
class StackedScrollableViewInfo {
public:
    using InstancePtr = std::shared_ptr<const IStackedScrollableViewInstanceInfo>;
    using TypeKeyPtr = std::shared_ptr<const IStackedScrollableViewTypeKey>;

    const InstancePtr& GetInstanceInfo() const { return m_instance; }
    void SetInstanceInfo(const IStackedScrollableViewInstanceInfo* info) { m_instance = info ? info->Clone() : nullptr; }
    const TypeKeyPtr& GetTypeKey() const { return m_typeKey; }
    void SetTypeKey(const IStackedScrollableViewTypeKey* key) { m_typeKey = key ? key->Clone() : nullptr; }
    const Vireo::CoordSize& GetSize() const { return m_size; }
    void SetSize(const Vireo::CoordSize& size) { m_size = size; }
    double GetYPosOffset() const { return m_yOffset; }
    void SetYPosOffset(double offset) { m_yOffset = offset; }

private:
    InstancePtr m_instance;
    TypeKeyPtr m_typeKey;
    Vireo::CoordSize m_size {};
    double m_yOffset = 0;
};
