#pragma once

#include "AppKit/NSObject.h"

#include <string>
#include <vector>

class NSMenu;
class NSWindow;

// Window and menu descriptions of our own, in place of compiled nibs:
// Resources/nibs/<name>.xml. Elements and attributes:
//
//   <nib>                                   the root
//     <menu name= title= main="true" outlet=>
//                                           a top-level menu; main="true" makes it
//                                           the application's main menu
//       <item title= tag= key= modifiers= action= target=/>
//                                           tag: the command id (decimal, or 0x hex;
//                                           stored as a signed 32-bit value); key: the
//                                           key equivalent; modifiers: comma list of
//                                           command, shift, option, control (default
//                                           command); action: a selector such as
//                                           "dispatchMenuCommand:"; target="owner"
//                                           sends it to the owner, otherwise along the
//                                           responder chain
//       <item title=><menu title=>...</menu></item>
//                                           an item with a submenu
//       <separator/>
//     </menu>
//     <window name= class= title= x= y= width= height= outlet=>
//                                           a window (class: NSWindow or a registered
//                                           subclass); frame in screen points
//       <view class= tag= title= tooltip= x= y= width= height= hidden="true" outlet=>
//                                           a view of the content view (class: a
//                                           registered NSView subclass; frame in the
//                                           parent's coordinates, origin lower left);
//                                           views nest; title is handed to "setTitle:"
//                                           when the class answers it; autoresizing:
//                                           the autoresizing mask (1 flexible left margin)
//     </window>
//   </nib>
//
// outlet="name" connects the object to the owner through its action
// "setName:". Once connected, every view whose class has the action
// "awakeFromNib" is sent it. Files are parsed without network access, document type
// declarations or entities, and within limits of size, depth and count.
struct NSNibContents {
    std::vector<NSRef<NSObject>> topLevelObjects;
    NSWindow* windowNamed(const std::string& name) const;
    NSMenu* menuNamed(const std::string& name) const;
    std::vector<std::pair<std::string, NSObject*>> named;
};

class NSNib {
public:
    // Loads Resources/nibs/<name>.xml; the resource folder is $TN_RESOURCE_DIR
    // or the one the build names. False, with a reason, on any error; nothing
    // is connected to the owner then.
    static bool loadNibNamed(const std::string& name, NSObject* owner, NSNibContents& contents, std::string* error);
    static bool loadNibFile(const std::string& path, NSObject* owner, NSNibContents& contents, std::string* error);
    static bool loadNibData(const std::string& xml, NSObject* owner, NSNibContents& contents, std::string* error);

    static std::string resourceDirectory();

    static constexpr size_t kMaxBytes = 4 << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxElements = 20000;
};
