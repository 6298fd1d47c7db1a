#pragma once

#include "framework/CMacWnd.h"

class CMacMenuBar;

// A window with a menu bar; commands it does not handle go on to the
// application object.
class CMacFrameWnd : public CMacWnd {
    MAC_DECLARE_DYNAMIC(CMacFrameWnd)
    MAC_DECLARE_MESSAGE_MAP()

public:
    CMacFrameWnd() = default;
    ~CMacFrameWnd() override = default;

    virtual bool LoadFrame(unsigned int id, CMacCreateContext* context);
    virtual void RecalcLayout() {}
    virtual void HandleActivate(signed char) {}
    virtual void ActivateFrame(int) {}

    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override;
    bool IsFrameWnd() const override { return true; }
    void PostNcDestroy() override;

    bool SetMenuBar(CMacMenuBar* bar);
    CMacMenuBar* GetMenuBar() const { return m_menuBar; }
    unsigned short GetResourceID() const { return m_resourceID; }

    void OnClose();
    int64_t OnCommandHelp(MAC_WPARAM, MAC_LPARAM);

    // Makes the frame the application's main frame.
    void MakeMainFrame();
    static void ClearMainFrame();

protected:
    // The bar is destroyed with the frame.
    CMacMenuBar* m_menuBar = nullptr;
    unsigned short m_resourceID = 0;
};
