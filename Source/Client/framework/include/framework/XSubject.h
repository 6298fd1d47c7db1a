#pragma once

#include <cstddef>
#include <vector>

class XAspect;
class XObserver;

// The observable object of the library: an ordered list of observers that
// it owns neither of, nor of the aspects it passes on.
class XSubject {
public:
    XSubject() = default;
    XSubject(const XSubject&) = delete;
    XSubject& operator=(const XSubject&) = delete;
    virtual ~XSubject();

    // Appends; an observer added twice is notified twice.
    virtual void AddObserver(XObserver* observer);
    // Removes every occurrence.
    virtual void RemoveObserver(XObserver* observer);
    virtual void RemoveAllObservers();
    // OnNotify of every observer in list order except `except` (null skips
    // none). An observer removed while the notification runs is not
    // notified afterwards; one added then is notified from the next time.
    virtual void NotifyAllObservers(XObserver* except, XAspect* aspect);

    size_t GetObserverCount() const { return m_observers.size(); }

private:
    std::vector<XObserver*> m_observers;
};
