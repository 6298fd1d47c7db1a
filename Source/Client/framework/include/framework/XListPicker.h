#pragma once

#include "framework/XWndObserver.h"

#include <array>
#include <memory>

class CMacListCtrl;
class XListDataSpec;
class XListPicker;
struct MacNMHDR;

// Watches one control of a list picker (every kind, that id only).
class XListPickerWndObserver : public XWndObserver {
public:
    explicit XListPickerWndObserver(short id) : XWndObserver(0, 0, id, id, 0, 0) {}
    void SetListPicker(XListPicker* picker) { m_picker = picker; }
    void OnNotify(XAspect* aspect) override;

private:
    XListPicker* m_picker = nullptr;
};

// Two lists with Move/Clear, Move All and Clear All buttons (-1 for a
// button the dialog does not have): turns the controls' notifications into
// the picker's operations.
class XListPicker {
public:
    XListPicker(int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId);
    virtual ~XListPicker();
    XListPicker(const XListPicker&) = delete;
    XListPicker& operator=(const XListPicker&) = delete;

    virtual void NotifyListClicked(int id, signed char doubleClick);
    virtual void NotifyButtonClicked(int id);
    virtual void NotifyButtonSelected(int id) { NotifyButtonClicked(id); }
    virtual void NotifyListFocus(int id, signed char lost);
    virtual void NotifyEditChanged(int) {}
    virtual void NotifySelChanged(int id);
    virtual void NotifyKeyDown(int id, MacNMHDR* header);
    virtual bool ToggleList(int id);
    virtual void EnableButtons() = 0;
    virtual void OnMove() = 0;
    virtual void OnMoveAll() = 0;
    virtual void OnClear() = 0;
    virtual void OnClearAll() = 0;

    bool Initialize(XWndView* view);
    void OnInitDialog(XListDataSpec* sourceModel);
    XWndView* GetOwnerWnd() const { return m_owner; }
    CMacListCtrl* GetSrcList() const;
    void SetMoveClearButtonText(int index, signed char enable);

    int SourceId() const { return m_source; }
    int DestinationId() const { return m_destination; }
    int MoveClearId() const { return m_moveClear; }
    int MoveAllId() const { return m_moveAll; }
    int ClearAllId() const { return m_clearAll; }
    int ActiveList() const { return m_active; }

protected:
    void SetActiveList(int id) { m_active = id; }

private:
    XWndView* m_owner = nullptr;
    int m_source;
    int m_destination;
    int m_moveClear;
    int m_moveAll;
    int m_clearAll;
    int m_active = -1;
    std::array<std::unique_ptr<XListPickerWndObserver>, 5> m_observers;
};

// The standard picker: enables the buttons and titles the Move/Clear
// button after the active list and its selection.
class XStdListPicker : public XListPicker {
public:
    using XListPicker::XListPicker;

    bool Initialize(XWndView* view);
    void OnInitDialog(XListDataSpec* source, XListDataSpec* destination);
    CMacListCtrl* GetDstList() const;
    bool ToggleList(int id) override;
    void EnableButtons() override;
    void OnMove() override;
    void OnMoveAll() override;
    void OnClear() override;
    void OnClearAll() override;
};
