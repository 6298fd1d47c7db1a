#include "DesignSurface/WebContainerContents.h"

#include "DesignSurface/ContainerHelper.h"
#include "DesignSurface/ContainerRenderer.h"
#include "DesignSurface/DSResources.h"
#include "DesignSurface/NovaContainerRenderer.h"
#include "DesignSurface/WebContainerPictureCache.h"
#include "DesignSurface/WebPageText.h"
#include "Plinth/CharacterStyle.h"
#include "Lattice/GIFFrames.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DiskCache.h"
#include "Trellis/IPictFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using Vireo::DBBinaryData;
using Vireo::IPictFormat;
using Vireo::QuadChar;

// The type of a text page; no stream has it.
constexpr QuadChar kTypeText { 'T', 'E', 'X', 'T' };
// The type of a page that waits for its picture.
constexpr QuadChar kTypeDeferred { 'D', 'E', 'F', 'R' };
// Results of the helpers below, where zero is success. kStoreFailed marks the shown name as
// unavailable, kNoIcon leaves the name plain, and kDeferred is no failure: it says that
// page.pendingPicture has been filled.
constexpr uint32_t kStoreFailed = 10;
constexpr uint32_t kDeferred = 7100;
constexpr uint32_t kNoIcon = 5;
constexpr char kScheme[] = "tn-content:///";

// Rounds to the nearest whole number with halves away from zero, so 23.5 gives "24".
std::string Int(double v) { return std::to_string(std::lround(v)); }
std::string Short(double v) { return std::to_string(int16_t(std::lround(v))); }

bool IsMedia(QuadChar type) { return QuadChar::IsVideoType(type) || QuadChar::IsAudioType(type); }
// The types whose page keeps its text untouched when an earlier page is reused, background
// included.
bool IsInteractive(QuadChar type) { return IsMedia(type) || type == QuadChar::kType_PDF; }

// An extension for a cached file's name: letters and digits only, lower case.
std::string SafeExtension(const std::string& name)
{
    // The last dot counts: "archive.tar.gz" gives "gz", and a name without a dot gives nothing.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    // A name ending in a dot, an extension over 16 characters, or one with a space, slash or other
    // sign counts as having none. The lambda takes unsigned char because isalnum is undefined for
    // negative char values, which bytes above 127 can be.
    if (extension.empty() || extension.size() > 16
        || !std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c); }))
        return {};
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// The bytes in the user's cache, under a name of the program's making; its address.
uint32_t StoreBytes(const std::vector<uint8_t>& bytes, const std::string& name, std::string& url)
{
    std::filesystem::path stored;
    if (Vireo::DiskCache::StoreByteBuffer(bytes, name, stored))
        return kStoreFailed;
    // The address holds the bare file name without its folder, so whoever resolves the scheme has
    // to look in the cache's own folder.
    url = kScheme + stored.filename().string();
    return 0;
}

// A stored stream as a file named by its kind and its extension.
uint32_t FileForStream(const DBBinaryData& binary, QuadChar type, const std::string& extension, std::string& url)
{
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(type));
    if (!bytes)
        return kStoreFailed;
    // The caller's extension wins over the type's own. With neither, the name is plain "file";
    // with "mp3" it is "file.mp3".
    std::string ext = extension.empty() ? type.GetFileExtension() : extension;
    return StoreBytes(*bytes, ext.empty() ? std::string("file") : "file." + ext, url);
}

// A stream of a hosted value, named by its digest (the host's, for a value
// read without its bytes), for the page's viewer to read from the host.
uint32_t HostedStream(const DBBinaryData& binary, QuadChar type, const std::string& extension,
    const WebContainerHostedValue& hosted, const std::string& digest, WebContainerPage& page, std::string& url)
{
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(type));
    if (!bytes)
        return kStoreFailed;
    const std::string ext = extension.empty() ? type.GetFileExtension() : extension;
    // Not a name of the cache ("tn_…"): the viewer reads it from the host.
    const std::string file = ext.empty() ? "file" : "file." + ext;
    // Both forms begin with "hosted_". With digest "ab12" and extension "mp4" the name is
    // "hosted_ab12_file.mp4"; without a digest, substr(2) drops the "tn" of the cache's name for
    // the bytes and keeps its underscore.
    const std::string name = "hosted"
        + (digest.empty() ? Vireo::DiskCache::FileNameFor(*bytes, file).substr(2) : "_" + digest + "_" + file);
    // The page's stream and the address share this name, which is how a request for the address
    // can be matched to the stream. For an edited value the page also holds its own copy of the
    // bytes, which outlives the binary passed in; otherwise held stays null.
    page.stream = WebContainerStream { name, hosted, DBBinaryData::Type(type), nullptr };
    if (hosted.edited)
        page.stream->held = std::make_shared<const std::vector<uint8_t>>(*bytes);
    url = kScheme + name;
    return 0;
}

