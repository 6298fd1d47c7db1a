/*
 * Connects row-based list models to the controls that show them and to the observers that follow
 * their changes. A control asks for each cell and row state through the abstract interface; the
 * base model answers with plain defaults and keeps one style per row, and that style vector alone
 * defines how many rows exist. The ready-made model adds per-row bits beside it and takes texts
 * from its first control, so operations that add or remove rows have to keep these stores in step.
 * Changes travel to observers as small aspects that name only the kind of change, and the
 * broadcaster class links that path to a user-interface behaviour.
 */
#pragma once

#include "framework/XAspect.h"
#include "framework/XObserver.h"
#include "framework/XSubject.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <vector>

class CMacListCtrl;
class XUIBehavior;
class XWndView;

// The style of one row: 0x0100 bold, 0x0200 italic; the first-line indent in points.
struct CMacListCtrlStyle {
    // The bits combine: 0x0300 is bold and italic together. The defaulted comparison covers the
    // indent as well, so two rows with equal bits but different indents have unequal styles.
    uint16_t style = 0;
    int16_t indent = 0;
    friend bool operator==(const CMacListCtrlStyle&, const CMacListCtrlStyle&) = default;
};

enum XListDataNotificationType : int32_t {
    kListSortColumnSet = 0,
    kListRowsRebuilt = 1,
    kListCountChanged = 2,
    kListRowMoved = 3,
    kListCheckChanged = 4,
    kListBreakpointChanged = 5,
};

// What a list model tells its observers.
class XListDataNotification : public XAspect {
public:
    static constexpr uint32_t kSignature = XAspect::MakeSignature("XLST");
    // The signature goes to the base so that a receiver holding a plain XAspect can recognise this
    // type before casting down. The aspect carries no row, column or count; an observer has to
    // read those from the model.
    explicit XListDataNotification(XListDataNotificationType kind) : XAspect(kSignature), m_kind(kind) {}
    XListDataNotificationType GetKind() const { return m_kind; }

private:
    XListDataNotificationType m_kind;
};

// The interface through which a list control reads its model.
class CMacListData {
public:
    enum ContainerStateOp { kCollapse = 0, kExpand = 1 };
    virtual ~CMacListData() = default;
    virtual int GetItemCount() const = 0;
    virtual int GetItemImage(int row, int column) const = 0;
    virtual CMacListCtrlStyle GetItemStyle(int row) const = 0;
    virtual Vireo::unistring GetItemText(int row, int column) const = 0;
    virtual bool SetItemText(int row, int column, const Vireo::unistring& text) = 0;
    virtual int FindItem(const Vireo::unistring& text, int start, bool partial, bool wrap) = 0;
    virtual bool IsTriStateCheck(int row, int column) const = 0;
    virtual bool GetCheck(int row, int column) const = 0;
    virtual void SetCheck(int row, int column, signed char check, signed char redraw) = 0;
    virtual int CheckSelectedItems(int column, signed char check) = 0;
    virtual int GetTriCheck(int row, int column) const = 0;
    virtual void SetTriCheck(int row, int column, int state, signed char redraw) = 0;
    virtual int GetBreakpoint(int row) const = 0;
    virtual void SetBreakpoint(int row, bool redraw) = 0;
    // The answer comes in two parts: the return value says whether the row is a container, and
    // expanded has meaning only when that is true. The base model returns false without writing
    // expanded, so a caller must not read it then.
    virtual bool IsContainer(int row, bool& expanded) const = 0;
    virtual void ToggleContainer(int row) = 0;
    virtual int SetStateOfSelectedContainers(ContainerStateOp op) = 0;
    virtual bool IsItemSeparator(int row) const = 0;
    virtual bool IsItemEnabled(int row) const = 0;
    virtual bool IsItemInGray(int row, int column) const = 0;
    virtual bool IsItemMoveable(int row) const = 0;
    virtual int GetReorderDestIndent(signed char, int, int) const = 0;
    virtual bool MoveItem(int from, int to) = 0;
    virtual bool MoveItem(int from, int to, int* newIndex) = 0;
    virtual bool MoveSelectedItems(signed char, int, int*) = 0;
    virtual int GetSortSubItem() const = 0;
    virtual bool SortAscending() const = 0;
    virtual void SetSortSubItem(int column, signed char force) = 0;
    virtual void SetSortAscending(signed char ascending, signed char force) = 0;
    virtual bool Sort(int column, signed char ascending, signed char force) = 0;
    // Detaching belongs to this interface while attaching is declared only in XListDataSpec, so a
    // control that knows its model just as CMacListData can still take itself off.
    virtual void RemoveListCtrl(CMacListCtrl* control) = 0;
};

// The base of every list model: one style per row, the attached controls,
// the sort column (4: the list's own order) and direction. It tells its
// observers what changed only while a control is attached.
class XListDataSpec : public XSubject, public CMacListData {
public:
    explicit XListDataSpec(CMacListCtrl* control = nullptr);
    ~XListDataSpec() override;

