/*
 * Wraps plain C++ values as objects whose "value" key can be bound to controls. BindableUnistring
 * converts between NSString and the string it points to, and BindableBoolSubject registers its
 * "updated:" action with the bridge to turn a subject's notifications into key-value changes.
 */
#include "cocoa/Bindables.h"

#include "cocoa/NotificationObserverBridge.h"

namespace {

void AddSubjectActions(NSClass& cls)
{
    cls.addMethod<BindableBoolSubject>("updated:", &BindableBoolSubject::updated);
}

}

NS_DEFINE_CLASS(BindableUnistring, NSObject, nullptr)
NS_DEFINE_CLASS(NSNumberBackedByInt, NSObject, nullptr)
NS_DEFINE_CLASS(BindableCoordSize, NSObject, nullptr)
NS_DEFINE_CLASS(BindableInt, NSObject, nullptr)
NS_DEFINE_CLASS(BindableFloat, NSObject, nullptr)
NS_DEFINE_CLASS(BindableBool, NSObject, nullptr)
NS_DEFINE_CLASS(BindableBoolSubject, NSObject, AddSubjectActions)

NSRef<NSString> BindableUnistring::value() const
{
    if (!m_unistringP)
        return nullptr;
    return NSString::stringWithUTF8String(m_unistringP->ToUTF8());
}

void BindableUnistring::setValue(const NSString* value)
{
    // With no string attached a set is ignored; with one, a null value empties it.
    if (!m_unistringP)
        return;
    *m_unistringP = value ? Vireo::unistring::FromUTF8(value->UTF8String()) : Vireo::unistring();
}

BindableBoolSubject::BindableBoolSubject(Vireo::Subject<bool>* subject, NotificationObserverBridge* bridge)
    : m_bsP(subject), m_bridgeP(bridge)
{
    if (m_bridgeP)
        m_bridgeP->Register(subject, this, "updated:", true, nullptr);
}

void BindableBoolSubject::updated(NSObject*)
{
    // The pair encloses no assignment; it is there to make observers of "value" read it again.
    willChangeValueForKey("value");
    didChangeValueForKey("value");
}