// The icon theme's picture of the file's MIME type, named after the extension.
uint32_t FileForIcon(const std::string& fileName, double side, double scale, std::string& url)
{
    // The side is in points and the theme is asked for pixels: 32 points at scale 2 asks for a 64
    // pixel icon.
    const std::optional<std::string> path = NovaContainerRenderer::IconPathForMimeType(
        NovaContainerRenderer::MimeTypeOfName(fileName), int(std::lround(side * scale)));
    if (!path)
        return kNoIcon;
    // A file that cannot be opened reads as no bytes, so the one check for emptiness covers that
    // case too.
    std::ifstream in(*path, std::ios::binary);
    const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (bytes.empty())
        return kNoIcon;
    // "Report.DOCX" is stored as "docx.png", and a name without a usable extension as "file.png".
    const std::string extension = SafeExtension(fileName);
    return StoreBytes(bytes, (extension.empty() ? std::string("file") : extension) + ".png", url);
}

// A bundle picture: the small variant in a view lower than 64 points when
// the bundle has it, else the large one.
uint32_t FileForResource(const std::string& base, const Vireo::CoordRect& bounds, std::string& url)
{
    // When the helper has nothing for these bounds, the name with "_32x32" is tried, so "sound"
    // falls back to "sound_32x32". Either way the bytes are stored as "sound.png".
    std::unique_ptr<ByteBuffer> bytes = ContainerHelper::LoadResourceByteBufferForRect(base, bounds);
    if (!bytes)
        bytes = DSCreateResourceByteBufferFromName((base + "_32x32").c_str());
    if (!bytes)
        return kNoIcon;
    return StoreBytes(*bytes, base + ".png", url);
}

// A picture at the pixel size it is shown at: the stored one where it has
// that size and is upright, or is an animated GIF (its animation plays);
// else one made once at that size and kept, or left to a job when deferring.
uint32_t FileForImage(const DBBinaryData& binary, QuadChar& type, const Vireo::CoordRect& shown,
    const WebContainerLook& look, WebContainerPage& page, std::string& url)
{
    // The size is in screen pixels, already scaled by the caller. A side that would round to zero
    // is raised to one pixel, so a very thin picture still has a size to be made at.
    const int width = std::max(1, int(std::lround(shown.width))), height = std::max(1, int(std::lround(shown.height)));
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(binary.GetMasterType()));
    if (!bytes)
        return kStoreFailed;
    // Tested before the size, so an animated GIF goes out whole even when it is shown larger or
    // smaller than stored.
    if (type == QuadChar::kType_GIFf && GIFFrames::IsAnimated(bytes->data(), bytes->size()))
        return FileForStream(binary, type, type.GetFileExtension(), url);
    // Pictures of other types skip this test and always go through the cache, even at a matching
    // size.
    if (type == QuadChar::kType_JPEG || type == QuadChar::kType_PNG || type == QuadChar::kType_GIFf) {
        double w = 0, h = 0;
        binary.GetImageDimensions(w, h, 1);
        // Orientation values above 1 mean that the JPEG's pixels are stored turned or mirrored.
        // Such a picture goes through the cache although its width and height may match.
        const bool upright = type != QuadChar::kType_JPEG || IImage::GetJPEGOrientation(bytes->data(), bytes->size()) <= 1;
        if (upright && std::lround(w) == width && std::lround(h) == height)
            return FileForStream(binary, type, type.GetFileExtension(), url);
    }
    WebContainerPictureCache& cache = WebContainerPictureCache::Shared();
    // The key covers the bytes and the pixel size, so the same picture at two sizes has two
    // entries.
    const std::string key = WebContainerPictureCache::KeyOf(*bytes, width, height);
    const WebContainerPictureCache::Picture* picture = cache.Find(key);
    if (!picture && look.deferPictures) {
        // The job gets its own copy of the binary, as the value may be gone by the time it runs.
        // The key travels along so that the result lands where a later call looks for it.
        page.pendingPicture = WebContainerPage::PendingPicture { key, std::make_shared<DBBinaryData>(binary), width, height };
        return kDeferred;
    }
    if (!picture)
        picture = &cache.Make(key, binary, width, height);
    // Covers a picture just found as well as one just made.
    if (picture->error)
        return picture->error;
    url = kScheme + picture->fileName;
    // The type is handed back changed: the caller picks the page by the format of the file the
    // cache made, not by the stored one.
    type = picture->type;
    return 0;
}

