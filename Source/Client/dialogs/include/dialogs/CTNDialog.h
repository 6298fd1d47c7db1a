#pragma once

#include "dialogs/CTNDlogBridge.h"
#include "framework/XDialog.h"

#include <cstdint>
#include <functional>

// The application's modal dialog. While it runs it counts as an open
// dialog, shows the arrow, and with suspend updates postpones document
// window updates.
class CTNDialog : public CTNDlogBridge<XDialog> {
    MAC_DECLARE_DYNAMIC(CTNDialog)
public:
    CTNDialog(uint32_t templateID, XModel* model = nullptr, CMacWnd* parent = nullptr, signed char suspendUpdates = 0,
        signed char secondFlag = 0, uint32_t altTemplateID = 0);
    ~CTNDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    Vireo::unistring GetHelpContextID() const override { return {}; }
    void DLOG_SetDefaultButtons(short defaultItem, short cancelItem);
    // The item's control object, added as a CTNDlogSampleCtl, draws
    // through DrawSampleCtl.
    void InitSampleCtl(int item);
    virtual void DrawSampleCtl(int item, const Vireo::XRect& r) { (void)item; (void)r; }

    uint32_t GetAltTemplateID() const { return m_altTemplateID; }

    static int32_t m_nDlogCount;

    // Before a dialog or tabbed dialog runs modally the floating windows
    // of the front document window close: the drop-down of the active
    // object and the contextual panel of the layout selection. Browse and
    // layout mode install these.
    static void SetActivePopupCloser(std::function<void()> closer);
    static void SetContextualHUDCloser(std::function<void()> closer);
    static void CloseFloatingWindowsBeforeModal();

private:
    bool m_suspendUpdates;
    bool m_secondFlag;
    uint32_t m_altTemplateID;
};
