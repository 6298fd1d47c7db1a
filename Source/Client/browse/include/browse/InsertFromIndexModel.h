#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

// What the Insert from Index window asks of its model.
class InsertFromIndexModel {
public:
    virtual ~InsertFromIndexModel() = default;

    virtual int32_t GetNumberOfIndexes() const = 0;
    virtual Vireo::unistring GetIndexItem(int32_t row) const = 0;
    // Appends the texts of the rows from first up to end (exclusive; -1:
    // through the last row).
    virtual void GetListOfIndexes(std::vector<Vireo::unistring>& list, int32_t first, int32_t end) const = 0;
    virtual int32_t GetNumberOfLanguages() const = 0;
    // The item id of the current language, -1 when none.
    virtual int32_t GetSelectedLanguage() const = 0;
    // The name of the language at that menu position ("-": a separator).
    virtual Vireo::unistring GetLanguageItem(int32_t index) const = 0;
    // Every language name, and the item id of the current one.
    virtual void GetListOfLanguages(std::vector<Vireo::unistring>& names, int32_t& current) const = 0;
    // Whole values (true) or the words in them; false after a reported error.
    virtual bool SetIndexByValue(bool byValue) = 0;
    // Re-sorts by the language at that 0-based menu position; false after a reported error.
    virtual bool SetResortLanguage(int32_t index) = 0;
    // Pastes the row's value into the field; false after a reported error.
    virtual bool PasteIndexItem(int32_t row) = 0;
    // Whether the field has active text, and whether it refuses changes.
    virtual void GetActiveFieldInfo(bool& hasActiveText, int32_t& mode) const = 0;
    virtual void GetIndexInfo(bool& byValue, bool& isText, bool& indexable, bool& currentIndexExists,
        bool& otherIndexExists) const = 0;
};
