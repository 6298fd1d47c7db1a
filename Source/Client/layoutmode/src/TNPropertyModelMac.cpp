#include "layoutmode/TNPropertyModelMac.h"

#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

NS_DEFINE_CLASS(TNPropertyModelMac, NSObject, nullptr)

namespace {

std::optional<double> NumberOf(const PropBase& prop)
{
    switch (prop.GetType()) {
    case 1: return prop.GetValueBool() ? 1 : 0;
    case 3: return prop.GetValueChar();
    case 4: return prop.GetValueUChar();
    case 5: return prop.GetValueShort();
    case 6:
    case 25: return prop.GetValueUShort();
    case 7: return prop.GetValueInt();
    case 8:
    case 18: return prop.GetValueUInt();
    case 9: return prop.GetValueFloat();
    case 10: return prop.GetValueDouble();
    default: return std::nullopt;
    }
}

bool SetNumber(PropBase& prop, double v)
{
    switch (prop.GetType()) {
    case 1: prop.SetValueBool(v != 0); return true;
    case 3: prop.SetValueChar(int8_t(v)); return true;
    case 4: prop.SetValueUChar(uint8_t(v)); return true;
    case 5: prop.SetValueShort(int16_t(v)); return true;
    case 6:
    case 25: prop.SetValueUShort(uint16_t(v)); return true;
    case 7: prop.SetValueInt(int32_t(v)); return true;
    case 8:
    case 18: prop.SetValueUInt(uint32_t(v)); return true;
    case 9: prop.SetValueFloat(float(v)); return true;
    case 10: prop.SetValueDouble(v); return true;
    default: return false;
    }
}

NSRef<NSObject> ValueOf(const PropBase& prop)
{
    if (prop.GetType() == 11)
        return NSString::stringWithUTF8String(prop.GetValueUnistring().ToUTF8());
    std::optional<double> number = NumberOf(prop);
    return number ? NSRef<NSObject>(NSNumber::numberWithDouble(*number)) : NSRef<NSObject>();
}

}

TNPropertyModelMac::TNPropertyModelMac() { Listen(true); }

TNPropertyModelMac::~TNPropertyModelMac() { Listen(false); }

std::string TNPropertyModelMac::KeyPathOf(PropBase::Key key) { return std::string(key) + ".value"; }

PropGroupBase* TNPropertyModelMac::SelectionGroup() const
{
    if (auto* doc = dynamic_cast<TNDocWindow*>(m_window))
        return &doc->GetSelectionPropMgr().GetPropGroup();
    return &PropGroupProxy::GetSelectionPropsProxy();
}

PropGroupBase* TNPropertyModelMac::WindowGroup() const
{
    if (auto* doc = dynamic_cast<TNDocWindow*>(m_window))
        return &doc->GetDocWindowPropMgr().GetPropGroup();
    return &PropGroupProxy::GetDocWindowPropsProxy();
}

PropBase* TNPropertyModelMac::Find(const std::string& key) const
{
    if (PropBase* p = SelectionGroup()->GetPropBase(key))
        return p;
    return WindowGroup()->GetPropBase(key);
}

void TNPropertyModelMac::Listen(bool on)
{
    for (PropGroupBase* group : { SelectionGroup(), WindowGroup() })
        group->ForEach([this, on](const std::string&, PropBase& prop) {
            if (on)
                prop.Register(this, true, nullptr);
            else
                prop.UnRegister(this);
        });
}

void TNPropertyModelMac::setDocWindow(DSDocWindow* window)
{
    if (window == m_window)
        return;
    Listen(false);
    m_window = window;
    Listen(true);
}

NSRef<NSObject> TNPropertyModelMac::valueForKeyPath(const std::string& path) const
{
    const size_t dot = path.find('.');
    const std::string key = path.substr(0, dot), attribute = dot == std::string::npos ? "value" : path.substr(dot + 1);
    const PropBase* prop = Find(key);
    if (!prop)
        return {};
    if (attribute == "isEnabled")
        return NSNumber::numberWithDouble(prop->GetApplicable() ? 1 : 0);
    if (attribute == "noMixedValue")
        return NSNumber::numberWithDouble(prop->GetMixed() ? 0 : 1);
    if (attribute == "minValue")
        return NSNumber::numberWithDouble(prop->GetMinValue());
    if (attribute == "maxValue")
        return NSNumber::numberWithDouble(prop->GetMaxValue());
    if (attribute != "value" || !prop->GetApplicable())
        return {};
    if (prop->GetMixed())
        return key == PropBase::kTextSize ? NSRef<NSObject>() : NSRef<NSObject>(NSString::stringWithUTF8String("-"));
    return ValueOf(*prop);
}

bool TNPropertyModelMac::setValueForKeyPath(NSObject* value, const std::string& path)
{
    const size_t dot = path.find('.');
    const std::string key = path.substr(0, dot), attribute = dot == std::string::npos ? "value" : path.substr(dot + 1);
    PropBase* prop = Find(key);
    if (!prop)
        return false;
    if (auto* text = NSDynamicCast<NSString>(value); text && attribute == "value" && prop->GetType() == 11) {
        prop->SetValueUnistring(Vireo::unistring::FromUTF8(text->UTF8String()));
        return true;
    }
    auto* number = NSDynamicCast<NSNumber>(value);
    if (!number)
        return false;
    if (attribute == "isEnabled") {
        prop->SetApplicable(number->doubleValue() != 0);
        return true;
    }
    if (attribute == "minValue") {
        prop->SetMinValue(number->doubleValue());
        return true;
    }
    if (attribute == "maxValue") {
        prop->SetMaxValue(number->doubleValue());
        return true;
    }
    return attribute == "value" && SetNumber(*prop, number->doubleValue());
}

void TNPropertyModelMac::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<PropBase*>(subject);
    const std::string path = prop->GetName() + ".value";
    willChangeValueForKey(path);
    didChangeValueForKey(path);
}
