#pragma once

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

    // A new layout of the occurrence under the name, built as the kind
    // with the chosen fields and saved with the file's layouts; its key,
    // or 0 when it could not be made.
    Vireo::TNLayout::Key CreateLayout(TNDocWindow& window, const Vireo::unistring& name, uint64_t alias, uint8_t kind);

private:
    std::vector<FieldEntry> m_fields;
    int16_t m_labelRecord[9] = {};
    Vireo::unistring m_contents;
};
