/*
 * Puts one list interface over two sources of rows: a model attached with SetListData, or strings
 * the control keeps in m_rows. The table, the model and the image list are held by plain pointers,
 * so the control does not extend their lives, and a model that ends first is reported through
 * ModelGone. CMacListMouseEvent reads the clicked cell from a notification header.
 */
#pragma once

#include "framework/CMacControlBase.h"

#include "Plinth/unistring.h"

#include <memory>
#include <vector>

class CMacImageList;
class CMacListData;
class NSView;

enum CMacListAlign { kListAlignLeft = 0, kListAlignRight = 1, kListAlignCenter = 2 };

// The list control of the dialogs: a table of the nib that shows a list
// model's rows, or rows it keeps itself (its embedded rows).
class CMacListCtrl : public CMacControlBase {
    MAC_DECLARE_DYNCREATE(CMacListCtrl)
public:
    enum CMacListCtrlReorderStyle { kReorderByInsert = 0, kReorderBySwap = 1 };

    explicit CMacListCtrl(bool autoDelete = true);
    ~CMacListCtrl() override;

    bool SetupControl(XWndView* view, unsigned id) override;
    void PostNcDestroy() override;
    bool SetListData(CMacListData* model);
    CMacListData* GetListData() const { return m_model; }
    // The model is going away before the control.
    void ModelGone(CMacListData* model);
    NSView* GetTable() const { return m_table; }

    long GetItemCount() const;
    bool SetItemCount(long count);
    long InsertItem(long row, const char16_t* text, long image, long count, signed char select);
    bool DeleteItem(long row, long count);
    bool DeleteAllItems();
    bool SetItemText(long row, long column, const char16_t* text);
    Vireo::unistring GetItemText(long row, long column) const;
    bool RedrawItems(long first, long last);
    // The same answer for every row: the argument is ignored and m_images is not consulted.
    long GetItemImage(long) const { return -2; }

    void SingleColumn(const Vireo::unistring& title, CMacListAlign align, long width, long id, signed char checkBox,
        long unused = 0, bool unused2 = false);
    long InsertColumn(long column, const Vireo::unistring& title, CMacListAlign align, long width, long id,
        signed char checkBox, long unused = 0, bool unused2 = false, bool unused3 = false, bool pointerTag = false,
        bool breakpoint = false);
    bool SetColumnWidth(long column, long width);
    long GetColumnWidth(long column) const;
    void SetFillerColumn(long column);

    long GetNextSelection(long after) const;
    void SelectItem(long row, signed char select, signed char extend, long count);
    void SelectNone();
    bool IsItemSelected(long row) const;
    long GetSelectedCount() const;
    void SetSortSubItem(long column, signed char);
    void SetSortAscending(signed char ascending, signed char);
    void EnableReorder(signed char enable, long, CMacListCtrlReorderStyle style, signed char);
    bool IsReorderEnabled() const { return m_reorder; }
    CMacImageList* SetImageList(CMacImageList* list);
    CMacImageList* GetImageList() const { return m_images; }
    void EnableListItems(bool enable);
    // Does nothing and returns 0 for any row, so the result says nothing about focus.
    long SetFocusItem(long) { return 0; }
    void EnsureVisible(long, bool) {}

private:
    void Reload(bool scrollToTop = false);

    NSView* m_table = nullptr;
    CMacListData* m_model = nullptr;
    // Has no default value here, unlike its neighbours, so any added constructor must set it.
    bool m_autoDelete;
    // Owned by the control and null until allocated, so test it before use; a null pointer and an
    // empty vector are different states.
    std::unique_ptr<std::vector<std::vector<Vireo::unistring>>> m_rows;
    bool m_reorder = false;
    CMacImageList* m_images = nullptr;
};

// The row and column of a click, from a notification header.
struct CMacListMouseEvent {
    // Naming the struct in the parameter also declares it, so a pointer works here without its
    // full definition.
    explicit CMacListMouseEvent(const struct MacNMHDR* header);
    // Row and column start at -1, which no valid index can equal, so 0 still means the first one.
    int64_t row = -1;
    int32_t column = -1;
};
