/*
 * Keeps the tables that selectors and classes are looked up in, and dispatches actions through
 * them. Equal selector names share one stored string, and a class record enters itself in the
 * registry when constructed. performSelector searches from the object's class up through its
 * superclasses.
 */
#include "AppKit/NSObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

struct SelectorTable {
    std::mutex lock;
    std::unordered_set<std::string> names;
};

SelectorTable& Selectors()
{
    // Built on first use, so selectors made during static initialization find it ready.
    static SelectorTable table;
    return table;
}

std::map<std::string, const NSClass*, std::less<>>& ClassRegistry()
{
    static std::map<std::string, const NSClass*, std::less<>> registry;
    return registry;
}

const std::string& EmptyName()
{
    static const std::string empty;
    return empty;
}

}

SEL::SEL(const char* name) : SEL(std::string_view(name ? name : "")) {}

SEL::SEL(std::string_view name)
{
    if (name.empty())
        return;
    SelectorTable& table = Selectors();
    std::lock_guard guard(table.lock);
    // Elements of an unordered_set keep their address when it rehashes and names are not erased,
    // so the pointer stays valid as the table grows.
    m_name = &*table.names.emplace(name).first;
}

const std::string& SEL::name() const { return m_name ? *m_name : EmptyName(); }

NSClass::NSClass(const char* name, const NSClass* superclass, Factory factory, void (*addActions)(NSClass&))
    : m_name(name)
    , m_superclass(superclass)
    , m_factory(factory)
{
    if (addActions)
        addActions(*this);
    // The registry stores the record's address, so the record must outlive lookups. A later record
    // with the same name replaces the earlier one.
    ClassRegistry()[m_name] = this;
}

bool NSClass::isSubclassOf(const NSClass& other) const
{
    // The walk starts at this class, so a class counts as a subclass of itself.
    for (const NSClass* c = this; c; c = c->m_superclass) {
        if (c == &other)
            return true;
    }
    return false;
}

const NSClass::Action* NSClass::findAction(SEL selector) const
{
    if (!selector)
        return nullptr;
    // The nearest class wins, which lets a subclass override an inherited action.
    for (const NSClass* c = this; c; c = c->m_superclass) {
        auto it = c->m_actions.find(selector);
        if (it != c->m_actions.end())
            return &it->second;
    }
    return nullptr;
}

const NSClass* NSClassFromString(std::string_view name)
{
    auto& registry = ClassRegistry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

const NSClass& NSObject::Class()
{
    static const NSClass record("NSObject", nullptr, []() -> NSRef<NSObject> { return NSRef<NSObject>(new NSObject()); });
    return record;
}

// Returns false, having run nothing, when the selector is null or no class in the chain has an
// action for it.
bool NSObject::performSelector(SEL selector, NSObject* argument)
{
    const NSClass::Action* action = objcClass().findAction(selector);
    if (!action)
        return false;
    // The action may drop the last reference to this object; an object that
    // no NSRef holds (a count of zero) is owned elsewhere and left alone.
    NSRef<NSObject> keepAlive = RefCount() > 0 ? NSRef<NSObject>(this) : nullptr;
    (*action)(*this, argument);
    return true;
}
