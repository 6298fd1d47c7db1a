#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/ReplaceSettings.h"
#include "Trellis/TNLayout.h"

#include <cstdint>

namespace Vireo {

// What data entry needs of a window: its mode, view style, scale and the
// layout shown.
class DataEntryView {
public:
    enum UserMode : int16_t { kBrowseMode = 0, kFindMode = 1, kLayoutMode = 2, kPreviewMode = 3, kPrintingMode = 4 };
    enum ViewStyle : int16_t { kFormView = 0, kListView = 1, kTableView = 2 };
    // What the sort dialog ended with: sort, or keep the records unsorted.
    enum SortAction : int16_t { kSort = 0, kUnsort = 1 };

    virtual ~DataEntryView() = default;

    int16_t GetUserMode() const { return m_mode; }
    int16_t GetViewStyle() const { return m_viewStyle; }
    double GetDataEntryScaleFactor() const { return m_scale; }
    const RefCountedObjPtr<TNLayout>& GetLayout() const { return m_layout; }

    // A list or table shows a header part above its rows, a footer part
    // below them, and a record gutter beside them.
    virtual bool ShouldDisplayMultiRowViewHeader() const;
    virtual bool ShouldDisplayMultiRowViewFooter() const;
    bool ShouldDisplayMultiRowViewGutter() const { return m_viewStyle != kFormView; }
    // A table shows an empty row below its records for a new one.
    virtual bool TableViewShouldShowEmptyRow() const { return false; }
    // Navigation parts stay in place in every view.
    bool ShouldDisplayMultiRowViewTopNavigation() const;
    bool ShouldDisplayMultiRowViewBottomNavigation() const;
    // The header part stays in a view of its own instead of scrolling with the rows.
    void SetHeaderShownApart(bool apart) { m_headerApart = apart; }
    bool IsHeaderShownApart() const { return m_headerApart; }
    // Outside layout mode a table view lays its body out as the table's own
    // row (TableLayoutBuilder): a row of column cells, as wide as its
    // columns need, the layout's other objects of the body and the header
    // parts' objects left out.
    bool ShowsTableRows() const { return m_viewStyle == kTableView && m_mode != kLayoutMode; }
    // Browse and find mode also give the header parts' place to the column
    // headers.
    bool ShowsTableLayout() const { return ShowsTableRows() && (m_mode == kBrowseMode || m_mode == kFindMode); }
    int GetShownPartHeight(size_t part) const;
    // On printed pages the header parts keep their height (a table's
    // column titles stand at their foot); the body is as shown.
    int GetPrintedPartHeight(size_t part) const;
    int GetShownLayoutWidth() const;
    // Whether the window builds a view for the top-level object.
    bool ShowsObjectInView(const LayoutObject& object) const;
    // Type of the part that holds a layout object (by its top), or -1.
    int FindOwningViewPartType(LayoutObject::Key key) const;

    // Questions of data-entry commands, answered by the window. The base
    // answers as a user who accepts what is proposed.
    // A find's result: the window may turn an error into a cancel (1).
    virtual void ConfirmQueryResult(DBError& error) { (void)error; }
    virtual bool SpecifySortSpec(DBSortSpec& spec, SortAction& action) { (void)spec; action = kSort; return true; }
    virtual bool SpecifyOmitCount(long long& count) { (void)count; return true; }
    virtual Error SpecifyReplace(ReplaceSettings& settings, DBData& data, const DBField& field)
    {
        (void)settings; (void)data; (void)field;
        return {};
    }
    virtual bool ConfirmRelookup(DBField& field) { (void)field; return true; }
    virtual void SetBulkError(DBError& error, const unistring& text1, const unistring& text2)
    {
        (void)text1; (void)text2;
        error = DBError(2040);
    }
    virtual void AskUseSystemFormat() {}
    virtual void SetUseSystemFormats(bool toggle, bool value) { (void)toggle; (void)value; }

protected:
    int16_t m_mode = kBrowseMode;
    int16_t m_viewStyle = kFormView;
    double m_scale = 1.0;
    bool m_headerApart = false;
    RefCountedObjPtr<TNLayout> m_layout;
};

}
