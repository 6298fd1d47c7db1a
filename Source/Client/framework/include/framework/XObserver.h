#pragma once

class XAspect;

// The observer interface of the library.
class XObserver {
public:
    virtual void OnNotify(XAspect* aspect) = 0;

protected:
    ~XObserver() = default;
};
