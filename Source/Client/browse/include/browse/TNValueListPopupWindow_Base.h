#pragma once

#include "browse/PopupWindow.h"
#include "browse/TNValueDataListData.h"

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/Geometry.h"
#include "Plinth/CharacterStyle.h"

#include <memory>

class ActiveObject;
class ValueListCtrlMac;
namespace Vireo {
class DBValueListIter;
}

// The platform-neutral half of a field's value-list drop-down: which rows it
// shows, its size and place against the field and the screen, the values
// preselected, and the commit or abort handed back to the active object.
class TNValueListPopupWindow_Base : public PopupWindow {
public:
    static constexpr int kMinRows = 5;
    static constexpr int kMinRowDivisor = 60;
    static constexpr size_t kSubsetCap = 100;

    struct ListRect {
        int left = 0, top = 0, width = 0, height = 0;
        bool scrollBar = false;
        friend bool operator==(const ListRect&, const ListRect&) = default;
    };

    TNValueListPopupWindow_Base(std::unique_ptr<Vireo::DBValueListIter>& iter, ActiveObject& active);
    ~TNValueListPopupWindow_Base() override;

    void Open(const Vireo::CoordRect& fieldRect, bool animate) override;
    void Close(bool) override { m_open = false; }
    bool IsBusy() const override { return m_listData.IsBusy(); }
    void SetData() override;
    bool ApplyData() override;
    FieldMovement GetFieldMovement() const override;
    std::unique_ptr<CMacKeyDownEvent> GrabLastKeyDown() override { return std::move(m_pendingKey); }
    bool IsWindowOpen() const override { return m_open; }
    void SetFieldMovement(FieldMovement movement) override { m_movement = movement; }

    // Both ask the active object to finish at its next idle pass; abort
    // clears the selection first. While a script blocks the user they beep.
    void CommitListSelection();
    void AbortListSelection();
    // Keeps a copy of the key for the field, unless one is kept already or
    // a script blocks the user.
    void KeepPendingKey(const CMacKeyDownEvent& event);

    // In screen pixels from the top left.
    virtual ListRect CalcListRect(const Vireo::XRect& screen, const Vireo::XRect& field,
        const TNValueDataListData& list) const;

    TNValueDataListData& GetListData() { return m_listData; }
    const TNValueDataListData& GetListData() const { return m_listData; }
    ValueListCtrlMac& GetListCtrl() const { return *m_listCtrl; }
    ActiveObject& GetActiveObject() const { return m_active; }
    const Vireo::CharacterStyle& GetRowStyle() const { return m_rowStyle; }
    int GetLineHeight() const { return m_lineHeight; }
    bool IsUserInputBlocked() const;

protected:
    virtual bool CreatePopupWindow(const Vireo::CoordRect& fieldRect, const TNValueDataListData& list,
        Vireo::CoordSize& listSize, bool& scrollBar) = 0;
    virtual bool CreatePopupListControl(const Vireo::CoordSize& listSize, bool scrollBar) = 0;
    virtual int CalcLineHeight() const = 0;
    virtual int CalcLineMaxDataWidth(const TNValueDataListData& list, int count) const = 0;
    virtual void AdjustWindowFrameToList(const Vireo::CoordRect& fieldRect, const TNValueDataListData& list) = 0;
    virtual double GetMinLeading() const = 0;
    virtual int GetPopupScrollbarWidth() const = 0;

private:
    ActiveObject& m_active;
    TNValueDataListData m_listData;
    std::unique_ptr<ValueListCtrlMac> m_listCtrl;
    Vireo::CharacterStyle m_rowStyle;
    int m_lineHeight = 0;
    std::unique_ptr<CMacKeyDownEvent> m_pendingKey;
    FieldMovement m_movement = kStayInField;
    bool m_open = false;
};
