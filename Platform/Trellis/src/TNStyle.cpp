/*
 * Keeps style values keyed by component, state and property, and converts each kind of value to
 * one line of text and back. ValueToText writes a kind prefix, a colon and a payload, and
 * ValueFromText splits at that colon and hands the payload to the parser for that kind. The two
 * must change together, since each form written here is meant to be read back here. Parsers report
 * bad input through an empty optional, false or an empty list rather than by throwing. Enum values
 * double as indices into the name tables, so names and codes map both ways through the same
 * arrays.
 */
#include "Trellis/TNStyle.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Vireo {

const TNStyle::Color TNStyle::kDefaultColor { 0, 0, 0, 1, false };
const TNStyle::Color TNStyle::kBlackColor { 0, 0, 0, 1, false };
// The last field is the "none" flag, which sets this apart from a merely transparent colour: both
// have zero alpha, but GetCSS writes "none" for this one.
const TNStyle::Color TNStyle::kNoColor { 0, 0, 0, 0, true };

namespace {

// Each table is indexed by its enum, so an entry's place has to match the enum value. Inserting a
// name in the middle without doing the same in the enum shifts the meaning of all the names after
// it.
const char* const kComponentNames[] = { "self", "inner_border", "text", "icon", "contents", "scrollbar_track",
    "portal_row", "portal_row_alternate", "tab_panel", "scrollbar_top_button", "scrollbar_bottom_button",
    "scrollbar_thumb", "active_portal_row", "dot", "button_bar_dividers", "baseline", "repeat_border",
    "tab", "tab_inner_border", "panel", "panel_inner_border", "dot_container" };
const char* const kStateNames[] = { "normal", "hover", "pressed", "focus", "checked", "placeholder", "drop_target", "disabled" };
const char* const kPropertyNames[] = { "background-color", "background-gradient", "color", "border-color",
    "border-width", "border-radius", "padding-top", "padding-left", "padding-bottom", "padding-right", "font-family",
    "font-size", "font-weight", "text-align", "opacity", "background-image", "icon", "width",
    "use-default-appearance", "override-with-classic-theme", "vertical-align",
    "portal-alternate-background", "use-portal-current-row-style", "border-top-style", "border-right-style",
    "border-top-color", "border-right-color", "fill-effect", "box-shadow", "margin-right", "margin-bottom",
    "icon-type", "texty-field", "border-left-style", "border-left-width", "border-left-color", "border-top-width",
    "border-right-width", "border-bottom-style", "border-bottom-width", "border-bottom-color", "border-top-left-radius",
    "border-top-right-radius", "border-bottom-right-radius", "border-bottom-left-radius", "tab-top-left-radius",
    "tab-top-right-radius", "table-background-color", "tategaki", "borders-between-reps", "border-baseline-enabled",
    "baseline-shift", "icon-padding", "margin-left", "margin-top", "box-shadow-persist", "border-image-slice",
    "background-position", "background-size", "background-repeat", "icon-gradient", "line-height", "space-before",
    "space-after", "font-style" };
const char* const kRepeatNames[] = { "auto", "repeat", "space", "round", "no-repeat" };
const char* const kVerticalAlignNames[] = { "top", "middle", "bottom" };
// These stop the build when an enum and its table differ in length. They can't notice two entries
// that are swapped.
static_assert(std::size(kComponentNames) == TNStyle::kComponentCount);
static_assert(std::size(kStateNames) == TNStyle::kStateCount);
static_assert(std::size(kPropertyNames) == TNStyle::kPropertyCount);

// Linear search with an exact, case-sensitive match; the index found is cast straight to the enum.
// N is deduced from the array, so the loop follows the table's size.
template <typename E, size_t N>
std::optional<E> FromName(const char* const (&names)[N], std::string_view n)
{
    for (size_t i = 0; i < N; ++i)
        if (n == names[i])
            return E(i);
    return std::nullopt;
}

std::string_view Trim(std::string_view s)
{
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes. The result is still a view into the caller's characters, so it
    // lives no longer than they do.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::optional<float> ParseFloat(std::string_view s)
{
    s = Trim(s);
    if (s.empty())
        return std::nullopt;
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text has to be consumed, so "12" passes and "12x" fails. from_chars also
    // accepts "inf" and "nan", which the finite test turns away, so callers can compare ranges
    // without thinking of NaN.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one point such as "start=10,20%" into g.start as x 10, y 20, percent. The single suffix
// gives the unit for both numbers. The point is written only after everything has parsed, so a
// false return leaves g as it was.
bool ParseGradientPoint(std::string_view text, TNStyle::Gradient& g)
{
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    TNStyle::GradientPoint* point = name == "start" ? &g.start : name == "end" ? &g.end : nullptr;
    // A point already set is refused, so a second "start=" makes the gradient invalid instead of
    // replacing the first. The test for a missing '=' has to come before equals + 1 is used,
    // because npos + 1 wraps to 0.
    if (!point || point->set || equals == std::string_view::npos)
        return false;
    std::string_view value = text.substr(equals + 1);
    TNStyle::Length::Unit unit = TNStyle::Length::kPercent;
    if (value.ends_with("%"))
        value.remove_suffix(1);
    else if (value.ends_with("pt")) {
        value.remove_suffix(2);
        unit = TNStyle::Length::kPoints;
    } else
        return false;
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos)
        return false;
    const auto x = ParseFloat(value.substr(0, comma)), y = ParseFloat(value.substr(comma + 1));
    if (!x || !y)
        return false;
    *point = { *x, *y, unit, true };
    return true;
}

std::string FormatFloat(float v)
{
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 12 becomes "12" and one third
    // becomes "0.333333".
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string FormatLength(const TNStyle::Length& l)
{
    return FormatFloat(l.value) + (l.unit == TNStyle::Length::kPercent ? "%" : "pt");
}

// "12pt" or "50%"; negative lengths only where allowed.
std::optional<TNStyle::Length> ParseLength(std::string_view s, bool negative)
{
    TNStyle::Length l;
    if (s.ends_with("%")) {
        l.unit = TNStyle::Length::kPercent;
        // The suffix is cut off before ParseFloat, which would otherwise reject the unit as
        // trailing characters. In the "pt" branch the unit stays at the default of Length.
        s.remove_suffix(1);
    } else if (s.ends_with("pt"))
        s.remove_suffix(2);
    else
        return std::nullopt;
    const auto f = ParseFloat(s);
    if (!f || (!negative && *f < 0))
        return std::nullopt;
    l.value = *f;
    return l;
}

// The words of a text separated by single spaces.
std::vector<std::string_view> Words(std::string_view s)
{
    std::vector<std::string_view> out;
    // Trimming on each pass swallows runs of spaces, so "a  b" gives two words and no empty one.
    // Blank input gives an empty list. The words are views into the caller's text.
    while (!(s = Trim(s)).empty()) {
        const size_t space = s.find(' ');
        out.push_back(s.substr(0, space));
        s = space == std::string_view::npos ? std::string_view() : s.substr(space);
    }
    return out;
}

// Expects four insets in the order top, right, bottom, left, then an optional "fill", for example
// "10% 10% 5pt 5pt fill".
std::optional<TNStyle::Value> ParseSlices(std::string_view text)
{
    std::vector<std::string_view> words = Words(text);
    TNStyle::ImageSlices slices;
    // "fill" is taken off first so that exactly four words must remain. Anywhere but last it stays
    // in the list and fails as a length or by the count.
    if (!words.empty() && words.back() == "fill") {
        slices.fill = true;
        words.pop_back();
    }
    if (words.size() != 4)
        return std::nullopt;
    TNStyle::Length* insets[] = { &slices.top, &slices.right, &slices.bottom, &slices.left };
    for (size_t i = 0; i < 4; ++i) {
        const auto l = ParseLength(words[i], false);
        // Percentages stop at 100, while point insets have no upper limit here.
        if (!l || (l->unit == TNStyle::Length::kPercent && l->value > 100))
            return std::nullopt;
        *insets[i] = *l;
    }
    return TNStyle::Value(slices);
}

std::optional<TNStyle::Value> ParsePosition(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    if (words.size() != 2)
        return std::nullopt;
    // Offsets may be negative, unlike the sizes and slices, so "-5pt 50%" is accepted.
    const auto x = ParseLength(words[0], true), y = ParseLength(words[1], true);
    if (!x || !y)
        return std::nullopt;
    return TNStyle::Value(TNStyle::BackgroundPosition { *x, *y });
}

// Takes either one keyword or two non-negative lengths. A single length such as "50%" is refused,
// because one word is compared with the keywords only.
std::optional<TNStyle::Value> ParseSize(std::string_view text)
{
    using Z = TNStyle::BackgroundSize;
    const std::vector<std::string_view> words = Words(text);
    if (words.size() == 1) {
        for (auto [name, kind] : { std::pair { "auto", Z::kAuto }, { "contain", Z::kContain }, { "cover", Z::kCover } })
            if (words[0] == name)
                return TNStyle::Value(Z { kind, {}, {} });
        return std::nullopt;
    }
    if (words.size() != 2)
        return std::nullopt;
    const auto w = ParseLength(words[0], false), h = ParseLength(words[1], false);
    if (!w || !h)
        return std::nullopt;
    return TNStyle::Value(Z { Z::kGiven, *w, *h });
}

std::optional<TNStyle::Value> ParseRepeat(std::string_view text)
{
    using R = TNStyle::BackgroundRepeat;
    const std::vector<std::string_view> words = Words(text);
    if (words.empty() || words.size() > 2)
        return std::nullopt;
    std::optional<R::Mode> modes[2];
    for (size_t i = 0; i < words.size(); ++i)
        modes[i] = FromName<R::Mode>(kRepeatNames, words[i]);
    // FromName gives an empty optional for an unknown word, so both words are checked before they
    // are dereferenced. With one word, modes[1] stays empty and that is no error.
    if (!modes[0] || (words.size() == 2 && !modes[1]))
        return std::nullopt;
    // One word stands for both directions; "auto" only goes with itself.
    const R r { *modes[0], words.size() == 2 ? *modes[1] : *modes[0] };
    if ((r.x == R::kAuto) != (r.y == R::kAuto))
        return std::nullopt;
    return TNStyle::Value(r);
}

}

// Reads entries parted by ';', each with four point lengths, a colour and an optional "inset",
// such as "1pt 2pt 3pt 0pt rgba(0,0,0,0.5) inset". One malformed entry discards the whole list, so
// the caller gets the same empty result as for "none".
std::vector<TNStyle::BoxShadow> TNStyle::ParseBoxShadows(std::string_view text)
{
    std::vector<BoxShadow> out;
    for (std::string_view rest = text; !(rest = Trim(rest)).empty();) {
        const size_t semi = rest.find(';');
        std::string_view one = Trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        if (one == "none")
            continue;
        BoxShadow shadow;
        // The suffix has to go before the lengths are read, since all that is left after them is
        // parsed as the colour. 6 is the length of " inset" with its space.
        if (one.ends_with(" inset")) {
            shadow.inset = true;
            one = Trim(one.substr(0, one.size() - 6));
        }
        Length* lengths[] = { &shadow.offsetX, &shadow.offsetY, &shadow.blur, &shadow.spread };
        for (Length* l : lengths) {
            const size_t space = one.find(' ');
            std::string_view word = one.substr(0, space);
            // A space is required after each length, the fourth included, so an entry that ends
            // without a colour fails here.
            if (space == std::string_view::npos || !word.ends_with("pt"))
                return {};
            auto f = ParseFloat(word.substr(0, word.size() - 2));
            if (!f)
                return {};
            *l = Length { *f, Length::kPoints };
            one = Trim(one.substr(space + 1));
        }
        // The colour takes the whole remainder, so it may contain spaces itself, as in "rgb(0, 0,
        // 0)".
        if (!shadow.color.InitFromCSS(one))
            return {};
        out.push_back(shadow);
    }
    return out;
}

std::string TNStyle::FormatBoxShadows(const std::vector<BoxShadow>& shadows)
{
    // "none" parses back to an empty list, so the empty case survives a round trip.
    if (shadows.empty())
        return "none";
    std::string out;
    for (const BoxShadow& s : shadows) {
        if (!out.empty())
            out += ";";
        // The unit is written as "pt" without looking at it, which fits ParseBoxShadows, where
        // lengths are stored in points.
        for (const Length* l : { &s.offsetX, &s.offsetY, &s.blur, &s.spread })
            out += FormatFloat(l->value) + "pt ";
        out += s.color.GetCSS();
        if (s.inset)
            out += " inset";
    }
    return out;
}

// Returns -1 when no text value is stored, which lets callers tell "not set" from top. Stored text
// that matches none of the names counts as top.
int TNStyle::GetTextVerticalAlign(Component c, State s) const
{
    // get_if accepts a null pointer and returns null, so a missing entry and a value of another
    // type both end in the -1 below.
    const auto* text = std::get_if<std::string>(Get(c, s, kTextVerticalAlign));
    if (!text)
        return -1;
    for (int code = kAlignTop; code <= kAlignBottom; ++code)
        if (*text == kVerticalAlignNames[code])
            return code;
    return kAlignTop;
}

void TNStyle::SetTextVerticalAlign(Component c, State s, int code)
{
    // Codes other than middle and bottom become top before the table is indexed. Passing on the -1
    // from GetTextVerticalAlign therefore stores "top" rather than leaving the value unset.
    Set(c, s, kTextVerticalAlign, std::string(kVerticalAlignNames[code == kAlignMiddle || code == kAlignBottom ? code : kAlignTop]));
}

// Accepts "none", "transparent", six colour names, #rgb, #rrggbb, #rrggbbaa, rgb() and rgba().
// Names are case-sensitive, hex digits are not. The object is assigned just before each true
// return, so on failure it keeps its old colour.
bool TNStyle::Color::InitFromCSS(std::string_view css)
{
    css = Trim(css);
    if (css == "none") { *this = kNoColor; return true; }
    if (css == "transparent") { *this = Color { 0, 0, 0, 0, false }; return true; }
    struct Named { const char* name; float r, g, b; };
    static const Named named[] = { { "black", 0, 0, 0 }, { "white", 1, 1, 1 }, { "red", 1, 0, 0 },
        { "green", 0, 128 / 255.f, 0 }, { "blue", 0, 0, 1 }, { "gray", 128 / 255.f, 128 / 255.f, 128 / 255.f } };
    for (const auto& n : named)
        if (css == n.name) { *this = Color { n.r, n.g, n.b, 1, false }; return true; }
    if (!css.empty() && css[0] == '#') {
        std::string_view h = css.substr(1);
        int digits[8];
        // Stops at eight digits to stay inside the array; longer input is then refused by the
        // length tests below.
        for (size_t i = 0; i < h.size() && i < 8; ++i)
            if ((digits[i] = Hex(h[i])) < 0)
                return false;
        // Joins two hex digits into one channel: in "#ff8000", pair(2) reads 8 and 0, giving 128 /
        // 255.
        auto pair = [&](size_t i) { return float(digits[i] * 16 + digits[i + 1]) / 255.f; };
        // Multiplying by 17 doubles a digit, so 8 becomes 136, the same as "88", and f becomes
        // 255.
        if (h.size() == 3) {
            *this = Color { digits[0] * 17 / 255.f, digits[1] * 17 / 255.f, digits[2] * 17 / 255.f, 1, false };
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            *this = Color { pair(0), pair(2), pair(4), h.size() == 8 ? pair(6) : 1.f, false };
            return true;
        }
        return false;
    }
    bool hasAlpha = css.starts_with("rgba(");
    if (!hasAlpha && !css.starts_with("rgb("))
        return false;
    // The prefix test guarantees that css is not empty here. Since the prefix ends in '(', a
    // closing ')' lies beyond it, and the one character removed below is that bracket.
    if (css.back() != ')')
        return false;
    std::string_view args = css.substr(hasAlpha ? 5 : 4);
    args.remove_suffix(1);
    float v[4] = { 0, 0, 0, 1 };
    size_t count = 0;
    while (true) {
        size_t comma = args.find(',');
        // Checked before the store, so a fifth argument is refused instead of written past v. A
        // trailing comma leaves an empty piece, which ParseFloat rejects.
        if (count == 4)
            return false;
        auto f = ParseFloat(args.substr(0, comma));
        if (!f)
            return false;
        v[count++] = *f;
        if (comma == std::string_view::npos)
            break;
        args.remove_prefix(comma + 1);
    }
    // rgb() needs exactly three numbers and rgba() exactly four; the alpha of 1 preset in v serves
    // the three-number form.
    if (count != (hasAlpha ? 4u : 3u))
        return false;
    for (int i = 0; i < 3; ++i)
        if (v[i] < 0 || v[i] > 255)
            return false;
    if (v[3] < 0 || v[3] > 1)
        return false;
    *this = Color { v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3], false };
    return true;
}

std::string TNStyle::Color::GetCSS() const
{
    if (none)
        return "none";
    // Channels are clamped and rounded to whole steps of 255, so 0.5 gives 127.5 and is written as
    // 128. Fine differences in a channel are lost in text, while alpha keeps its fraction.
    auto channel = [](float c) { return std::to_string(int(std::lround(std::clamp(c, 0.f, 1.f) * 255))); };
    return "rgba(" + channel(red) + "," + channel(green) + "," + channel(blue) + "," + FormatFloat(alpha) + ")";
}

// Looks up this exact key, with no fallback to another state or component, and returns null when
// nothing is stored. The pointer refers to the stored value itself, so a later overwrite of that
// key shows through it.
const TNStyle::Value* TNStyle::Get(Component c, State s, Property p) const
{
    auto it = m_values.find(KeyOf(c, s, p));
    return it == m_values.end() ? nullptr : &it->second;
}

void TNStyle::Merge(const TNStyle& o)
{
    // Values from o win where both styles have a key; keys found only in this style stay as they
    // are.
    for (const auto& [k, v] : o.m_values)
        m_values.insert_or_assign(k, v);
}

// The bound checks keep the count value and anything above it from reading past the tables; such
// codes give an empty name.
const char* TNStyle::ComponentName(Component c) { return c < kComponentCount ? kComponentNames[c] : ""; }
const char* TNStyle::StateName(State s) { return s < kStateCount ? kStateNames[s] : ""; }
const char* TNStyle::PropertyName(Property p) { return p < kPropertyCount ? kPropertyNames[p] : ""; }
std::optional<TNStyle::Component> TNStyle::ComponentFromName(std::string_view n) { return FromName<Component>(kComponentNames, n); }
std::optional<TNStyle::State> TNStyle::StateFromName(std::string_view n) { return FromName<State>(kStateNames, n); }
std::optional<TNStyle::Property> TNStyle::PropertyFromName(std::string_view n) { return FromName<Property>(kPropertyNames, n); }

// Tries each alternative of the variant in turn. The gradient is what remains at the end, so a new
// alternative needs its own branch here, or std::get throws bad_variant_access.
std::string TNStyle::ValueToText(const Value& v)
{
    if (auto* c = std::get_if<Color>(&v))
        return "color:" + c->GetCSS();
    if (auto* l = std::get_if<Length>(&v))
        return "length:" + FormatFloat(l->value) + (l->unit == Length::kPercent ? "%" : "pt");
    if (auto* s = std::get_if<std::string>(&v))
        return "text:" + *s;
    if (auto* i = std::get_if<Image>(&v))
        return "image:" + std::to_string(int(i->scaling)) + ";" + i->name;
    if (auto* sl = std::get_if<ImageSlices>(&v))
        return "slices:" + FormatLength(sl->top) + " " + FormatLength(sl->right) + " " + FormatLength(sl->bottom) + " "
            + FormatLength(sl->left) + (sl->fill ? " fill" : "");
    if (auto* p = std::get_if<BackgroundPosition>(&v))
        return "position:" + FormatLength(p->x) + " " + FormatLength(p->y);
    if (auto* z = std::get_if<BackgroundSize>(&v)) {
        switch (z->kind) {
        case BackgroundSize::kContain: return "size:contain";
        case BackgroundSize::kCover: return "size:cover";
        case BackgroundSize::kGiven: return "size:" + FormatLength(z->width) + " " + FormatLength(z->height);
        default: return "size:auto";
        }
    }
    if (auto* r = std::get_if<BackgroundRepeat>(&v)) {
        auto name = [](BackgroundRepeat::Mode m) {
            return std::string(kRepeatNames[m <= BackgroundRepeat::kNoRepeat ? m : 0]);
        };
        // "auto" is written once because ParseRepeat lets it pair only with itself. Other modes
        // are written for both directions, so "round" comes back as "round round".
        return r->x == BackgroundRepeat::kAuto ? "repeat:auto" : "repeat:" + name(r->x) + " " + name(r->y);
    }
    const auto& g = std::get<Gradient>(v);
    // A full gradient looks like "gradient:90 radial start=10,20%;0 rgba(255,0,0,1);1
    // rgba(0,0,255,1)". The head is parted by spaces and each colour stop is led by ';'.
    std::string out = "gradient:" + FormatFloat(g.angle) + (g.radial ? " radial" : "");
    auto point = [&out](const char* name, const GradientPoint& p) {
        // Unset points are left out, so reading the text back leaves their set flag alone.
        if (p.set)
            out += std::string(" ") + name + "=" + FormatFloat(p.x) + "," + FormatFloat(p.y)
                + (p.unit == Length::kPercent ? "%" : "pt");
    };
    point("start", g.start);
    point("end", g.end);
    for (const auto& stop : g.stops)
        out += ";" + FormatFloat(stop.position) + " " + stop.color.GetCSS();
    return out;
}

std::optional<TNStyle::Value> TNStyle::ValueFromText(std::string_view text)
{
    // Only the first colon splits, so text values may contain colons of their own. The kind must
    // match exactly, without surrounding spaces.
    size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view kind = text.substr(0, colon), rest = text.substr(colon + 1);
    if (kind == "text")
        return Value(std::string(rest));
    if (kind == "image") {
        size_t semi = rest.find(';');
        // Requiring the ';' at index 1 forces a single scaling digit and also rules out empty
        // input before rest[0] is read. For "2;a.png" the scaling is 2 and the name starts at
        // index 2.
        if (semi != 1 || rest[0] < '0' || rest[0] > '4')
            return std::nullopt;
        return Value(Image { std::string(rest.substr(2)), Image::Scaling(rest[0] - '0') });
    }
    if (kind == "slices")
        return ParseSlices(rest);
    if (kind == "position")
        return ParsePosition(rest);
    if (kind == "size")
        return ParseSize(rest);
    if (kind == "repeat")
        return ParseRepeat(rest);
    if (kind == "color") {
        Color c;
        if (!c.InitFromCSS(rest))
            return std::nullopt;
        return Value(c);
    }
    if (kind == "length") {
        Length l;
        // Negative lengths pass here, since this branch has no sign check.
        if (rest.ends_with("%")) { l.unit = Length::kPercent; rest.remove_suffix(1); }
        else if (rest.ends_with("pt")) rest.remove_suffix(2);
        else return std::nullopt;
        auto f = ParseFloat(rest);
        if (!f)
            return std::nullopt;
        l.value = *f;
        return Value(l);
    }
    if (kind == "gradient") {
        Gradient g;
        // semi marks the end of the head and later drives the stop loop. Without any ';' the head
        // is the whole text and the gradient has no stops.
        size_t semi = rest.find(';');
        // The angle, "radial" for rings, then the points that are set:
        // "start=x,y%" or "end=x,ypt".
        std::string_view head = Trim(rest.substr(0, semi));
        const size_t space = head.find(' ');
        auto angle = ParseFloat(head.substr(0, space));
        if (!angle)
            return std::nullopt;
        g.angle = *angle;
        for (std::string_view points = space == std::string_view::npos ? std::string_view() : head.substr(space + 1);
             !(points = Trim(points)).empty();) {
            const size_t end = points.find(' ');
            // After the angle, "radial" and the points may come in any order; an unknown word
            // fails the whole value.
            if (points.substr(0, end) == "radial")
                g.radial = true;
            else if (!ParseGradientPoint(points.substr(0, end), g))
                return std::nullopt;
            points = end == std::string_view::npos ? std::string_view() : points.substr(end + 1);
        }
        while (semi != std::string_view::npos) {
            // semi is relative to the current rest, so it must be searched again after each cut.
            // For "90;0 red;1 blue" the passes see "0 red" and then "1 blue". A trailing ';'
            // yields an empty stop, which is refused for having no space.
            rest.remove_prefix(semi + 1);
            semi = rest.find(';');
            std::string_view stop = Trim(rest.substr(0, semi));
            size_t space = stop.find(' ');
            if (space == std::string_view::npos)
                return std::nullopt;
            GradientStop s;
            auto pos = ParseFloat(stop.substr(0, space));
            // Splitting at the first space alone leaves the rest to the colour, so "0.5 rgb(0, 0,
            // 0)" works.
            if (!pos || !s.color.InitFromCSS(stop.substr(space + 1)))
                return std::nullopt;
            s.position = *pos;
            g.stops.push_back(s);
        }
        return Value(g);
    }
    return std::nullopt;
}

}
