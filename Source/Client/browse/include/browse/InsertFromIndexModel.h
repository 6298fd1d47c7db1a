#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// What the Insert from Index window asks of its model.
class InsertFromIndexModel {
public:
    virtual ~InsertFromIndexModel() = default;

    virtual int32_t GetNumberOfIndexes() const = 0;
    virtual Vireo::unistring GetIndexItem(int32_t row) const = 0;
    // Whole values (true) or the words in them; false after a reported error.
    virtual bool SetIndexByValue(bool byValue) = 0;
    // Pastes the row's value into the field; false after a reported error.
    virtual bool PasteIndexItem(int32_t row) = 0;
    virtual void GetIndexInfo(bool& byValue, bool& isText, bool& indexable, bool& currentIndexExists,
        bool& otherIndexExists) const = 0;
};
