#pragma once

#include "layoutmode/CNewReportModel.h"

#include "Plinth/unistring.h"
#include "Trellis/TNLayout.h"

#include <cstdint>
#include <vector>

class TNDocWindow;

// What the new-layout assistant chose, as the layout builder reads it.
class CNewLayoutModel {
public:
    // A field to place; occurrence 0 stands for the layout's own.
    struct FieldEntry {
        uint64_t alias = 0;
        uint64_t field = 0;
    };

    std::vector<FieldEntry>& Fields() { return m_fields; }
    const std::vector<FieldEntry>& Fields() const { return m_fields; }
    // Across value, pitch, width and margins of label layouts.
    int16_t (&LabelRecord())[9] { return m_labelRecord; }
    const int16_t (&LabelRecord() const)[9] { return m_labelRecord; }
    const Vireo::unistring& GetContents() const { return m_contents; }
    void SetContents(Vireo::unistring text) { m_contents = std::move(text); }

    // A summary field placed in the report: in the sub-summaries of its
    // break field (none for grand summaries) above the records (0), below
    // them (1) or both (2).
    struct SummaryItem {
        FieldEntry summary;
        FieldEntry breakField;
        uint8_t placement = 0;
    };
    std::vector<SummaryItem>& SubSummaryItems() { return m_subSummaries; }
    const std::vector<SummaryItem>& SubSummaryItems() const { return m_subSummaries; }
    std::vector<SummaryItem>& GrandSummaryItems() { return m_grandSummaries; }
    const std::vector<SummaryItem>& GrandSummaryItems() const { return m_grandSummaries; }
    CNewReportModel& Report() { return m_report; }
    const CNewReportModel& Report() const { return m_report; }
    // The name a layout-name header or footer shows.
    const Vireo::unistring& GetLayoutName() const { return m_layoutName; }
    void SetLayoutName(Vireo::unistring name) { m_layoutName = std::move(name); }
    // 13 and 14 ask for grand summaries.
    int32_t GetSummaryOption() const { return m_summaryOption; }
    void SetSummaryOption(int32_t option) { m_summaryOption = option; }

    // A new layout of the occurrence under the name, built as the kind
    // with the chosen fields and saved with the file's layouts; its key,
    // or 0 when it could not be made.
    Vireo::TNLayout::Key CreateLayout(TNDocWindow& window, const Vireo::unistring& name, uint64_t alias, uint8_t kind);

private:
    std::vector<FieldEntry> m_fields;
    int16_t m_labelRecord[9] = {};
    Vireo::unistring m_contents;
    std::vector<SummaryItem> m_subSummaries, m_grandSummaries;
    CNewReportModel m_report;
    Vireo::unistring m_layoutName;
    int32_t m_summaryOption = 0;
};