// GenerateWebContainerContents finds this element by its tags and replaces it when only the
// background changes, so a page should hold it once and in this plain form. The background goes in
// as it is given.
std::string StyleTag(const WebContainerLook& look)
{
    return "<style>body {background-color:" + look.background + ";}</style>";
}

// Brings its own spaces on both sides, so it can follow "<body" directly. An empty title gives no
// attribute at all.
std::string AltTag(const WebContainerLook& look)
{
    if (look.title.empty())
        return {};
    return " title=\"" + WebPageText::HTML(look.title.ToUTF8()) + "\" ";
}

std::string PositionAttributes(const Vireo::CoordRect& r)
{
    return "width=\"" + Int(r.width) + "\" height=\"" + Int(r.height)
        + "\" style=\"position:absolute; top:" + Int(r.top) + "px; left:" + Int(r.left) + "px;\"";
}

// Leaves the body element open; each page builder adds its content and the closing tags. The
// script's stop() looks for the id "tn-player", which MediaPage gives to its player, so the two
// have to change together. Both html and body are 100% high so that heights in percent further
// down have something to refer to.
std::string Head(const WebContainerLook& look, QuadChar type)
{
    std::string s
        = "<html style=\"height: 100%;\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    if (IsMedia(type))
        s += "<script type=\"text/javascript\">function stop() { var thePlayer = document.getElementById('tn-player'); "
             "thePlayer.pause(); } </script>";
    return s + StyleTag(look) + "</head><body" + AltTag(look)
        + " style=\"border:0; margin:0; padding:0; overflow: hidden; height: 100%;" + " \">";
}

// The right bit is tested first and wins if both are set; with neither, the content is centred.
const char* Horizontal(uint16_t format)
{
    return (format & IPictFormat::kAlignRight) ? "right" : (format & IPictFormat::kAlignLeft) ? "left" : "center";
}

// Expects a source already escaped for an attribute, as do the other page builders.
std::string MediaPage(const WebContainerLook& look, QuadChar type, const std::string& source)
{
    const bool audio = QuadChar::IsAudioType(type);
    std::string s = Head(look, type) + (audio ? "<audio id=\"tn-player\" " : "<video id=\"tn-player\" ") + "src=\""
        + source + "\" ";
    // In HTML the mere presence of this attribute turns autoplay on, whatever its value, so it has
    // to be left out when autoplay is off.
    if (look.autoplay)
        s += "autoplay=\"true\" ";
    s += "controls=\"true\" width=\"100%\" height=\"100%\" ";
    // One size and one style each: an element keeps the first of repeated attributes.
    if (audio)
        s += "style=\"margin: auto; position: absolute; top: 0; right: 0; bottom: 0; left: 0;\"";
    else
        s += "style=\"position:absolute; top:" + Int(look.bounds.top) + "px; left:" + Int(look.bounds.left) + "px;\"";
    return s + "/></body></html>";
}

// The rectangle is in points while the file may have more pixels: at scale 2 a picture 100 points
// wide comes from a file 200 pixels wide, and the width given here brings it back to 100.
std::string PicturePage(const WebContainerLook& look, QuadChar type, const Vireo::CoordRect& picture,
    const std::string& source)
{
    return Head(look, type) + "<img src=\"" + source + "\" " + PositionAttributes(picture) + "/></body></html>";
}

