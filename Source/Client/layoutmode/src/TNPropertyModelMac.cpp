#include "layoutmode/TNPropertyModelMac.h"

#include "layoutmode/Prop.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <iterator>

NS_DEFINE_CLASS(TNPropertyModelMac, NSObject, nullptr)

namespace {

constexpr const char* kNames[] = { "LineStyle", "LineColor", "LineThickness", "FillColor", "PenColor", "PgfAlignment",
    "TextColor", "TextFont", "TextSize", "TextStyleBold", "TextStyleHighlight", "TextStyleItalic", "TextStylePlain",
    "TextStyleUnderline" };
static_assert(std::size(kNames) == PropBase::kKeyCount);

}

TNPropertyModelMac::~TNPropertyModelMac() { setDocWindow(nullptr); }

std::string TNPropertyModelMac::KeyPathOf(PropBase::Key key) { return std::string(kNames[key - 1]) + ".value"; }

std::optional<PropBase::Key> TNPropertyModelMac::KeyOf(const std::string& path)
{
    for (int32_t key = 1; key <= PropBase::kKeyCount; ++key)
        if (path == KeyPathOf(PropBase::Key(key)))
            return PropBase::Key(key);
    return std::nullopt;
}

Prop* TNPropertyModelMac::PropOf(PropBase::Key key) const
{
    auto* doc = dynamic_cast<TNDocWindow*>(m_window);
    return doc ? doc->GetSelectionPropMgr().GetPropGroup().GetProp(key) : nullptr;
}

void TNPropertyModelMac::Listen(bool on)
{
    for (int32_t key = 1; key <= PropBase::kKeyCount; ++key) {
        Prop* prop = PropOf(PropBase::Key(key));
        if (!prop)
            return;
        if (on)
            prop->Register(this, true, nullptr);
        else
            prop->UnRegister(this);
    }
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
    std::optional<PropBase::Key> key = KeyOf(path);
    Prop* prop = key ? PropOf(*key) : nullptr;
    if (!prop || !prop->GetApplicable())
        return {};
    if (prop->GetMixed())
        return *key == PropBase::kTextSize ? NSRef<NSObject>() : NSRef<NSObject>(NSString::stringWithUTF8String("-"));
    return NSNumber::numberWithDouble(prop->GetValueDouble());
}

bool TNPropertyModelMac::setValueForKeyPath(NSObject* value, const std::string& path)
{
    std::optional<PropBase::Key> key = KeyOf(path);
    Prop* prop = key ? PropOf(*key) : nullptr;
    auto* number = NSDynamicCast<NSNumber>(value);
    if (!prop || !number)
        return false;
    prop->SetValueDouble(number->doubleValue());
    return true;
}

void TNPropertyModelMac::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<Prop*>(subject);
    const std::string path = KeyPathOf(prop->GetKey());
    willChangeValueForKey(path);
    didChangeValueForKey(path);
}
