#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vireo {

// What the page shows with a navigation or a response.
enum class WebPolicy { kUse, kIgnore, kDownload };

// A navigation the page or the program asks for.
struct WebNavigationAction {
    std::string url;
    // A request for a new window (a target such as "_blank", window.open).
    bool newWindow = false;
    // A URL dropped onto the view.
    bool dropped = false;
};

// The answer to a main-frame request, before it is shown.
struct WebResponseInfo {
    std::string url;
    std::string mimeType;
    // Header fields, names in lower case.
    std::map<std::string, std::string> headers;
};

// A failed load: the engine's domain and code, and its own text.
struct WebLoadError {
    enum Domain { kNetwork, kPolicy, kPlugin, kDownload, kCancelled };
    Domain domain = kNetwork;
    int code = 0;
    std::string message;
};

// What a page function gave back.
struct WebScriptValue {
    enum Kind { kUndefined, kString, kNumber, kBoolean, kObject };
    Kind kind = kUndefined;
    std::string text;
    double number = 0;
};

enum class WebEditCommand { kCut, kCopy, kPaste, kSelectAll, kDelete };

// What the edit commands may do now.
struct WebEditState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
};

// Engine settings. Plug-ins and file URL access stay off in every view.
struct WebViewSettings {
    bool javaScript = true;
    bool plugins = false;
    bool fileAccessFromFileURLs = false;
    bool universalAccessFromFileURLs = false;
    std::string applicationName;
};

using WebBytes = std::vector<uint8_t>;

// A mouse event for the page, in the view's coordinates. Types: 1 left
// down, 2 left up, 3 right down, 4 right up, 25 other down, 26 other up.
struct WebMouseEvent {
    int type = 1;
    double x = 0, y = 0;
    int clickCount = 1;
    uint32_t modifiers = 0;
    friend bool operator==(const WebMouseEvent&, const WebMouseEvent&) = default;
};

}
