#pragma once

#include "docwindow/CVColumnHeaderSortView.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "Lattice/IView.h"

class CVColumnHeaderView;
class IGraphicsTextStyle;
class TNDocWindow;

// One column's header: the two-tone background, the frame and the title.
class CVColumnHeaderCellView : public IView {
public:
    explicit CVColumnHeaderCellView(std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column);

    CVColumnHeaderView* GetHeaderView() const;
    TNDocWindow* GetDocumentWindow() const;
    const TableViewHeaderDesc::ColumnHeaderDesc& GetColumn() const { return *m_column; }
    bool IsFieldColumn() const { return !m_column->fieldName.empty(); }
    const Vireo::unistring& GetTitle() const { return m_column->title; }
    Vireo::LayoutObject* GetLayoutObject() const;

    // The column frame with each edge rounded to a whole unit.
    void InitSelf();
    // A field column's sort indicator, placed by the title's width.
    virtual void InitView();
    // The indicator shows the column's sort order while indicators apply.
    void UpdateSortView(bool applies);
    CVColumnHeaderSortView* GetSortView() const { return m_sortView.get(); }
    bool IsSelected() const;
    void Select(bool on);
    void ClearSelection();

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CVColumnHeaderCellView"; }

private:
    // The layout view's plain text in black.
    std::unique_ptr<IGraphicsTextStyle> TitleStyle() const;
    void DrawTitle(IGraphics& graphics) const;

    std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> m_column;
    Vireo::RefCountedObjPtr<CVColumnHeaderSortView> m_sortView;
};
