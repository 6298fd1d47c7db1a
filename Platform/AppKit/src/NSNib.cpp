/*
 * Builds menus, windows and views from an XML file, making objects by class name. loadNibNamed
 * turns a name into a path, loadNibFile reads the file up to a size limit, and loadNibData parses
 * the text and runs a Loader over it. The Loader first builds everything and notes the outlets,
 * then connects them to the owner in a second step. Errors on the way are thrown as NibError and
 * become a false return with a message; the caller's contents are replaced only on success.
 */
#include "AppKit/NSNib.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#ifndef TN_RESOURCE_DIR
// Used when the build defines no directory; the environment variable of the same name overrides it
// at run time.
#define TN_RESOURCE_DIR "Resources"
#endif

namespace {

// Thrown by the helpers and the Loader and caught in loadNibData, so that deep recursion needs no
// error returns.
struct NibError {
    std::string text;
};

// Together with CtxtFree this lets unique_ptr release the libxml2 objects on each way out of
// loadNibData, including a thrown error.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

std::string Where(const xmlNode* node)
{
    return "<" + std::string(reinterpret_cast<const char*>(node->name)) + "> at line " + std::to_string(node->line);
}

bool Is(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Tells a missing attribute from an empty one, which Attr returns alike as an empty string.
bool HasAttr(const xmlNode* node, const char* name)
{
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string Attr(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    // xmlGetProp returns a copy that belongs to the caller.
    xmlFree(value);
    return text;
}

long IntAttr(const xmlNode* node, const char* name, long fallback)
{
    // Only a missing attribute takes the fallback; one that is present but empty is an error.
    if (!HasAttr(node, name))
        return fallback;
    std::string text = Attr(node, name);
    errno = 0;
    char* end = nullptr;
    // Decimal, or hexadecimal after "0x"; a leading zero is not octal.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    long long value = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    // strtoll stops at the first character it cannot use, so "12a" is caught by end not being at
    // the terminator. ERANGE catches numbers too big even for long long, which is why errno is
    // cleared first.
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw NibError { Where(node) + ": \"" + name + "\" is not a whole number" };
    // Tags hold command ids as signed 32-bit values (0x80280000 is negative).
    if (value > 0xFFFFFFFFLL || value < -0x80000000LL)
        throw NibError { Where(node) + ": \"" + name + "\" is out of range" };
    // 0x80280000 is 2150105088 and wraps to -2144862208 as a signed 32-bit value. The accepted
    // range covers both spellings, so 0xFFFFFFFF and -1 give the same tag.
    return long(int32_t(uint32_t(value)));
}

double NumberAttr(const xmlNode* node, const char* name, double fallback)
{
    if (!HasAttr(node, name))
        return fallback;
    std::string text = Attr(node, name);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", hence the finite check. Values up to a million either way
    // pass.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
        throw NibError { Where(node) + ": \"" + name + "\" is not a coordinate" };
    return value;
}

CGRect FrameAttrs(const xmlNode* node, CGRect fallback)
{
    // Each attribute falls back by itself, so giving only a width leaves the other three as they
    // were.
    return CGRectMake(NumberAttr(node, "x", fallback.origin.x), NumberAttr(node, "y", fallback.origin.y),
        NumberAttr(node, "width", fallback.size.width), NumberAttr(node, "height", fallback.size.height));
}

NSUInteger ModifierAttr(const xmlNode* node)
{
    // No attribute means Command, while an empty one means no modifiers at all.
    if (!HasAttr(node, "modifiers"))
        return NSEventModifierFlagCommand;
    NSUInteger mask = 0;
    std::stringstream list(Attr(node, "modifiers"));
    std::string word;
    while (std::getline(list, word, ',')) {
        if (word == "command")
            mask |= NSEventModifierFlagCommand;
        else if (word == "shift")
            mask |= NSEventModifierFlagShift;
        else if (word == "option")
            mask |= NSEventModifierFlagOption;
        else if (word == "control")
            mask |= NSEventModifierFlagControl;
        else if (!word.empty())
            throw NibError { Where(node) + ": unknown modifier \"" + word + "\"" };
    }
    return mask;
}

// The subclass check is what makes the static_cast on the created instance valid in buildItem,
// buildWindow and buildView.
const NSClass& ClassAttr(const xmlNode* node, const NSClass& base)
{
    std::string name = HasAttr(node, "class") ? Attr(node, "class") : base.name();
    const NSClass* cls = NSClassFromString(name);
    if (!cls)
        throw NibError { Where(node) + ": unknown class \"" + name + "\"" };
    if (!cls->isSubclassOf(base))
        throw NibError { Where(node) + ": \"" + name + "\" is not a kind of " + base.name() };
    return *cls;
}

// Holds the state of one load, so a new Loader is needed for each document. load must finish
// before connect is called; outlets, views and the main menu are held by reference in between.
class Loader {
public:
    explicit Loader(NSObject* owner) : m_owner(owner) {}

    void load(const xmlNode* root, NSNibContents& contents)
    {
        if (!Is(root, "nib"))
            throw NibError { "the root element is not <nib>" };
        // Done for the whole tree before any object is made, which also bounds the recursion of
        // the build methods.
        checkLimits(root, 1);
        for (const xmlNode* n = root->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (Is(n, "menu")) {
                NSRef<NSMenu> menu = buildMenu(n);
                // If several menus are marked as main, the last one is used.
                if (Attr(n, "main") == "true")
                    m_mainMenu = menu;
                addTopLevel(n, menu, contents);
            } else if (Is(n, "window")) {
                addTopLevel(n, buildWindow(n), contents);
            } else {
                throw NibError { Where(n) + ": unknown element" };
            }
        }
    }

    // Runs only when the whole file was read without error.
    void connect()
    {
        // A first pass only checks that the owner answers each setter, so an unknown outlet is
        // reported before any outlet has been set.
        for (auto& [outlet, object] : m_outlets) {
            std::string setter = "set" + outlet + ":";
            // The outlet "fileMenu" gives "setFileMenu:". Index 3 is its first letter, which
            // exists because noteOutlet refuses empty names.
            setter[3] = char(std::toupper(static_cast<unsigned char>(setter[3])));
            if (!m_owner || !m_owner->respondsToSelector(SEL(setter)))
                throw NibError { "the owner has no outlet \"" + outlet + "\"" };
        }
        for (auto& [outlet, object] : m_outlets) {
            std::string setter = "set" + outlet + ":";
            setter[3] = char(std::toupper(static_cast<unsigned char>(setter[3])));
            m_owner->performSelector(SEL(setter), object.get());
        }
        // Installed after the outlets and before awakeFromNib, so views waking up find both in
        // place.
        if (m_mainMenu)
            NSApplication::sharedApplication().setMainMenu(m_mainMenu);
        // Every view that answers it hears that the file is loaded, once connected.
        for (const NSRef<NSView>& view : m_views)
            if (view->respondsToSelector("awakeFromNib"))
                view->performSelector("awakeFromNib");
    }

private:
    void checkLimits(const xmlNode* node, int depth)
    {
        // The root is depth 1, and the test comes before going further down, so the check itself
        // cannot recurse without bound.
        if (depth > NSNib::kMaxDepth)
            throw NibError { Where(node) + ": elements nest too deeply" };
        for (const xmlNode* n = node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            // Counts elements below the root; text and comments do not count.
            if (++m_elements > NSNib::kMaxElements)
                throw NibError { "the file has too many elements" };
            checkLimits(n, depth + 1);
        }
    }

    void addTopLevel(const xmlNode* node, NSRef<NSObject> object, NSNibContents& contents)
    {
        // The name has to be recorded first, as the move below leaves object empty.
        if (HasAttr(node, "name"))
            contents.named.emplace_back(Attr(node, "name"), object.get());
        contents.topLevelObjects.push_back(std::move(object));
    }

    void noteOutlet(const xmlNode* node, NSObject* object)
    {
        if (!HasAttr(node, "outlet"))
            return;
        // Only noted here, since the owner's setters must not run while later elements may still
        // fail.
        std::string outlet = Attr(node, "outlet");
        if (outlet.empty())
            throw NibError { Where(node) + ": empty outlet name" };
        m_outlets.emplace_back(outlet, NSRef<NSObject>(object));
    }

    NSRef<NSMenu> buildMenu(const xmlNode* node)
    {
        // Calls buildItem, which calls back here for a submenu, so menus nest as deep as
        // checkLimits allows.
        auto menu = NSMake<NSMenu>(Attr(node, "title"));
        noteOutlet(node, menu.get());
        for (const xmlNode* n = node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (Is(n, "separator")) {
                menu->addItem(NSMenuItem::separatorItem());
                continue;
            }
            if (!Is(n, "item"))
                throw NibError { Where(n) + ": unknown element in a menu" };
            menu->addItem(buildItem(n));
        }
        return menu;
    }

    NSRef<NSMenuItem> buildItem(const xmlNode* node)
    {
        auto item = NSMake<NSMenuItem>(Attr(node, "title"), SEL(Attr(node, "action")), Attr(node, "key"));
        item->setTag(IntAttr(node, "tag", 0));
        item->setKeyEquivalentModifierMask(ModifierAttr(node));
        // Only "owner" sets a target. "first" and a missing attribute both leave the item without
        // one, and other words are errors.
        std::string target = Attr(node, "target");
        if (target == "owner")
            item->setTarget(m_owner);
        else if (!target.empty() && target != "first")
            throw NibError { Where(node) + ": unknown target \"" + target + "\"" };
        noteOutlet(node, item.get());
        for (const xmlNode* n = node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            // An item drawn by a view of its own, made by class name.
            if (Is(n, "view") && !item->view() && !item->hasSubmenu()) {
                // A program without the view's class shows the item by its
                // title alone (a test program that links no palettes).
                if (HasAttr(n, "class") && !NSClassFromString(Attr(n, "class")))
                    continue;
                const NSClass& cls = ClassAttr(n, NSView::Class());
                // The temporary reference from createInstance lasts until the end of this
                // statement, by which time view holds its own.
                NSRef<NSView> view(static_cast<NSView*>(cls.createInstance().get()));
                if (!view)
                    throw NibError { Where(n) + ": class \"" + cls.name() + "\" cannot be made by name" };
                item->setView(view);
                continue;
            }
            // A second view or submenu ends up here as well, as does a mix of the two.
            if (!Is(n, "menu") || item->hasSubmenu() || item->view())
                throw NibError { Where(n) + ": an item holds one <menu> or one <view> and nothing else" };
            item->setSubmenu(buildMenu(n));
        }
        return item;
    }

    NSRef<NSWindow> buildWindow(const xmlNode* node)
    {
        const NSClass& cls = ClassAttr(node, NSWindow::Class());
        NSRef<NSWindow> window(static_cast<NSWindow*>(cls.createInstance().get()));
        if (!window)
            throw NibError { Where(node) + ": class \"" + cls.name() + "\" cannot be made by name" };
        // The window's own frame after creation supplies the coordinates that the file leaves out.
        window->setFrame(FrameAttrs(node, window->frame()));
        window->setTitle(Attr(node, "title"));
        noteOutlet(node, window.get());
        for (const xmlNode* n = node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (!Is(n, "view"))
                throw NibError { Where(n) + ": unknown element in a window" };
            // Views go into the content view, so their frames are relative to it and not to the
            // window.
            window->contentView()->addSubview(buildView(n));
        }
        return window;
    }

    NSRef<NSView> buildView(const xmlNode* node)
    {
        const NSClass& cls = ClassAttr(node, NSView::Class());
        NSRef<NSView> view(static_cast<NSView*>(cls.createInstance().get()));
        if (!view)
            throw NibError { Where(node) + ": class \"" + cls.name() + "\" cannot be made by name" };
        // Coordinates that are left out become 0, so a view without a width or height is empty.
        view->setFrame(FrameAttrs(node, CGRect {}));
        // A view without a tag gets -1, unlike a menu item, which gets 0.
        view->setTag(IntAttr(node, "tag", -1));
        // Keeps the low six bits, two margins and a size for each axis: 82 becomes 18.
        view->setAutoresizingMask(NSUInteger(IntAttr(node, "autoresizing", 0)) & 63);
        view->setHidden(Attr(node, "hidden") == "true");
        view->setToolTip(Attr(node, "tooltip"));
        // The title goes through the selector because not each view class has one; where setTitle:
        // is missing the attribute is ignored.
        if (HasAttr(node, "title") && view->respondsToSelector("setTitle:"))
            view->performSelector("setTitle:", NSString::stringWithUTF8String(Attr(node, "title")).get());
        noteOutlet(node, view.get());
        // Listed before its children are built, so awakeFromNib reaches a view before its
        // subviews.
        m_views.push_back(view);
        for (const xmlNode* n = node->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (!Is(n, "view"))
                throw NibError { Where(n) + ": unknown element in a view" };
            view->addSubview(buildView(n));
        }
        return view;
    }

    NSObject* m_owner;
    int m_elements = 0;
    NSRef<NSMenu> m_mainMenu;
    std::vector<std::pair<std::string, NSRef<NSObject>>> m_outlets;
    std::vector<NSRef<NSView>> m_views;
};

// The name becomes one component of a path, so separators, "." and ".." are refused along with
// control characters. Dots inside a name are fine.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    // Read as unsigned, so that the bytes of UTF-8 letters, 0x80 and up, are not taken for control
    // characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

}

NSWindow* NSNibContents::windowNamed(const std::string& name) const
{
    for (const auto& [n, object] : named) {
        // The first entry with the name decides: if it is a menu the result is null, even when a
        // window of that name follows.
        if (n == name)
            return NSDynamicCast<NSWindow>(object);
    }
    return nullptr;
}

NSMenu* NSNibContents::menuNamed(const std::string& name) const
{
    for (const auto& [n, object] : named) {
        // The first match decides here too, so a window of that name hides a later menu.
        if (n == name)
            return NSDynamicCast<NSMenu>(object);
    }
    return nullptr;
}

std::string NSNib::resourceDirectory()
{
    const char* env = std::getenv("TN_RESOURCE_DIR");
    // A variable that is set but empty counts as not set.
    return env && *env ? env : TN_RESOURCE_DIR;
}

bool NSNib::loadNibNamed(const std::string& name, NSObject* owner, NSNibContents& contents, std::string* error)
{
    if (!IsPlainName(name)) {
        if (error)
            *error = "\"" + name + "\" is not a nib name";
        return false;
    }
    return loadNibFile(resourceDirectory() + "/nibs/" + name + ".xml", owner, contents, error);
}

bool NSNib::loadNibFile(const std::string& path, NSObject* owner, NSNibContents& contents, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    std::string data;
    char buffer[65536];
    // The last read usually fails for want of a full buffer but still delivers bytes. A file of
    // 70000 bytes gives 65536, then a failed read with 4464, and then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, size_t(in.gcount()));
        // Checked after each block, so a huge file is given up early and not first read into
        // memory whole.
        if (data.size() > kMaxBytes) {
            if (error)
                *error = path + " is larger than a nib may be";
            return false;
        }
    }
    if (!loadNibData(data, owner, contents, error)) {
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool NSNib::loadNibData(const std::string& xml, NSObject* owner, NSNibContents& contents, std::string* error)
{
    // Returns false each time, so a check can set the message and leave in one statement; a caller
    // that passes no error pointer gets only the result.
    auto fail = [error](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    // Checked again for callers that pass text directly and do not come through loadNibFile.
    if (xml.size() > kMaxBytes)
        return fail("larger than a nib may be");
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        return fail("out of memory");
    // No network, no DTD loading, no entity substitution.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(ctxt.get(), xml.data(), int(xml.size()), "nib.xml", nullptr, options));
    if (!doc) {
        // The error belongs to the parser context, so its message is copied while the context is
        // alive. libxml2 ends messages with a newline, which is trimmed to let the text fit in one
        // line.
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        std::string message = e && e->message ? e->message : "not well-formed XML";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        return fail("line " + std::to_string(e ? e->line : 0) + ": " + message);
    }
    // A DOCTYPE leaves a subset on the document. Refusing it also keeps out entities that the file
    // would declare for itself.
    if (doc->intSubset || doc->extSubset)
        return fail("document type declarations are not allowed");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return fail("the document is empty");
    // Filled separately, so a failure halfway leaves the caller's contents as they were and drops
    // the objects built so far.
    NSNibContents loaded;
    try {
        Loader loader(owner);
        loader.load(root, loaded);
        loader.connect();
    } catch (const NibError& e) {
        return fail(e.text);
    }
    contents = std::move(loaded);
    return true;
}