// Lays the text out in a CSS table of the full height, since a table cell can centre its content
// vertically. The source is HTML by now and goes in unchanged.
std::string TextPage(const WebContainerLook& look, const std::string& source)
{
    const uint16_t f = look.pictFormat;
    std::string s = Head(look, kTypeText) + "<div style=\"display: table; height: 100%; width: "
        + Int(look.contentWidth) + "px; position: relative; overflow: hidden;\">";
    // Bottom alignment opens two elements, the outer one to span the height and the inner one to
    // sit at its foot, and therefore needs a second closing tag.
    std::string closing = "</div>";
    if (f & IPictFormat::kAlignTop) {
        s += "<div style=\"position: absolute; top: 0%; display: table-cell; width:100%; text-align: ";
    } else if (f & IPictFormat::kAlignBottom) {
        s += "<div style=\"position: relative; height: 100%; display: table-cell;\"><div style=\"position: absolute; "
             "bottom: 0; width:100%; text-align: ";
        closing = "</div></div>";
    } else {
        s += "<div style=\"width:100%; height:100%; display: table-cell; vertical-align: middle; text-align: ";
    }
    // The text style can hold a quoted font family, so it is escaped here to keep those quotes
    // from ending the style attribute.
    return s + Horizontal(f) + ";" + WebPageText::HTML(look.textStyle) + "\">" + source + closing
        + "</div></body></html>";
}

// Shows an icon with the file's name in one of two layouts: in a compact view a 16 pixel icon to
// the left of the name, otherwise a larger icon above it. The name is escaped here, so callers
// pass it raw.
std::string FilePage(const WebContainerLook& look, QuadChar type, const std::string& source, const std::string& name)
{
    const uint16_t f = look.pictFormat;
    const double d = ContainerHelper::GetIconDimension(look.bounds.height);
    const std::string shownName = WebPageText::HTML(name);
    // The style is an attribute's value: its quotes are escaped for HTML too.
    const std::string textStyle = WebPageText::HTML(look.textStyle);
    std::string s = Head(look, type);
    if (ContainerHelper::IsCompactView(look.bounds.height)) {
        const char* align = (f & IPictFormat::kAlignLeft) ? "left"
            : (f & IPictFormat::kAlignRight)              ? "right"
                                                          : "center";
        const char* valign = (f & IPictFormat::kAlignTop) ? "top"
            : (f & IPictFormat::kAlignBottom)             ? "bottom"
                                                          : "middle";
        // The outer table fills the view and does the aligning; the inner one keeps icon and name
        // together as one block.
        s += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"position: absolute; top:0; "
             "left:0;height: "
             "100%; width: "
            + Int(look.contentWidth) + "px;\"><tr><td align=\"" + align + "\" valign=\"" + valign + "\">"
            + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td align=\"left\" height=\"16px\" "
              "width=\"16px\"><img src=\""
            + source + "\"/></td><td align=\"left\" height=\"12px\"><span style=\"" + textStyle + ";\">" + shownName
            + "</span></td></tr></table></td></tr></table>";
        return s + "</body></html>";
    }
    // The height of icon, name and a gap of 3. With an icon of 32 and a font height of 12 it is
    // 47; the block then starts at 50% with a top margin of -24px (23.5 rounded), which centres it
    // vertically.
    const double side = d + look.fontHeight + 3;
    s += "<div style=\"overflow: hidden; position: absolute; width:" + Int(look.contentWidth) + "px;";
    if (f & IPictFormat::kAlignTop)
        s += "top: 0;";
    else if (f & IPictFormat::kAlignBottom)
        s += "bottom: 0;";
    else
        s += "top: 50%; height: " + Short(side) + "px; margin-top: -" + Short(side / 2) + "px;";
    const std::string h = Horizontal(f);
    s += "\"><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td align=\"" + h
        + "\" height=\"" + Short(d) + "px\"><img src=\"" + source + "\" height=\"" + Short(d) + "px\" width=\""
        + Short(d) + "px\"  />" + "</td></tr><tr><td align=\"" + h + "\" height=\"" + Short(look.fontHeight)
        + "px\"><span style=\"" + textStyle + ";\">" + shownName + "</span></td></tr></table></div>";
    return s + "</body></html>";
}

std::string FileNameOf(const DBBinaryData& binary) { return binary.GetFileName().GetFileName(); }

}

