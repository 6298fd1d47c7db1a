#pragma once

#include "framework/CMacCmdTarget.h"

#include <cstdint>

struct CMacCreateContext;
class CMacDataExchange;

// The creation record of message 5.
struct MAC_CREATESTRUCT {
    CMacCreateContext* context = nullptr;
};

// The library's window: window messages through its message maps (with a
// process-wide cache of the entries found), commands through routing.
class CMacWnd : public CMacCmdTarget {
    MAC_DECLARE_DYNAMIC(CMacWnd)
    MAC_DECLARE_MESSAGE_MAP()

public:
    ~CMacWnd() override = default;

    virtual bool DestroyWindow();
    virtual bool IsFrameWnd() const { return false; }
    virtual void PostAttach() {}
    virtual void PostNcDestroy() {}
    virtual void DoDataExchange(CMacDataExchange*) {}
    virtual bool OnWndMsg(unsigned int message, MAC_WPARAM wParam, MAC_LPARAM lParam, int64_t* result);
    virtual void OnShowWindow(signed char, unsigned int) {}
    virtual bool OnNotify(MAC_WPARAM wParam, MAC_LPARAM lParam, int64_t* result);

    // Sends message 5; false when a creation handler answered -1.
    bool Create(void* parent, signed char visible, CMacCreateContext* context);
    int64_t SendWndMsg(unsigned int message, void* wParam, void* lParam);

    int64_t OnCreate(MAC_CREATESTRUCT*) { return 0; }
    void OnDestroy() {}
    void OnNcDestroy();
    void OnHelp();

protected:
    CMacWnd() = default;
};
