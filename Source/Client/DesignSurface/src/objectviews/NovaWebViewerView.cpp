#include "DesignSurface/NovaWebViewerView.h"

#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/WVStatusBar.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/NativeImage.h"
#include "Lattice/NativeWidgetHosting.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Plinth/PercentText.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ELOManager.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNStyle.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Caps how many bytes of an address are decoded as a data URL; a longer one is cut, not refused.
constexpr size_t kMaxShown = 64 * 1024;

// Collects 6 bits per character and writes 3 bytes for every 4 characters. Missing padding is
// accepted, but a character outside the alphabet, white space included, makes the whole text fail.
std::optional<std::string> Base64Decoded(std::string_view s)
{
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    size_t padding = 0;
    for (char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') { ++padding; continue; }
        else return std::nullopt;
        // Padding may stand only at the end, so data after it is refused.
        if (padding)
            return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out += char((bits >> 16) & 0xFF);
            out += char((bits >> 8) & 0xFF);
            out += char(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A single left-over character carries 6 bits, too few for a byte.
    if (count == 1 || padding > 2)
        return std::nullopt;
    // Two characters hold 12 bits, of which the upper 8 are the byte: "TQ==" gives 19 and 16, so
    // 1232, and shifted right by 4 that is 77, "M".
    if (count == 2)
        out += char((bits >> 4) & 0xFF);
    // Three characters hold 18 bits, which make two bytes; the lowest 2 bits are dropped. "TWE="
    // gives "Ma".
    if (count == 3) {
        out += char((bits >> 10) & 0xFF);
        out += char((bits >> 2) & 0xFF);
    }
    return out;
}

// Whether the pages are the same but for the text of their first style block.
bool DiffersOnlyInStyle(const std::string& a, const std::string& b)
{
    const size_t openA = a.find("<style>"), closeA = a.find("</style>");
    const size_t openB = b.find("<style>"), closeB = b.find("</style>");
    // Both style blocks must open at the same offset, while their closing tags may lie at
    // different places.
    if (openA == std::string::npos || closeA == std::string::npos || closeA < openA || openA != openB
        || closeB == std::string::npos || closeB < openB)
        return false;
    // Compares what comes before the block and then everything from the closing tag on. Equal
    // pages pass too, so the caller tests for a difference itself.
    return a.compare(0, openA, b, 0, openB) == 0 && a.compare(closeA, std::string::npos, b, closeB, std::string::npos) == 0;
}

}

NovaWebViewerView::Hooks& NovaWebViewerView::GetHooks()
{
    // One set of hooks serves all the views. A hook may be unset, so it is tested before it is
    // called.
    static Hooks hooks;
    return hooks;
}

// Gives a centred square of a third of the shorter side, at most 64 wide. Bounds of 300 by 150
// give 50, halved to 25, so a square of 50; 600 by 400 reaches the cap of 64. With a side below 6
// the width is 0, and DrawView then leaves the globe out.
Vireo::CoordRect NovaWebViewerView::GlobeRect(const Vireo::CoordRect& bounds)
{
    constexpr long kGlobeWidth = 64;
    const long w = long(bounds.width), h = long(bounds.height);
    const long s = std::min(std::min(w, h) / 3, kGlobeWidth) / 2;
    const double cx = bounds.left + double(w / 2), cy = bounds.top + double(h / 2);
    return { cx - double(s), cy - double(s), double(2 * s), double(2 * s) };
}

// Returns the text of a "data:" URL, or nothing if it is another kind of URL, has no comma, is of
// another type or cannot be decoded. For "data:text/plain;base64,TQ==" the part before the comma
// gives the type and the encoding, and the result is "M".
std::optional<std::string> NovaWebViewerView::PlainTextOfDataURL(const std::string& url)
{
    constexpr std::string_view scheme = "data:";
    // The scheme is compared without regard to case, as URL schemes are.
    if (url.size() < scheme.size()
        || !std::equal(scheme.begin(), scheme.end(), url.begin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    const size_t comma = url.find(',', scheme.size());
    if (comma == std::string::npos)
        return std::nullopt;
    std::string meta = url.substr(scheme.size(), comma - scheme.size());
    std::transform(meta.begin(), meta.end(), meta.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool base64 = meta.size() >= 7 && meta.compare(meta.size() - 7, 7, ";base64") == 0;
    if (base64)
        meta.resize(meta.size() - 7);
    // Parameters such as a charset are cut off here. An empty type passes the test below because a
    // data URL without one is plain text.
    const std::string type = meta.substr(0, meta.find(';'));
    // Only plain text is shown; any other type (HTML, scripts, images) is not rendered.
    if (!type.empty() && type != "text/plain")
        return std::nullopt;
    // Percent escapes are undone first, since characters of the base64 text, such as "=", may
    // themselves be escaped.
    std::optional<std::string> text = Vireo::PercentText::Decode(std::string_view(url).substr(comma + 1));
    if (text && base64)
        text = Base64Decoded(*text);
    return text;
}

// Web containers get a page from the render proxy and return early; web viewers get an address
// worked out from their URL formula. With reload the source is loaded again even when nothing has
// changed.
void NovaWebViewerView::UpdateContent(bool reload)
{
    ExternalLayoutObjectView* owner = GetOwner();
    if (owner && owner->IsWebContainer()) {
        m_address = {};
        m_shown = {};
        m_dataText = false;
        LayoutObjectRenderProxy* proxy = owner->GetProxy();
        if (!proxy)
            return;
        // Remembered so that PageFitsBounds can tell later whether the page was made for the
        // present size.
        m_pageSize = { GetBounds().width, GetBounds().height };
        // An update that is not forced renews the shown page's style only.
        WebContainerPage previous;
        // The previous page is passed on only for an unforced update; a forced one starts from an
        // empty one, and so from a fresh page.
        if (!reload) {
            previous.kind = m_pageKind;
            previous.text = m_page;
        }
        // The object's tooltip, worked out for its record, is the page's title.
        const LayoutObjectBehavior* behavior = owner->GetBehavior();
        const Vireo::LayoutObject* object = owner->GetLayoutObject();
        Vireo::ELO_Instance* shown = behavior && object
            ? Vireo::ELOManager::CreateInstance(behavior->GetWindow(), owner->GetMainRow(), object->GetKey())
            : nullptr;
        const bool pdfReader = shown && GetHooks().showsType && GetHooks().showsType(*shown, "application/pdf");
        WebContainerPage page = proxy->CreateWebContainerContents(GetBounds(),
            owner->CalcObjectText(LayoutObjectView::kObjectTextTooltip), previous, owner, pdfReader);
        // A picture that is already pending under the same key is not posted again, so repeated
        // updates ask for it once.
        if (page.pendingPicture && (!m_pendingPicture || m_pendingPicture->key != page.pendingPicture->key)) {
            // The picture is made on a later pass; the page shows the deferred picture until then.
            m_pendingPicture = page.pendingPicture;
            IView::PostMessage(GetViewID(), {}, kMessagePicture);
        }
        // The instance's host view is this one (as an IView).
        if (Vireo::ELO_Instance* instance = GetELOInstance())
            instance->SetHostView(static_cast<IView*>(this));
        // An unforced update that yields the same page leaves the instance alone, so the shown
        // page is not loaded again.
        if (!reload && page.kind == m_pageKind && page.text == m_page)
            return;
        // A page that differs only in its style block keeps the shown page (and what its scripts hold).
        if (page.kind == WebContainerPage::Kind::kDocument && m_pageKind == page.kind && page.text != m_page
            && DiffersOnlyInStyle(page.text, m_page) && GetHooks().renewStyle) {
            Vireo::ELO_Instance* instance = GetELOInstance();
            // If the hook reports failure, the code goes on to the full load below.
            if (instance && GetHooks().renewStyle(*instance, page.text)) {
                m_page = page.text;
                ++m_styleRenewals;
                NeedsDisplay();
                return;
            }
        }
        m_page = page.text;
        m_pageKind = page.kind;
        ++m_pageLoads;
        ShowContainerPage(page);
        NeedsDisplay();
        return;
    }
    const LayoutObjectBehavior* behavior = owner ? owner->GetBehavior() : nullptr;
    const auto* object = owner ? dynamic_cast<const Vireo::ExternalLayoutObject*>(owner->GetLayoutObject()) : nullptr;
    m_address = {};
    // Layout mode shows the URL formula; the page is left alone.
    if (owner && owner->IsLayoutMode()) {
        // The text drawn is the formula, not decoded content, so it is greyed.
        m_dataText = false;
        m_shown = object ? object->GetURLFormula() : Vireo::unistring();
        ReinstallWebViewerAsNeeded();
        NeedsDisplay();
        return;
    }
    if (behavior && object && !object->GetURLFormula().empty()) {
        Vireo::TNWindowModel& window = behavior->GetWindow();
        Vireo::TNFileUser& user = window.GetFileUser();
        Vireo::DBSchema& schema = user.GetSchema();
        Vireo::DBCalcFormula formula;
        Vireo::DBData value;
        // Without a layout the formula is parsed with alias 0.
        const uint64_t alias = window.GetLayout() ? schema.FindTableAlias(window.GetLayout()->GetTableAliasKey()) : 0;
        // Both calls return nonzero on an error. The address was emptied above, so a formula that
        // fails leaves no address rather than the old one.
        if (!formula.Parse(object->GetURLFormula(), alias, schema) && !formula.Evaluate(user, owner->GetMainRow(), value))
            m_address = value.GetAsText();
    }
    // The window's instance of the viewer takes the address; a new one, or a
    // reload, loads it (several in one event load once).
    if (behavior && object) {
        Vireo::ELO_Instance* instance
            = Vireo::ELOManager::CreateInstance(behavior->GetWindow(), owner->GetMainRow(), object->GetKey());
        if (instance)
            instance->SetHostView(static_cast<IView*>(this));
        if (auto* bar = instance ? dynamic_cast<WVStatusBar*>(instance->GetWVStatusBar()) : nullptr)
            bar->SetHostViewID(GetViewID());
        // The same address is not loaded again unless reload asks for it.
        if (instance && (reload || instance->GetSourceText() != m_address)) {
            // An empty address clears the source, and nothing is loaded.
            instance->SetSource(m_address.empty() ? Vireo::DBData() : Vireo::DBData::Text(m_address), true);
            if (!m_address.empty())
                instance->LoadSource(m_address);
        }
        ReinstallWebViewerAsNeeded();
    }
    // A PDF shows its own status late: the window's status area follows it.
    {
        // The formula's text (a quoted address, perhaps with spaces after it) or the address.
        std::string url = object ? object->GetURLFormula().ToUTF8() : std::string();
        // Drops the closing quote and spaces, so a formula text of "a.pdf" in quotes ends in .pdf
        // for the test below. The opening quote does no harm there.
        while (!url.empty() && (url.back() == ' ' || url.back() == '"'))
            url.pop_back();
        // A text shorter than the suffix cannot match, so the evaluated address is tested in its
        // place.
        if (url.size() < 4)
            url = m_address.ToUTF8();
        // The length is checked first, because end() - 4 would be out of range on a shorter
        // string. The suffix is compared without regard to case.
        if (url.size() >= 4 && std::equal(url.end() - 4, url.end(), ".pdf",
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            IView::PostMessage(GetViewID(), {}, kMessageStatusArea, 0.3);
    }
    const std::optional<std::string> text = PlainTextOfDataURL(m_address.ToUTF8().substr(0, kMaxShown));
    // Tells whether m_shown is decoded content or just the address. DrawView greys an address, and
    // GetContent adds an address stream for it.
    m_dataText = text.has_value();
    m_shown = text ? Vireo::unistring::FromUTF8(*text) : m_address;
    NeedsDisplay();
}

void NovaWebViewerView::ShowContainerPage(const WebContainerPage& page)
{
    ExternalLayoutObjectView* owner = GetOwner();
    const LayoutObjectBehavior* behavior = owner ? owner->GetBehavior() : nullptr;
    const Vireo::LayoutObject* object = owner ? owner->GetLayoutObject() : nullptr;
    Vireo::ELO_Instance* instance
        = behavior && object ? Vireo::ELOManager::CreateInstance(behavior->GetWindow(), owner->GetMainRow(), object->GetKey()) : nullptr;
    // Without an instance there is nothing to load the page into; m_page and m_pageKind are set by
    // then all the same.
    if (!instance)
        return;
    instance->SetHostView(static_cast<IView*>(this));
    // The attributes and the stream go to the instance before the source, so they are in place
    // when the page starts to load.
    instance->SetExtendedAttribute(kAttrInteractiveFile, page.interactiveFile ? 1 : 0);
    instance->SetExtendedAttribute(kAttrPDFFile, page.pdfFile ? 1 : 0);
    // Unresolved is optional: when it is not set, the attribute keeps its earlier value.
    if (page.unresolved)
        instance->SetExtendedAttribute(kAttrUnresolved, *page.unresolved ? 1 : 0);
    if (GetHooks().serveStream)
        GetHooks().serveStream(*instance, page.stream);
    switch (page.kind) {
    case WebContainerPage::Kind::kDocument: {
        Vireo::DBBinaryData binary;
        // The document travels as bytes in a container stream, not as an address, so LoadSource is
        // not called for it.
        binary.SetStream(Vireo::DBBinaryData::Type(WebContainerPage::kDocumentStream), { page.text.begin(), page.text.end() });
        instance->SetSource(Vireo::DBData::Container(std::move(binary)), true);
        break;
    }
    case WebContainerPage::Kind::kAddress:
        instance->SetSource(Vireo::DBData::Text(Vireo::unistring::FromUTF8(page.text)), true);
        instance->LoadSource(Vireo::unistring::FromUTF8(page.text));
        break;
    case WebContainerPage::Kind::kNone:
        // A blank page is loaded as well as clearing the source, so that an earlier page does not
        // stay in view.
        instance->SetSource(Vireo::DBData(), false);
        instance->LoadSource(u"about:blank");
        break;
    }
    ReinstallWebViewerAsNeeded();
}

void NovaWebViewerView::SetFrame(const Vireo::CoordRect& frame)
{
    ExternalChildView::SetFrame(frame);
    ExternalLayoutObjectView* owner = GetOwner();
    if (!owner || !owner->IsWebContainer() || m_pageKind == WebContainerPage::Kind::kNone)
        return;
    // Many frame changes in a row post one message. The flag stays set until OnMessage handles it,
    // and the page is then made for the latest bounds.
    if (!PageFitsBounds() && !m_resizePosted) {
        m_resizePosted = true;
        IView::PostMessage(GetViewID(), {}, kMessageResized);
    }
}

bool NovaWebViewerView::PageFitsBounds() const
{
    const Vireo::CoordRect bounds = GetBounds();
    // An exact comparison is enough, because m_pageSize is copied from the same bounds and not
    // calculated.
    return bounds.width == m_pageSize.width && bounds.height == m_pageSize.height;
}

NovaWebViewerView::~NovaWebViewerView()
{
    // The hosting refers to this view, so it must end before the view is gone.
    if (m_hostedWidget)
        NativeWidgetHosting::Unhost(m_hostedWidget, *this);
}

Vireo::CoordRect NovaWebViewerView::CalcWebViewerContentBounds() const
{
    Vireo::CoordRect bounds = GetBounds();
    Vireo::ELO_Instance* instance = GetELOInstance();
    // The status bar takes its height off the bottom. A bar higher than the view leaves a height
    // of 0, not a negative one.
    if (auto* bar = instance ? dynamic_cast<WVStatusBar*>(instance->GetWVStatusBar()) : nullptr)
        bounds.height = std::max<Vireo::Coord>(0, bounds.height - bar->StatusBarHeight());
    return bounds;
}

void NovaWebViewerView::ReinstallWebViewerAsNeeded()
{
    Vireo::ELO_Instance* instance = GetELOInstance();
    void* widget = instance ? instance->GetNativeWindow() : nullptr;
    // A widget that is no longer the instance's is released first, also when the instance now has
    // none.
    if (m_hostedWidget && m_hostedWidget != widget)
        NativeWidgetHosting::Unhost(m_hostedWidget, *this);
    // Set before hosting, because the callback below compares it with its own widget.
    m_hostedWidget = widget;
    if (!widget)
        return;
    // Asked each time the window is brought up to date: none once the
    // instance has another widget (or none), an empty frame (hidden) in
    // layout mode or while there is no address.
    NativeWidgetHosting::Host(widget, *this, [widget](IView& host) -> std::optional<Vireo::CoordRect> {
        // The callbacks capture the widget pointer alone and find the view and the instance afresh
        // at each call, so they notice when either has changed.
        auto* self = dynamic_cast<NovaWebViewerView*>(&host);
        Vireo::ELO_Instance* current = self ? self->GetELOInstance() : nullptr;
        if (!current || current->GetNativeWindow() != widget || self->m_hostedWidget != widget)
            return std::nullopt;
        ExternalLayoutObjectView* owner = self->GetOwner();
        if (!owner || owner->IsLayoutMode() || (self->m_address.empty() && self->m_page.empty()))
            return Vireo::CoordRect {};
        return self->CalcWebViewerContentBounds();
    }, [widget](IView& host, const NativeWidgetHosting::Press& press) {
        auto* self = dynamic_cast<NovaWebViewerView*>(&host);
        Vireo::ELO_Instance* current = self ? self->GetELOInstance() : nullptr;
        // With no instance that still has this widget, or with no hook, the answer is true and the
        // press is not passed on.
        if (!current || current->GetNativeWindow() != widget || !GetHooks().takesPress)
            return true;
        return GetHooks().takesPress(*current, press);
    });
}

void NovaWebViewerView::DropPostponedPress()
{
    if (Vireo::ELO_Instance* instance = GetELOInstance(); instance && GetHooks().dropPress)
        GetHooks().dropPress(*instance);
}

void NovaWebViewerView::OnResignActive()
{
    if (Vireo::ELO_Instance* instance = GetELOInstance())
        instance->SetFocus(false);
}

Vireo::ELO_Instance* NovaWebViewerView::GetELOInstance() const
{
    ExternalLayoutObjectView* owner = GetOwner();
    const LayoutObjectBehavior* behavior = owner ? owner->GetBehavior() : nullptr;
    const Vireo::LayoutObject* object = owner ? owner->GetLayoutObject() : nullptr;
    if (!behavior || !object)
        return nullptr;
    // Looks the instance up with GetInstance, where UpdateContent uses CreateInstance. The result
    // may be null, so callers test it.
    return Vireo::ELOManager::GetInstance(behavior->GetWindow(), owner->GetMainRow(), object->GetKey());
}

void NovaWebViewerView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    switch (message) {
    // The one case that breaks out of the switch; its text is taken from the data below. The
    // others return.
    case WVStatusBar::kMessageText:
        break;
    case kMessagePressed:
    case kMessageHover: {
        // Data shorter than 8 bytes leaves this at 0, which turns the state off.
        uint64_t on = 0;
        if (data.size() >= sizeof on)
            std::memcpy(&on, data.data(), sizeof on);
        if (ExternalLayoutObjectView* owner = GetOwner())
            if (LayoutObjectBehavior* behavior = owner->GetBehavior())
                behavior->SetState(message == kMessagePressed ? Vireo::TNStyle::kPressed : Vireo::TNStyle::kHover, on == 1, owner);
        return;
    }
    case kMessagePicture:
        if (m_pendingPicture) {
            // The request is copied and cleared before the work starts, because UpdateContent may
            // record a new one that must not be wiped afterwards.
            const WebContainerPage::PendingPicture pending = *m_pendingPicture;
            m_pendingPicture.reset();
            MakeWebContainerPicture(pending);
            UpdateContent(true);
        }
        return;
    case kMessageUpdate:
        UpdateContent(true);
        return;
    case kMessageResized:
        // A page made for the new size meanwhile is not made again.
        m_resizePosted = false;
        if (!PageFitsBounds())
            UpdateContent(true);
        return;
    case kMessageStatusArea:
        if (ExternalLayoutObjectView* owner = GetOwner())
            if (const LayoutObjectBehavior* behavior = owner->GetBehavior(); behavior && GetHooks().invalidateStatusArea)
                GetHooks().invalidateStatusArea(behavior->GetWindow());
        return;
    default:
        ExternalChildView::OnMessage(message, data);
        return;
    }
    // The data holds UTF-16 units: 5 bytes give 2 units and the odd byte is dropped. The text ends
    // at the first zero unit if there is one.
    std::u16string text(data.size() / 2, u'\0');
    std::memcpy(text.data(), data.data(), text.size() * 2);
    if (const size_t end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    m_statusText = Vireo::unistring(std::move(text));
    NeedsDisplay();
}

void NovaWebViewerView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const Vireo::CoordRect r = GetBounds();
    g.SaveState();
    g.SetFillColor(igColor::kWhite);
    g.FillRect(r);
    ExternalLayoutObjectView* owner = GetOwner();
    const LayoutView* lv = owner ? owner->GetLayoutView() : nullptr;
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    IGraphicsTextImplementation* text = g.GetTextImplementation();
    const bool layoutMode = owner && owner->IsLayoutMode();
    if (layoutMode && !owner->IsWebContainer()) {
        // A globe: a blue disc with its equator and a meridian.
        const Vireo::CoordRect globe = GlobeRect(r);
        if (globe.width > 0) {
            g.SaveState();
            g.SetFillColor({ 0.55f, 0.75f, 0.95f, 1 });
            g.SetStrokeColor({ 0.15f, 0.35f, 0.65f, 1 });
            // The line grows with the globe, about 2.7 at the full width of 64, and never gets
            // thinner than 1.
            g.SetLineWidth(std::max(1.0, globe.width / 24));
            g.BeginPath();
            g.AddEllipseInRect(globe);
            g.FillAndStrokePath();
            g.BeginPath();
            g.AddEllipseInRect({ globe.left + globe.width / 4, globe.top, globe.width / 2, globe.height });
            g.StrokePath();
            g.StrokeLine({ globe.left, globe.top + globe.height / 2 }, { globe.Right(), globe.top + globe.height / 2 });
            g.RestoreState();
        }
    }
    // Set only when printing outside layout mode. GetELOInstance gives null without an owner, so
    // owner can be used freely inside the block.
    Vireo::ELO_Instance* printed = g.IsPrinting() && !layoutMode ? GetELOInstance() : nullptr;
    bool pictured = false;
    if (printed) {
        // The page as a picture in place of the live view; the last one when
        // none comes. A device that draws PDF itself gets the page as PDF,
        // but for a table view's rows and a container's player or PDF.
        const Vireo::CoordRect target = CalcWebViewerContentBounds();
        const LayoutObjectBehavior* behavior = owner->GetBehavior();
        const bool interactive = owner->IsWebContainer() && ExternalLayoutObjectView::IsInteractiveType(owner->GetWebContainerType());
        const bool tableView = behavior && behavior->GetViewStyle() == Vireo::DataEntryView::kTableView;
        const bool asPDF = g.CanDrawNativeType(Vireo::QuadChar::kType_PDF) && !interactive && !tableView;
        // Fetches a picture and keeps it only if it can be decoded, so a failed attempt leaves the
        // last good one in m_snapshot.
        auto take = [&](bool wait) {
            std::optional<std::vector<uint8_t>> bytes = GetHooks().snapshot(*printed, int(target.width), int(target.height), asPDF, wait);
            if (!bytes)
                return;
            const bool drawable = asPDF ? NativeImage::Load(bytes->data(), bytes->size(), Vireo::QuadChar::kType_PDF) != nullptr
                                        : IImage::CreateFromEncodedRawBits(bytes->data(), bytes->size()) != nullptr;
            if (drawable) {
                m_snapshot = std::move(*bytes);
                m_snapshotIsPDF = asPDF;
            }
        };
        // The hook is tested here because take calls it without a test of its own. A side below 1
        // would become 0 as a whole number.
        if (GetHooks().snapshot && target.width >= 1 && target.height >= 1) {
            take(true);
            // A player or PDF draws itself after its page has loaded: it is
            // pictured again once the page, unchanged, has been brought up to date.
            if (interactive) {
                UpdateContent(false);
                take(false);
            }
        }
        // The kept picture may come from an earlier pass with another format, so its own flag
        // decides how it is read, not asPDF.
        if (m_snapshotIsPDF) {
            std::unique_ptr<NativeImage> page = NativeImage::Load(m_snapshot.data(), m_snapshot.size(), Vireo::QuadChar::kType_PDF);
            if (page && g.CanDrawNativeType(Vireo::QuadChar::kType_PDF)) {
                g.DrawNativeImage(*page, target);
                pictured = true;
            }
        } else if (std::unique_ptr<IImage> image = m_snapshot.empty() ? nullptr : IImage::CreateFromEncodedRawBits(m_snapshot.data(), m_snapshot.size())) {
            g.DrawImage(*image, target);
            pictured = true;
        }
    }
    // Without a picture of the page its text stands in, as on screen.
    if (plain && text && !m_shown.empty() && !pictured) {
        std::unique_ptr<IGraphicsTextStyle> style = plain->Clone();
        // An address that is not shown as content is greyed.
        if (!m_dataText)
            style->SetColor({ 0.45f, 0.45f, 0.45f, 1 });
        float ascent = 0, descent = 0, leading = 0;
        text->GetFontMetrics_ig(*style, ascent, descent, leading);
        // At least 1, so the baseline moves down with each line and the loop below reaches its
        // end.
        const double lineHeight = std::max(1.0, double(ascent + descent + leading));
        g.ClipToRect(r);
        double baseline = r.top + 4 + ascent;
        std::u16string line;
        // Draws the collected line and moves down. An empty line draws nothing but still takes its
        // height. Lines are not wrapped; the clip cuts them at the edge.
        auto flush = [&] {
            if (!line.empty())
                text->RenderText_ig(*style, { r.left + 4, baseline }, line.c_str(), 0, uint32_t(line.size()));
            line.clear();
            baseline += lineHeight;
        };
        for (char16_t c : m_shown) {
            // Stops once a line's top lies below the view, so a long text costs no more than what
            // can be seen.
            if (baseline - ascent > r.Bottom())
                break;
            if (c == u'\n' || c == u'\r')
                flush();
            else
                line += c;
        }
        // The last line has no line break after it and is drawn here. After an early stop the line
        // is empty.
        flush();
    }
    // The status bar along the bottom, with its message in the bar.
    Vireo::ELO_Instance* instance = GetELOInstance();
    if (auto* bar = instance ? dynamic_cast<WVStatusBar*>(instance->GetWVStatusBar()) : nullptr; bar && bar->AnyShown()) {
        const Vireo::CoordRect bounds = GetBounds();
        g.SetFillColor(igColor::kWhite);
        g.FillRect({ bounds.left, bounds.Bottom() - bar->StatusBarHeight(), bounds.width, bar->StatusBarHeight() });
        bar->Draw(bounds, g, { 0.6f, 0.6f, 0.6f, 1 }, { 0.2f, 0.4f, 0.9f, 1 }, this);
        if (plain && text && !m_statusText.empty()) {
            float ascent = 0, descent = 0, leading = 0;
            text->GetFontMetrics_ig(*plain, ascent, descent, leading);
            const Vireo::CoordRect& line = bar->GetMessageRect();
            // The clip is set after the bar has drawn itself and keeps a long message inside its
            // own rectangle.
            g.ClipToRect(line);
            const std::u16string& units = m_statusText.str();
            text->RenderText_ig(*plain, { line.left, line.top + ascent }, units.c_str(), 0, uint32_t(units.size()));
        }
    }
    // Also undoes the clips set above, which would otherwise limit later drawing.
    g.RestoreState();
}

void NovaWebViewerView::GetSource(Vireo::DBData& result) const
{
    result = m_address.empty() ? Vireo::DBData() : Vireo::DBData::Text(m_address);
}

void NovaWebViewerView::GetContent(Vireo::DBData& result)
{
    result = Vireo::DBData();
    ExternalLayoutObjectView* owner = GetOwner();
    if (!owner)
        return;
    // A container's content is the field's own data from the proxy, not the page made to show it.
    // Without a proxy the result stays empty.
    if (owner->IsWebContainer()) {
        if (LayoutObjectRenderProxy* proxy = owner->GetProxy())
            result = proxy->GetContainerData();
        return;
    }
    if (m_shown.empty())
        return;
    Vireo::DBBinaryData binary;
    const std::u16string& units = m_shown.str();
    // Two bytes for each UTF-16 unit, copied in the machine's own byte order.
    std::vector<uint8_t> utf16(units.size() * 2);
    std::memcpy(utf16.data(), units.data(), utf16.size());
    binary.SetStream(Vireo::DBBinaryData::Type("utxt"), std::move(utf16));
    // When the text is the address itself, the address is added in UTF-8 as a second stream;
    // decoded text goes out alone.
    if (!m_dataText) {
        const std::string address = m_address.ToUTF8();
        binary.SetStream(Vireo::DBBinaryData::Type("url "), { address.begin(), address.end() });
    }
    result = Vireo::DBData::Container(std::move(binary));
}
