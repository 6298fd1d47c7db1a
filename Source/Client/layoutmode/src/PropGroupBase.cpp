#include "layoutmode/PropGroupBase.h"

PropGroupBase::PropGroupBase()
{
    for (int32_t key = 1; key <= PropBase::kKeyCount; ++key)
        m_props[size_t(key - 1)] = std::make_unique<Prop>(PropBase::Key(key));
}

Prop* PropGroupBase::GetProp(PropBase::Key key) const
{
    if (key < 1 || key > PropBase::kKeyCount)
        return nullptr;
    return m_props[size_t(key - 1)].get();
}
