#pragma once

#include "Plinth/RefCountedObj.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The one reference-counting scheme of the stand-in: the intrusive count of
// Vireo::RefCountedObj, held by NSRef.
template <typename T>
using NSRef = Vireo::RefCountedObjPtr<T>;

template <typename T, typename... Args>
NSRef<T> NSMake(Args&&... args) { return Vireo::MakeRefCounted<T>(std::forward<Args>(args)...); }

using NSInteger = long;
using NSUInteger = unsigned long;
using NSTimeInterval = double;

// A selector: an interned name, compared by identity. The default selector
// is the null selector.
class SEL {
public:
    SEL() = default;
    SEL(const char* name);
    SEL(std::string_view name);

    const std::string& name() const;
    explicit operator bool() const { return m_name != nullptr; }
    friend bool operator==(SEL a, SEL b) { return a.m_name == b.m_name; }
    size_t hash() const { return std::hash<const void*>()(m_name); }

private:
    const std::string* m_name = nullptr;
};

template <>
struct std::hash<SEL> {
    size_t operator()(SEL s) const { return s.hash(); }
};

inline SEL NSSelectorFromString(std::string_view name) { return SEL(name); }

class NSObject;

// The run-time record of a class: name, superclass, the actions it answers
// by selector, and a factory for classes made by name (nib loading). Every
// record registers itself by name when its file's static initialisers run.
class NSClass {
public:
    using Action = std::function<void(NSObject& self, NSObject* argument)>;
    using Factory = NSRef<NSObject> (*)();

    NSClass(const char* name, const NSClass* superclass, Factory factory = nullptr,
        void (*addActions)(NSClass&) = nullptr);
    NSClass(const NSClass&) = delete;
    NSClass& operator=(const NSClass&) = delete;

    const std::string& name() const { return m_name; }
    const NSClass* superclass() const { return m_superclass; }
    bool isSubclassOf(const NSClass& other) const;
    // Searches this class, then its superclasses.
    const Action* findAction(SEL selector) const;
    void addAction(SEL selector, Action action) { m_actions[selector] = std::move(action); }

    // Adds a member function taking the argument: void T::f(NSObject*).
    template <typename T>
    void addMethod(SEL selector, void (T::*method)(NSObject*))
    {
        addAction(selector, [method](NSObject& self, NSObject* arg) { (static_cast<T&>(self).*method)(arg); });
    }

    // A new instance, or null when the class has no factory.
    NSRef<NSObject> createInstance() const { return m_factory ? m_factory() : nullptr; }


private:
    std::string m_name;
    const NSClass* m_superclass;
    Factory m_factory;
    std::unordered_map<SEL, Action> m_actions;
};

// The class registered under the name, or null.
const NSClass* NSClassFromString(std::string_view name);

// Every class whose file is linked is in the registry before main runs.
#define NS_REGISTER_CLASS_AT_START_(Name) \
    [[maybe_unused]] static const NSClass& nsClassRecord_##Name = Name::Class();

// Declares the class record of an NSObject subclass.
#define NS_DECLARE_CLASS(Name)                                 \
public:                                                        \
    static const NSClass& Class();                             \
    const NSClass& objcClass() const override { return Class(); }

// Defines it. NS_DEFINE_CLASS_FACTORY also lets the class be made by name;
// ACTIONS is a function void(NSClass&) that adds the class's actions, or nullptr.
#define NS_DEFINE_CLASS(Name, Super, ACTIONS)                                  \
    const NSClass& Name::Class()                                               \
    {                                                                          \
        static const NSClass record(#Name, &Super::Class(), nullptr, ACTIONS); \
        return record;                                                         \
    }                                                                          \
    NS_REGISTER_CLASS_AT_START_(Name)
#define NS_DEFINE_CLASS_FACTORY(Name, Super, ACTIONS)                          \
    const NSClass& Name::Class()                                               \
    {                                                                          \
        static const NSClass record(#Name, &Super::Class(),                    \
            []() -> NSRef<NSObject> { return NSRef<NSObject>(new Name()); }, ACTIONS); \
        return record;                                                         \
    }                                                                          \
    NS_REGISTER_CLASS_AT_START_(Name)

class NSObject : public Vireo::RefCountedObj {
public:
    NSObject() = default;
    ~NSObject() override = default;

    static const NSClass& Class();
    virtual const NSClass& objcClass() const { return Class(); }
    const std::string& className() const { return objcClass().name(); }

    bool isKindOfClass(const NSClass& cls) const { return objcClass().isSubclassOf(cls); }
    bool isMemberOfClass(const NSClass& cls) const { return &objcClass() == &cls; }
    virtual bool respondsToSelector(SEL selector) const { return objcClass().findAction(selector) != nullptr; }
    // Runs the action; false when the class does not answer the selector.
    bool performSelector(SEL selector, NSObject* argument = nullptr);
};

// A down-cast checked against the class records.
template <typename T>
T* NSDynamicCast(NSObject* object)
{
    return object && object->isKindOfClass(T::Class()) ? static_cast<T*>(object) : nullptr;
}
