#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A stored container value of a file on a host: where it is read from.
// An edited value not yet stored is held by the page's viewer instead.
struct WebContainerHostedValue {
    uint64_t alias = 0, record = 0, field = 0;
    int16_t repetition = 1;
    bool edited = false;
};

// A stream of a hosted value that a page names by the program's scheme
// (tn-content:///name): read from the host range by range as the engine
// asks, never copied into the cache.
struct WebContainerStream {
    std::string name;
    WebContainerHostedValue value;
    std::array<char, 4> stream {};
    // The stream's bytes of an edited value, served from memory.
    std::shared_ptr<const std::vector<uint8_t>> held;
};

// What the object and its view give the page of an interactive container.
struct WebContainerLook {
    // The view's bounds.
    Vireo::CoordRect bounds;
    uint16_t pictFormat = 0x0005;
    // Width of the text area and the font's line height, in points.
    double contentWidth = 0;
    double fontHeight = 12;
    // CSS declarations of the object's text style (WebContainerTextStyle).
    std::string textStyle;
    // The background's CSS colour, made by the program.
    std::string background = "rgba(255, 255, 255, 0)";
    // The tooltip's text; none gives no title.
    Vireo::unistring title;
    bool autoplay = false;
    // The field's placeholder text when it may show one, else none.
    std::optional<Vireo::unistring> placeholder;
    // Whether the engine shows a PDF itself.
    bool pdfReader = false;
    // Device pixels per point.
    double screenScale = 1;
    // A picture not made yet at its size is left to a later job (the page
    // shows the deferred picture meanwhile) instead of being made now.
    bool deferPictures = false;
    // A text value that is a file reference: the file found, or the one
    // named first when none is there (resolved false).
    struct Reference {
        std::string path;
        bool resolved = false;
    };
    std::optional<Reference> reference;
    // The value as stored on a host, when the file is hosted (the record's
    // own or a related one), or an edited one: a player then reads its
    // stream from there, or from the viewer's memory, never from a copy.
    std::optional<WebContainerHostedValue> hosted;
    // The host's digest of that stream's bytes (hex of SHA-256) when the
    // value was read without them.
    std::string hostedDigest;
    // The text before the name of a referenced file that is not there, and
    // before the name of a stored file that cannot be read.
    Vireo::unistring missingText = u"File not found: ", unavailableText = u"Not available: ";
};

// The page of one value: an HTML document loaded as content, the address of
// a file the engine shows itself (a PDF), or nothing.
struct WebContainerPage {
    enum class Kind { kNone, kDocument, kAddress };
    // A document reaches the viewer's instance as a container source with
    // its UTF-8 text in a stream of this type.
    static constexpr char kDocumentStream[5] = "tnpg";
    Kind kind = Kind::kNone;
    std::string text;
    Vireo::QuadChar type;
    bool placeholderShown = false;
    // A file reference that did not resolve (true) or did (false).
    std::optional<bool> unresolved;
    // A stored media file, or a stored PDF, is shown.
    bool interactiveFile = false, pdfFile = false;
    // The picture a deferred page waits for (WebContainerPictureCache).
    struct PendingPicture {
        std::string key;
        std::shared_ptr<const Vireo::DBBinaryData> binary;
        int width = 0, height = 0;
    };
    std::optional<PendingPicture> pendingPicture;
    // The hosted stream a player's page names.
    std::optional<WebContainerStream> stream;
};

// Makes the picture a deferred page waits for; a later page finds it made.
void MakeWebContainerPicture(const WebContainerPage::PendingPicture& pending);

// The page of an interactive container. Files it shows go into the user's
// cache and are named by the program's own scheme (tn-content:///name);
// every value put into the page is escaped for its place. With a previous
// page only its background is renewed (a player or PDF keeps its page).
WebContainerPage GenerateWebContainerContents(const Vireo::DBData& value, const WebContainerLook& look,
    const WebContainerPage& previous = {});
std::string GenerateEmptyWebContainerContents(const WebContainerLook& look);

// The CSS declarations of a text style: size in points, the family as a
// quoted CSS string, the colour (0xRRGGBBAA) and the faces.
std::string WebContainerTextStyle(double size, const std::string& family, uint32_t color, uint16_t face);
