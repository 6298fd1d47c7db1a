#pragma once

// Key-value wrappers that bind a controller's controls to storage owned by
// a model or the controller; none owns its storage.

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"

class NotificationObserverBridge;

class BindableUnistring : public NSObject {
    NS_DECLARE_CLASS(BindableUnistring)
public:
    explicit BindableUnistring(Vireo::unistring* p = nullptr) : m_unistringP(p) {}
    // Null when there is no storage.
    NSRef<NSString> value() const;
    void setValue(const NSString* value);

private:
    Vireo::unistring* m_unistringP;
};

class NSNumberBackedByInt : public NSObject {
    NS_DECLARE_CLASS(NSNumberBackedByInt)
public:
    explicit NSNumberBackedByInt(int* p) : m_intP(p) {}
    NSRef<NSNumber> value() const { return NSNumber::numberWithInt(*m_intP); }
    void setValue(const NSNumber& value) { *m_intP = int(value.intValue()); }

private:
    int* m_intP;
};

struct CoordSize {
    double width = 0;
    double height = 0;
};

class BindableCoordSize : public NSObject {
    NS_DECLARE_CLASS(BindableCoordSize)
public:
    explicit BindableCoordSize(CoordSize* p = nullptr) : m_coordSizeP(p) {}
    NSRef<NSNumber> width() const { return NSNumber::numberWithDouble(m_coordSizeP ? m_coordSizeP->width : 0); }
    NSRef<NSNumber> height() const { return NSNumber::numberWithDouble(m_coordSizeP ? m_coordSizeP->height : 0); }
    void setWidth(const NSNumber& value)
    {
        if (m_coordSizeP)
            m_coordSizeP->width = value.doubleValue();
    }
    void setHeight(const NSNumber& value)
    {
        if (m_coordSizeP)
            m_coordSizeP->height = value.doubleValue();
    }

private:
    CoordSize* m_coordSizeP;
};

class BindableInt : public NSObject {
    NS_DECLARE_CLASS(BindableInt)
public:
    explicit BindableInt(int* p) : m_intP(p) {}
    int value() const { return *m_intP; }
    void setValue(int value) { *m_intP = value; }

private:
    int* m_intP;
};

class BindableFloat : public NSObject {
    NS_DECLARE_CLASS(BindableFloat)
public:
    explicit BindableFloat(float* p) : m_floatP(p) {}
    float value() const { return *m_floatP; }
    void setValue(float value) { *m_floatP = value; }

private:
    float* m_floatP;
};

class BindableBool : public NSObject {
    NS_DECLARE_CLASS(BindableBool)
public:
    explicit BindableBool(bool* p) : m_boolP(p) {}
    bool value() const { return *m_boolP; }
    // Any non-zero value stores true.
    void setValue(int value) { *m_boolP = value != 0; }

private:
    bool* m_boolP;
};

// A bool subject of the support library bound to a control: setting it
// through the binding notifies the subject's observers (only on a change),
// and the subject's notices make bound controls read "value" again.
class BindableBoolSubject : public NSObject, public NSKeyValueObservable {
    NS_DECLARE_CLASS(BindableBoolSubject)
public:
    BindableBoolSubject(Vireo::Subject<bool>* subject, NotificationObserverBridge* bridge);
    bool value() const { return m_bsP->Get(); }
    void setValue(int value) { m_bsP->Set(value != 0); }
    void updated(NSObject*);

private:
    Vireo::Subject<bool>* m_bsP;
    NotificationObserverBridge* m_bridgeP;
};
