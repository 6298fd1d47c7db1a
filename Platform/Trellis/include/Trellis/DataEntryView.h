#pragma once

#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"

#include <cstdint>

namespace Vireo {

// What data entry needs of a window: its mode, view style, scale and the
// layout shown.
class DataEntryView {
public:
    enum UserMode : int16_t { kBrowseMode = 0, kFindMode = 1, kLayoutMode = 2, kPreviewMode = 3, kPrintingMode = 4 };
    enum ViewStyle : int16_t { kFormView = 0, kListView = 1, kTableView = 2 };

    virtual ~DataEntryView() = default;

    int16_t GetUserMode() const { return m_mode; }
    int16_t GetViewStyle() const { return m_viewStyle; }
    double GetDataEntryScaleFactor() const { return m_scale; }
    const RefCountedObjPtr<TNLayout>& GetLayout() const { return m_layout; }

    // A list or table shows a header part above its rows.
    bool ShouldDisplayMultiRowViewHeader() const;
    // Type of the part that holds a layout object (by its top), or -1.
    int FindOwningViewPartType(LayoutObject::Key key) const;

protected:
    int16_t m_mode = kBrowseMode;
    int16_t m_viewStyle = kFormView;
    double m_scale = 1.0;
    RefCountedObjPtr<TNLayout> m_layout;
};

}