// Does the work that FileForImage put off. The cache is asked again first, because another page
// may have had the same picture made in the meantime. Nothing is returned: the result stays in the
// cache under the pending key. A request without a binary is ignored.
void MakeWebContainerPicture(const WebContainerPage::PendingPicture& pending)
{
    WebContainerPictureCache& cache = WebContainerPictureCache::Shared();
    if (pending.binary && !cache.Find(pending.key))
        cache.Make(pending.key, *pending.binary, pending.width, pending.height);
}

// Carries the same style element as the full pages, so a later background change can be applied to
// it as well.
std::string GenerateEmptyWebContainerContents(const WebContainerLook& look)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + StyleTag(look)
        + "</head><body" + AltTag(look) + " style=\"border:0\"/></html>";
}

// Builds a list of CSS declarations, not yet escaped for HTML; the page builders do that when they
// put it into an attribute. The colour has red in its top byte and its lowest byte is not used:
// 0xFF800040 gives rgb(255, 128, 0).
std::string WebContainerTextStyle(double size, const std::string& family, uint32_t color, uint16_t face)
{
    using Style = Vireo::BaseCharacterStyle;
    char colour[48];
    std::snprintf(colour, sizeof colour, "rgb(%u, %u, %u)", (color >> 24) & 0xFF, (color >> 16) & 0xFF,
        (color >> 8) & 0xFF);
    char points[32];
    std::snprintf(points, sizeof points, "%gpt", size);
    std::string s = std::string(" font-size: ") + points + "; font-family: " + WebPageText::CSSString(family)
        + "; color: " + colour + ";";
    s += std::string("font-weight: ") + ((face & Style::kBold) ? "bold" : "normal") + ";";
    // The upper and lower case bits together mean capitalize, so the pair has to be tested before
    // either bit alone.
    s += std::string("text-transform: ")
        + ((face & Style::kUpperCase) && (face & Style::kLowerCase) ? "capitalize"
                : (face & Style::kUpperCase)                        ? "uppercase"
                : (face & Style::kLowerCase)                        ? "lowercase"
                                                                    : "none")
        + ";";
    s += std::string("font-style: ") + ((face & Style::kItalic) ? "italic" : "normal") + ";";
    s += std::string("font-stretch: ")
        + ((face & Style::kCondense)      ? "condensed"
                : (face & Style::kExtend) ? "expanded"
                                          : "normal")
        + ";";
    // Word and double underline are shown as a plain underline. Strikethrough and underline share
    // one declaration, because a second text-decoration would replace the first.
    const bool underline = face & (Style::kUnderline | Style::kWordUnderline | Style::kDoubleUnderline);
    if ((face & Style::kStrikethrough) || underline) {
        s += "text-decoration:";
        if (face & Style::kStrikethrough)
            s += " line-through";
        if (underline)
            s += " underline";
    }
    return s;
}

