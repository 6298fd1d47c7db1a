/*
 * Packs one control event for delivery as an XAspect: the container, the control's id, a kind and
 * an extra pointer, all set at construction and only read afterwards.
 */
#pragma once

#include "framework/XAspect.h"

#include <cstdint>

class XWndView;

// What a control container tells its observers about one control.
class XWndNotification : public XAspect {
public:
    static constexpr uint32_t kSignature = XAspect::MakeSignature("XWND");

    enum Kind : int16_t {
        kNotify = 0,
        kClick = 1,
        kCheckSet = 2,
        kTextChanged = 3,
        kFocus = 4,
        kListSelection = 5,
        kSelection = 6,
        kCellCheck = 7,
    };

    XWndNotification(XWndView* view, int id, void* extra, int16_t kind)
        : XAspect(kSignature), m_view(view), m_id(id), m_extra(extra), m_kind(kind)
    {
    }

    XWndView* GetView() const { return m_view; }
    int GetID() const { return m_id; }
    void* GetExtra() const { return m_extra; }
    int16_t GetKind() const { return m_kind; }

private:
    // Neither this pointer nor m_extra is freed here; what they point to must stay alive while
    // observers handle the notification.
    XWndView* m_view;
    int m_id;
    void* m_extra;
    int16_t m_kind;
};
