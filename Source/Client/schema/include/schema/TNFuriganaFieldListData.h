#pragma once

#include "dialogs/TNFieldListData.h"

// The fields that can give a field its furigana: the other text data
// fields of its table; the rest are listed disabled.
class TNFuriganaFieldListData : public TNFieldListData {
public:
    explicit TNFuriganaFieldListData(Vireo::DBFieldCatalog* catalog) : TNFieldListData(catalog, nullptr, false, true) {}

    bool IsItemEnabled(int row) const override;
    void SetExcludedKey(const Vireo::HBAbstractKey& key) { m_excluded = key; }

private:
    Vireo::HBAbstractKey m_excluded;
};