// Runs in stages: pick the value's type and source, reuse the previous page if there is one,
// otherwise turn the bytes into an address, then build the page. The type may change on the way,
// and each later stage goes by its latest value. Passing a previous page of kind kNone, or one
// without text, forces a full build.
WebContainerPage GenerateWebContainerContents(const Vireo::DBData& value, const WebContainerLook& look,
    const WebContainerPage& previous)
{
    WebContainerPage page;
    const Vireo::CoordRect& bounds = look.bounds;
    const bool empty = value.IsEmpty();
    // Written as "not greater than zero" so that a NaN size is caught too. This comes before the
    // reuse of the previous page, so a value that has become empty does not keep its old picture.
    if (!(bounds.width > 0) || !(bounds.height > 0) || (empty && !look.placeholder)) {
        page.kind = WebContainerPage::Kind::kDocument;
        page.text = GenerateEmptyWebContainerContents(look);
        return page;
    }

    QuadChar type = kTypeText;
    std::string source, name;
    const DBBinaryData* binary = nullptr;
    // Declared out here because binary may point to it until the end of the function.
    DBBinaryData referenced;
    if (empty) {
        source = look.placeholder->ToUTF8();
        page.placeholderShown = true;
    } else if (value.GetKind() == Vireo::DBData::Kind::kContainer && !value.GetBinary().IsEmpty()) {
        binary = &value.GetBinary();
        type = binary->GetMasterType();
        if (type == QuadChar::kType_EMBO)
            type = QuadChar::kType_JPEG;
        name = FileNameOf(*binary);
    } else if (look.reference) {
        // A referenced file is shown as a stored one: read once into a value of its own.
        const std::string fileName = std::filesystem::path(look.reference->path).filename().string();
        page.unresolved = !look.reference->resolved;
        std::error_code ec;
        // With an error code the call does not throw for a missing file. The error is tested first
        // below, then the size, so a file over the limit is never read into memory.
        const uintmax_t size = std::filesystem::file_size(look.reference->path, ec);
        if (!look.reference->resolved) {
            // An unresolved reference becomes a text page with the message and the file's name;
            // binary stays null.
            source = (look.missingText + Vireo::unistring::FromUTF8(fileName)).ToUTF8();
        } else if (ec || size > ContainerRenderer::kMaxReferencedFileSize
            || referenced.LoadFromFile(look.reference->path, false)) {
            // A file that cannot be measured, is too large or fails to load is replaced by an
            // empty file stream plus its name, so the steps below still have a value to work on.
            // Clearing first drops whatever a failed load left behind.
            referenced.Clear();
            referenced.SetStream(DBBinaryData::Type(QuadChar::kType_FILE), {});
            referenced.SetStream(DBBinaryData::Type("FNAM"), { fileName.begin(), fileName.end() });
        }
        if (look.reference->resolved) {
            // Sound and movies are told by their extension.
            const QuadChar byName = QuadChar::GetTypeFromFileExtension(SafeExtension(fileName));
            if (IsMedia(byName) && referenced.GetMasterType() == QuadChar::kType_FILE) {
                // The bytes are copied out before the stream is removed, since GetStream gives a
                // pointer into the value. They then go back in under the type the extension names.
                std::vector<uint8_t> bytes = *referenced.GetStream(DBBinaryData::Type(QuadChar::kType_FILE));
                referenced.RemoveStream(DBBinaryData::Type(QuadChar::kType_FILE));
                referenced.SetStream(DBBinaryData::Type(byName), std::move(bytes));
            }
            binary = &referenced;
            type = referenced.GetMasterType();
            name = fileName;
        }
    } else {
        source = value.GetAsText().ToUTF8();
    }
    // Set here for the reuse below, which returns early; a full build sets it again once the type
    // is final.
    page.type = type;

    // A page shown before keeps its text; a picture or text page takes the new background.
    if (previous.kind != WebContainerPage::Kind::kNone && !previous.text.empty()) {
        // A reused page carries over kind and text. Fields filled further down, such as stream and
        // pendingPicture, keep their defaults in it.
        page.kind = previous.kind;
        page.text = previous.text;
        const size_t open = page.text.find("<style>");
        const size_t close = page.text.find("</style>");
        // The 8 is the length of "</style>", so the whole old element is replaced, closing tag
        // included. An address has no such element and stays as it is.
        if (open != std::string::npos && close != std::string::npos && close > open && !IsInteractive(type))
            page.text.replace(open, close + 8 - open, StyleTag(look));
        return page;
    }

    Vireo::CoordRect picture;
    double width = 0, height = 0;
    if (binary) {
        const bool image = QuadChar::IsImageType(type) && type != QuadChar::kType_PDF;
        if (image) {
            binary->GetImageDimensions(width, height, 0);
            // A picture whose dimensions cannot be told is shown as a file, with its icon and
            // name.
            if (!(width > 0) || !(height > 0)) {
                type = QuadChar::kType_FILE;
                width = height = 0;
            } else {
                picture = ContainerRenderer::PlacePicture({ 0, 0, bounds.width, bounds.height }, width, height,
                    look.pictFormat);
            }
        }
        const std::string extension = SafeExtension(name);
        uint32_t error = 0;
        if (type != QuadChar::kType_FILE && type != QuadChar::kType_ZLIB) {
            if (image) {
                // A scaled copy: the file is made in pixels, while picture stays in points for the
                // page. A place of 150 by 100 at scale 2 asks for 300 by 200 pixels.
                Vireo::CoordRect shown = picture;
                shown.width *= look.screenScale;
                shown.height *= look.screenScale;
                error = FileForImage(*binary, type, shown, look, page, source);
            } else if (type == QuadChar::kType_snd) {
                error = FileForResource("sound", bounds, source);
            } else if (type == QuadChar::kType_PDF) {
                // With a reader the PDF itself is stored and its address becomes the page; without
                // one an icon is fetched and the type turns into kType_FILE further down. pdfFile
                // is set either way.
                if (look.pdfReader)
                    error = FileForStream(*binary, type, "pdf", source);
                else
                    error = FileForIcon(name.empty() ? std::string("file.pdf") : name,
                        ContainerHelper::GetIconDimension(bounds.height), look.screenScale, source);
                page.pdfFile = true;
            } else if (IsMedia(type) && look.hosted && binary == &value.GetBinary()) {
                // A player of a hosted value reads it from the host as it plays.
                page.interactiveFile = true;
                // A referenced file does not come this way even when a host is given, since its
                // bytes are in the local value and not in the hosted one.
                error = HostedStream(*binary, type, extension, *look.hosted, look.hostedDigest, page, source);
            } else if (IsMedia(type)) {
                page.interactiveFile = true;
                error = FileForStream(*binary, type, extension, source);
            } else {
                error = FileForIcon(name, ContainerHelper::GetIconDimension(bounds.height), look.screenScale, source);
            }
            // Has to come before the general error test, as kDeferred is not zero either.
            if (error == kDeferred) {
                // The deferred picture stands in until the picture is made.
                type = kTypeDeferred;
                // Zero sizes make the placement below use the icon's square instead of the
                // rectangle meant for the real picture.
                width = height = 0;
                if (FileForResource("deferred", bounds, source))
                    source.clear();
            } else if (error) {
                // The file page names what could not be shown.
                if (error == kStoreFailed && !name.empty())
                    name = "<" + look.unavailableText.ToUTF8() + name + ">";
                // Changing the type sends the value through the icon step below, which fills the
                // source again. The angle brackets around an unavailable name appear as typed,
                // because FilePage escapes the name.
                type = QuadChar::kType_FILE;
                source.clear();
            }
        }
        // Must precede the next test, so that a PDF without a reader gets the file page.
        if (type == QuadChar::kType_PDF && !look.pdfReader)
            type = QuadChar::kType_FILE;
        if (type == QuadChar::kType_FILE || type == QuadChar::kType_ZLIB) {
            // The result is not checked: on failure source keeps what it had, and the page still
            // shows the name.
            FileForIcon(name, ContainerHelper::GetIconDimension(bounds.height), look.screenScale, source);
            width = height = 0;
        }
    }
    if (!(width > 0) || !(height > 0)) {
        const double d = ContainerHelper::GetIconDimension(bounds.height);
        // The sizing bits are cleared so that the fit chosen for pictures does not apply to the
        // icon, while the alignment bits still place it.
        picture = ContainerRenderer::PlacePicture({ 0, 0, bounds.width, bounds.height }, d, d,
            uint16_t(look.pictFormat & ~IPictFormat::kSizingMask));
    }
    page.type = type;

    page.kind = WebContainerPage::Kind::kDocument;
    // The escaped form is for the HTML pages; the PDF address below uses the raw source, since it
    // is not put into markup.
    const std::string safe = WebPageText::HTML(source, true);
    // The first match decides. A type that no test names gets a file page if its binary has a
    // single stream; otherwise the kind is kNone and the text stays empty.
    if (IsMedia(type))
        page.text = MediaPage(look, type, safe);
    else if (type == QuadChar::kType_PDF) {
        page.kind = WebContainerPage::Kind::kAddress;
        page.text = source;
    } else if (type == QuadChar::kType_XMLO2) {
        page.kind = WebContainerPage::Kind::kNone;
    } else if (QuadChar::IsImageType(type) || type == QuadChar::kType_snd || type == kTypeDeferred)
        page.text = PicturePage(look, type, picture, safe);
    else if (type == kTypeText)
        page.text = TextPage(look, safe);
    else if (type == QuadChar::kType_FILE || type == QuadChar::kType_ZLIB || (binary && binary->GetStreamCount() == 1))
        page.text = FilePage(look, type, safe, name);
    else
        page.kind = WebContainerPage::Kind::kNone;
    return page;
}