    // The count is derived from the style vector and never stored separately: three styles mean
    // three rows, numbered 0 to 2.
    int GetItemCount() const override { return int(m_styles.size()); }
    int GetItemImage(int, int) const override { return -2; }
    // The index is not checked. A negative row becomes a huge size_t, and any row outside 0 to
    // GetItemCount() - 1 is undefined behaviour, so callers check the range first.
    CMacListCtrlStyle GetItemStyle(int row) const override { return m_styles[size_t(row)]; }
    bool SetItemText(int, int, const Vireo::unistring&) override { return false; }
    int FindItem(const Vireo::unistring& text, int start, bool partial, bool wrap) override;
    bool IsTriStateCheck(int, int) const override { return false; }
    bool GetCheck(int, int) const override { return false; }
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    int CheckSelectedItems(int, signed char) override { return 0; }
    int GetTriCheck(int, int) const override { return 0; }
    void SetTriCheck(int row, int column, int state, signed char redraw) override;
    int GetBreakpoint(int) const override { return 0; }
    void SetBreakpoint(int row, bool redraw) override;
    bool IsContainer(int, bool&) const override { return false; }
    void ToggleContainer(int) override {}
    int SetStateOfSelectedContainers(ContainerStateOp) override { return 0; }
    bool IsItemSeparator(int) const override { return false; }
    virtual bool IsItemTextSeparator(int) const { return false; }
    // Enabled and grey are derived through virtual calls: a model that overrides only
    // IsItemSeparator to return true for row 5 gets IsItemEnabled(5) false and IsItemInGray(5,
    // column) true without further overrides. IsItemTextSeparator takes no part in this chain.
    bool IsItemEnabled(int row) const override { return !IsItemSeparator(row); }
    bool IsItemInGray(int row, int) const override { return !IsItemEnabled(row); }
    bool IsItemMoveable(int) const override { return true; }
    int GetReorderDestIndent(signed char, int, int) const override { return -1; }
    bool MoveItem(int from, int to) override;
    // Forwards to the two-argument overload, so a model overriding that one changes both. The
    // pointer is ignored and nothing is written through it.
    bool MoveItem(int from, int to, int*) override { return MoveItem(from, to); }
    bool MoveSelectedItems(signed char, int, int*) override { return false; }
    int GetSortSubItem() const override { return m_sortColumn; }
    bool SortAscending() const override { return m_ascending; }
    void SetSortSubItem(int column, signed char force) override;
    void SetSortAscending(signed char ascending, signed char force) override;
    bool Sort(int, signed char, signed char) override { return false; }
    void RemoveListCtrl(CMacListCtrl* control) override;
    virtual void AddListCtrl(CMacListCtrl* control);
    virtual bool SetItemCount(int count);
    virtual bool DeleteItem(int row, int count);
    virtual bool DeleteItemByName(const Vireo::unistring& text);
    virtual bool DeleteAllItems();
    virtual void GetAllItemsIntoMap(std::map<Vireo::unistring, int>& map);
    virtual int GetImageIndex(int) const { return 0; }

    int InsertItem(int row, int image, CMacListCtrlStyle style, signed char select);
    bool SetItemStyle(int row, CMacListCtrlStyle style, int count);
    void RedrawItems(int first, int last);
    void RedrawAllItems();
    void NotifyDependents(XListDataNotificationType kind);
    const std::vector<CMacListCtrl*>& GetListCtrls() const { return m_controls; }

protected:
    // The style vector is private, so this is how a derived model adds a row's style when it has
    // its own insertion routine.
    void InsertStyle(int row, CMacListCtrlStyle style);

private:
    // Plain pointers: destroying the vector does not delete the controls, and an entry left after
    // its control is gone would dangle.
    std::vector<CMacListCtrl*> m_controls;
    std::vector<CMacListCtrlStyle> m_styles;
    int m_sortColumn = 4;
    bool m_ascending = true;
};

// The ready-made list model: its texts live in its first control's rows;
// one check, enable and grey bit per row.
class XListData : public XListDataSpec {
public:
    explicit XListData(CMacListCtrl* control = nullptr);

    // Hides the base InsertItem, which takes no text, instead of overriding it; neither is
    // virtual. A call through an XListDataSpec pointer or reference therefore reaches the base
    // version and bypasses this one.
    int InsertItem(int row, const Vireo::unistring& text, int image, CMacListCtrlStyle style, signed char select);
    void AddListCtrl(CMacListCtrl* control) override;
    bool SetItemCount(int count) override;
    bool DeleteItem(int row, int count) override;
    bool DeleteAllItems() override;
    Vireo::unistring GetItemText(int row, int column) const override;
    bool SetItemText(int row, int column, const Vireo::unistring& text) override;
    int GetItemImage(int row, int column) const override;
    bool GetCheck(int row, int column) const override;
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    bool IsItemSeparator(int row) const override;
    bool IsItemEnabled(int row) const override;
    bool IsItemInGray(int row, int column) const override;
    bool IsItemMoveable(int) const override { return false; }
    void EnableItem(int row, signed char enable);
    void EnableOneItem(int row, signed char enable) { EnableItem(row, enable); }

private:
    CMacListCtrl* m_primary = nullptr;
    // These three vectors are indexed by row like the base's styles, so their lengths must follow
    // the row count. Elements of vector<bool> are packed bits, so no bool& or bool* to one can be
    // taken.
    std::vector<bool> m_checked;
    std::vector<bool> m_enabled;
    std::vector<bool> m_greyed;
};

// Three carriage returns: the text of a separator row.
inline const Vireo::unistring TEXT_SEPARATOR(u"\r\r\r");

// Hands a list model's notifications to a behaviour.
class XListDataBroadcaster : public XObserver {
public:
    // Keeps the pointer without owning it, so the behaviour must outlive every notification
    // delivered here. Holding the broadcaster as a member of the behaviour, as
    // XListItemCountDisplay does, ties the two lifetimes together.
    explicit XListDataBroadcaster(XUIBehavior* behavior) : m_behavior(behavior) {}
    void OnNotify(XAspect* aspect) override;

private:
    XUIBehavior* m_behavior;
};
