#pragma once

#include "docwindow/CVColumnHeaderLayoutObjectView.h"
#include "docwindow/CVColumnHeaderSortView.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "Lattice/IView.h"

class CVColumnHeaderView;
class ImageCacheEntry;
class IPlatformControlViewFactory;
class LayoutObjectRenderProxyManager;
class TNDocWindow;

// One column's header: the two-tone background and frame, the title view
// and, for a field column, the sort indicator. The column without a field
// or title is the create-new-field header, drawn with a plus sign.
class CVColumnHeaderCellView : public IView {
public:
    CVColumnHeaderCellView(std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column,
        IPlatformControlViewFactory* factory);
    ~CVColumnHeaderCellView() override;

    CVColumnHeaderView* GetHeaderView() const;
    TNDocWindow* GetDocumentWindow() const;
    const TableViewHeaderDesc::ColumnHeaderDesc& GetColumn() const { return *m_column; }
    bool IsFieldColumn() const { return !m_column->fieldName.empty(); }
    const Vireo::unistring& GetTitle() const { return m_title; }
    Vireo::LayoutObject* GetLayoutObject() const;
    CVColumnHeaderLayoutObjectView* GetTitleView() const { return m_titleView.get(); }
    // The title as its text view shows it.
    Vireo::unistring GetDisplayedTitle() const;

    // The column frame with each edge rounded to a whole unit.
    void InitSelf();
    // The title view and, for a field column, the sort indicator placed by
    // the title's width.
    virtual void InitView(LayoutObjectRenderProxyManager* manager);
    // The title in the body's text style, in black.
    void SetTextContent();
    // The field was renamed: the title is taken again.
    void UpdateName();
    // The indicator shows the column's sort order while indicators apply.
    void UpdateSortView(bool applies);
    CVColumnHeaderSortView* GetSortView() const { return m_sortView.get(); }
    bool IsSelected() const;
    void Select(bool on);
    void ClearSelection();
    bool IsHighlighted() const { return m_highlighted; }
    void SetHighlighted(bool on);

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return true; }
    // The selected and unselected looks are cached apart.
    std::string GetImageCacheKey() const;
    std::unique_ptr<ImageCacheEntry> CreateImageCacheForView();
    std::string DebugStr() const override { return "CVColumnHeaderCellView"; }

protected:
    virtual Vireo::RefCountedObjPtr<CVColumnHeaderLayoutObjectView> CreateColumnHeaderTextView();

private:
    void DrawCreateNewFieldSign(IGraphics& graphics, const Vireo::CoordRect& bounds, const Vireo::CoordRect& upper,
        const Vireo::CoordRect& lower) const;

    Vireo::RefCountedObjPtr<CVColumnHeaderLayoutObjectView> m_titleView;
    Vireo::RefCountedObjPtr<CVColumnHeaderSortView> m_sortView;
    std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> m_column;
    bool m_highlighted = false;
    Vireo::unistring m_title;
    IPlatformControlViewFactory* m_factory = nullptr;
};
