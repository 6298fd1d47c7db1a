#include "FLTR_CustomSelectFileModel.h"

bool FLTR_CustomSelectFileModel::GetShouldInsertAsReference() const
{
    const int16_t storage = m_filter ? m_filter->GetStorageSetting() : 0;
    return storage == 1 || (storage == 0 && m_asReference);
}

ContainerData::InsertAsType FLTR_CustomSelectFileModel::GetInsertAsType(const std::string& path) const
{
    if (m_filter && m_filter->GetDisplaySetting() == 0)
        return ContainerData::kInsertAsFile;
    return ContainerData::GetFileInsertType(path);
}
