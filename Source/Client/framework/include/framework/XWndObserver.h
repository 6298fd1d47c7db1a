#pragma once

#include "framework/XObserver.h"

#include <cstdint>

class XWndView;

// An observer of a control container, filtered by notification kind (0:
// every kind) and by a range of control ids.
class XWndObserver : public XObserver {
public:
    static constexpr unsigned long kEnableTargets = 0x10000;
    static constexpr unsigned long kFocusEnabledEdits = 0x2;

    XWndObserver(short kind, unsigned long flags, short watchFirst, short watchLast, short targetFirst, short targetLast)
        : m_kind(kind), m_flags(flags), m_watchFirst(watchFirst), m_watchLast(watchLast), m_targetFirst(targetFirst),
          m_targetLast(targetLast)
    {
    }
    virtual ~XWndObserver() = default;

    short GetKindFilter() const { return m_kind; }
    unsigned long GetFlags() const { return m_flags; }
    bool Watches(int id) const { return m_watchFirst <= id && id <= m_watchLast; }
    short GetTargetFirst() const { return m_targetFirst; }
    short GetTargetLast() const { return m_targetLast; }

private:
    short m_kind;
    unsigned long m_flags;
    short m_watchFirst;
    short m_watchLast;
    short m_targetFirst;
    short m_targetLast;
};

// Enables or disables its target controls from a button's check state.
class XButtonObserver : public XWndObserver {
public:
    using XWndObserver::XWndObserver;
    void SetEnableState(XWndView* view, int buttonId, unsigned long flags);

protected:
    // The flags to use for the notification, or false to ignore it.
    bool FlagsFor(class XAspect* aspect, unsigned long& flags, XWndView*& view) const;
};

class XCheckObserver : public XButtonObserver {
public:
    XCheckObserver(short checkId, short targetFirst, short targetLast, unsigned long flags)
        : XButtonObserver(0, flags, checkId, checkId, targetFirst, targetLast), m_checkId(checkId)
    {
    }
    void OnNotify(XAspect* aspect) override;

private:
    short m_checkId;
};

class XRadioObserver : public XButtonObserver {
public:
    XRadioObserver(short radioId, short groupFirst, short groupLast, short targetFirst, short targetLast,
        unsigned long flags)
        : XButtonObserver(0, flags, groupFirst, groupLast, targetFirst, targetLast), m_radioId(radioId)
    {
    }
    void OnNotify(XAspect* aspect) override;

private:
    short m_radioId;
};

// A behaviour that works for one container.
class XUIBehavior {
public:
    virtual ~XUIBehavior() = default;
    virtual void OnNotify(XAspect*) {}
    XWndView* GetWndView() const { return m_view; }

protected:
    XWndView* m_view = nullptr;
};

// Hands every notification of its range to a behaviour (not owned).
class XWndBroadcaster : public XWndObserver {
public:
    XWndBroadcaster(short first, short last, XUIBehavior* behavior)
        : XWndObserver(0, 0, first, last, 0, 0), m_behavior(behavior)
    {
    }
    void OnNotify(XAspect* aspect) override;

private:
    XUIBehavior* m_behavior;
};

// Keeps at most one check box of a range on.
class XCheckRadioGroup : public XUIBehavior {
public:
    XCheckRadioGroup(short first, short last) : m_first(first), m_last(last), m_broadcaster(first, last, this) {}
    ~XCheckRadioGroup() override;
    void Initialize(XWndView* view);
    void OnNotify(XAspect* aspect) override;

private:
    short m_first;
    short m_last;
    XWndBroadcaster m_broadcaster;
};
