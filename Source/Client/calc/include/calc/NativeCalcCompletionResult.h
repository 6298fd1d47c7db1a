/*
 * Turns one list entry into a row the dialog can read, keeping the filter text it was matched
 * with. Texts are returned as copies, whereas text runs stay owned by the row.
 */
#pragma once

#include "calc/CalcListData.h"
#include "calc/ICalcCompletionResult.h"
#include "calc/ITextRun.h"

#include <memory>

class NativeCalcCompletionResult : public ICalcCompletionResult {
public:
    // The kind, field type and data type members have no default values, so this constructor must
    // set all three.
    NativeCalcCompletionResult(const CalcListData& data, const Vireo::unistring& filterText);

    Vireo::unistring GetName() const override { return m_name; }
    std::vector<ITextRun*> GetTextRuns(bool ofPrototype) override;
    bool IsGetFunction() const override;
    bool IsCustomFunction() const override;
    bool IsExternalFunction() const override;
    Vireo::unistring GetDescription() const override { return m_description; }
    Vireo::unistring GetPrototype() const override { return m_prototype; }
    // This is the entry kind, such as 3 for a function or 5 for a category folder, not a data
    // type.
    int GetType() const override { return m_kind; }
    int GetFieldType() const override { return m_fieldType; }
    int GetDataType() const override { return m_dataType; }
    Vireo::unistring GetTooltip() const override { return m_tooltip; }
    // Returns the search keys, not the name.
    Vireo::unistring GetFilteredName() const override { return m_searchKeys; }

    // The text of a data type (1 to 6) as tooltips show it, with the field
    // type (2 calculation, 3 summary) in front.
    static Vireo::unistring FieldTooltip(int fieldType, int dataType);

private:
    Vireo::unistring m_name;
    Vireo::unistring m_description;
    Vireo::unistring m_prototype;
    Vireo::unistring m_category;
    int32_t m_kind;
    int32_t m_fieldType;
    int32_t m_dataType;
    Vireo::unistring m_searchKeys;
    Vireo::unistring m_tooltip;
    Vireo::unistring m_filterText;
    std::vector<std::unique_ptr<ITextRun>> m_runs;
};
