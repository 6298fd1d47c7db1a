#include "cocoa/MacDD.h"
#include "cocoa/XDrag.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace {

constexpr Vireo::QuadChar kUtxt { 'u', 't', 'x', 't' };
constexpr Vireo::QuadChar kText { 'T', 'E', 'X', 'T' };
constexpr Vireo::QuadChar kSource { 'T', 'N', 'd', 's' };
constexpr Vireo::QuadChar kSize { 'S', 'I', 'Z', 'E' };
constexpr Vireo::QuadChar kJpeg { 'j', 'p', 'e', 'g' };

class DragReferences : public ::testing::Test {
protected:
    void SetUp() override { NSPasteboard::releaseAll(); }
    void TearDown() override
    {
        XCocoaDragReference::SetDragLoop(nullptr);
        NSPasteboard::releaseAll();
    }

    NSPasteboard& DragPasteboard() { return NSPasteboard::pasteboardWithName(NSDragPboard); }
    std::shared_ptr<XCocoaDragReference> Receiver()
    {
        return XCocoaDragReference::Create(m_target.get(), &DragPasteboard(), true);
    }
    std::string Read(XInternalDragReference& drag, Vireo::QuadChar type, int16_t* err = nullptr)
    {
        long size = 0;
        int16_t e = drag.GetFlavorDataSize(1, type, &size);
        if (err)
            *err = e;
        if (e)
            return {};
        std::string out(size_t(size), '\0');
        long length = size;
        EXPECT_EQ(drag.GetFlavorData(1, type, out.data(), &length, 0), 0);
        out.resize(size_t(length));
        return out;
    }

    NSRef<NSView> m_source = NSMake<NSView>();
    NSRef<NSView> m_target = NSMake<NSView>();
};

TEST_F(DragReferences, FlavoursCarryOverThePasteboardToTheReceiver)
{
    auto drag = XDrag::NewDragForNSView(m_source.get());
    ASSERT_TRUE(drag);
    const char source[] = "source-info";
    const char size[] = { 0, 10, 0, 20 };
    std::u16string text = u"Gr\u00FC\u00DFe";
    EXPECT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, kSource, source, sizeof source, 0), 0);
    EXPECT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, kSize, size, sizeof size, 0), 0);
    EXPECT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, kUtxt, text.data(), long(text.size() * 2), 0), 0);

    EXPECT_EQ(*DragPasteboard().dataForType(NSStringPboardType), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_NE(DragPasteboard().dataForType(kTNSizePboardType), nullptr);

    auto in = Receiver();
    EXPECT_EQ(Read(*in, kSize), std::string(size, sizeof size));
    std::string utf16 = Read(*in, kUtxt);
    EXPECT_EQ(utf16, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));

    int16_t err = 0;
    Read(*in, kSource, &err);
    EXPECT_EQ(err, kXDragBadDragFlavorErr) << "a receiving reference never sees the drag-source flavour";
    EXPECT_EQ(Read(*drag, kSource), std::string(source, sizeof source)) << "the sender does";
}

TEST_F(DragReferences, APrivateFlavourAddedFirstStaysBesideTheOthers)
{
    auto drag = XDrag::NewDragForNSView(m_source.get());
    ASSERT_TRUE(drag);
    const char size[] = { 0, 10, 0, 20 };
    std::u16string text = u"Befund";
    EXPECT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, kSize, size, sizeof size, 0), 0);
    EXPECT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, kUtxt, text.data(), long(text.size() * 2), 0), 0);
    auto in = Receiver();
    EXPECT_EQ(Read(*in, kSize), std::string(size, sizeof size));
    EXPECT_EQ(Read(*in, kUtxt), std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

TEST_F(DragReferences, UnicodeTextAddedFirstWinsOverPlainText)
{
    std::u16string text = u"uni";
    {
        auto drag = XDrag::NewDragForNSView(m_source.get());
        drag->AddDragItemFlavor(1, kUtxt, text.data(), 6, 0);
        drag->AddDragItemFlavor(1, kText, "plain", 5, 0);
        EXPECT_EQ(*DragPasteboard().dataForType(NSStringPboardType), "uni");
        auto* cocoa = static_cast<XCocoaDragReference*>(drag.get());
        EXPECT_EQ(cocoa->TypeMap().at(NSStringPboardType), kUtxt);
    }
    {
        auto drag = XDrag::NewDragForNSView(m_source.get());
        // Mac Roman 0x8E is e with an acute accent.
        drag->AddDragItemFlavor(1, kText, "caf\x8E", 4, 0);
        EXPECT_EQ(*DragPasteboard().dataForType(NSStringPboardType), "caf\xC3\xA9");
        drag->AddDragItemFlavor(1, kUtxt, text.data(), 7, 0);
        EXPECT_EQ(*DragPasteboard().dataForType(NSStringPboardType), "uni") << "the odd last byte is dropped";
        auto* cocoa = static_cast<XCocoaDragReference*>(drag.get());
        EXPECT_EQ(cocoa->TypeMap().at(NSStringPboardType), kUtxt);
    }
}

TEST_F(DragReferences, PlainStringsReadAsUnicodeText)
{
    DragPasteboard().declareTypes({ NSStringPboardType });
    DragPasteboard().setDataForType("h\xC3\xA9", NSStringPboardType);
    auto in = Receiver();
    std::string bytes = Read(*in, kUtxt);
    ASSERT_EQ(bytes.size(), 4u);
    char16_t units[2];
    std::memcpy(units, bytes.data(), 4);
    EXPECT_EQ(units[0], u'h');
    EXPECT_EQ(units[1], u'\u00E9');
}

TEST_F(DragReferences, ReadErrorsAndPartialCopies)
{
    auto drag = XDrag::NewDragForNSView(m_source.get());
    drag->AddDragItemFlavor(1, kSource, "abcdef", 6, 0);
    drag->AddDragItemFlavor(1, kJpeg, nullptr, 0, 0); // promised, no data yet

    char buf[8] = {};
    long length = 3;
    EXPECT_EQ(drag->GetFlavorData(1, kSource, buf, &length, 2), 0);
    EXPECT_EQ(std::string(buf, size_t(length)), "cde");
    length = 8;
    EXPECT_EQ(drag->GetFlavorData(1, kSource, buf, &length, 6), 0);
    EXPECT_EQ(length, 0) << "an offset at the end copies nothing";
    length = 8;
    EXPECT_EQ(drag->GetFlavorData(1, kSource, buf, &length, 100), 0);
    EXPECT_EQ(length, 0);

    long size = 99;
    EXPECT_EQ(drag->GetFlavorDataSize(1, kJpeg, &size), kXDragCantGetFlavorErr);
    EXPECT_EQ(size, 0);
    length = 5;
    EXPECT_EQ(drag->GetFlavorData(1, kJpeg, buf, &length, 0), kXDragCantGetFlavorErr);
    EXPECT_EQ(length, 5) << "length untouched without data";
    EXPECT_EQ(drag->GetFlavorDataSize(1, kSource, nullptr), kXDragParamErr);
    EXPECT_EQ(drag->GetFlavorData(1, kSource, nullptr, &length, 0), kXDragParamErr);
    EXPECT_EQ(drag->GetFlavorDataSize(2, kSource, &size), kXDragBadDragRefErr);
    EXPECT_EQ(drag->GetFlavorFlags(2, kSource, nullptr), kXDragBadDragRefErr);
    EXPECT_EQ(drag->GetFlavorDataSize(1, kSize, &size), kXDragBadDragFlavorErr);
    EXPECT_EQ(drag->LastError(), kXDragBadDragFlavorErr);
    unsigned long item = 0;
    EXPECT_EQ(drag->GetDragItemReferenceNumber(2, &item), kXDragBadDragItemErr);
    EXPECT_EQ(drag->GetDragItemReferenceNumber(1, &item), 0);
    EXPECT_EQ(item, 1u);
    EXPECT_EQ(XDrag::GetDragDropAction(nullptr, nullptr), kXDragParamErr);
}

TEST_F(DragReferences, PromisedImageTakesTheDragInfoWayAndIsSentOnRequest)
{
    auto drag = XDrag::NewDragForNSView(m_source.get());
    drag->AddDragItemFlavor(1, kSource, "s", 1, 0);
    drag->AddDragItemFlavor(1, kJpeg, nullptr, 0, 0);
    auto* cocoa = static_cast<XCocoaDragReference*>(drag.get());
    ASSERT_EQ(cocoa->Items().size(), 2u);
    EXPECT_EQ(cocoa->Items()[1].promiseFileExtension, "jpg");
    EXPECT_EQ(cocoa->Items()[1].pasteboardCarbonFlavorType, MacDD_GetRawPasteboardType(kJpeg));

    std::string promised = "JFIF";
    drag->SetDragSendProc(
        [](uint32_t type, void* context, unsigned long item, XInternalDragReference& d) {
            EXPECT_EQ(item, 1u);
            const std::string& bytes = *static_cast<std::string*>(context);
            return d.SetDragItemFlavorData(item, Vireo::QuadChar(type), bytes.data(), long(bytes.size()), 0);
        },
        &promised);

    bool ran = false;
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& d, bool withDragInfo) {
        ran = true;
        EXPECT_TRUE(withDragInfo);
        EXPECT_EQ(XDrag::GetCurrentDragReference().lock().get(), &d);
        // The drop target asks for the promised bytes.
        EXPECT_EQ(d.SendFlavor(kJpeg), 0);
    });
    EXPECT_EQ(drag->TrackDragWithNSEvent(nullptr, {}, {}), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(XDrag::GetCurrentDragReference().expired());
    EXPECT_EQ(Read(*Receiver(), kJpeg), "JFIF");
}

TEST_F(DragReferences, StateSetByTheDropView)
{
    auto in = Receiver();
    in->SetInsideSenderWindow(true);
    in->SetModifiers(kXDragOptionKey);
    in->SetDragMousePoint({ 3, 4 });
    uint32_t attributes = 0;
    in->GetDragAttributes(&attributes);
    EXPECT_EQ(attributes, kXDragInsideSenderWindow);
    uint16_t now = 0, start = 9, drop = 9;
    in->GetDragModifiers(&now, &start, &drop);
    EXPECT_EQ(now, kXDragOptionKey);
    EXPECT_EQ(start + drop, 0);
    Vireo::CoordPoint mouse, pinned;
    in->GetDragMouse(&mouse, &pinned);
    EXPECT_EQ(mouse, (Vireo::CoordPoint { 3, 4 }));
    EXPECT_EQ(pinned, mouse);
    Vireo::CoordRect drop2 { 1, 2, 3, 4 }, out;
    in->SetDragItemDropBounds(5, drop2);
    in->GetDragItemDropBounds(1, out);
    EXPECT_EQ(out.width, 3);
    in->SetDragDropAction(7);
    unsigned long action = 0;
    XDrag::GetDragDropAction(in.get(), &action);
    EXPECT_EQ(action, 7u);
    EXPECT_EQ(XDrag::DisposeDrag(in.get()), 0);
    EXPECT_EQ(in->Pasteboard(), nullptr);
}

TEST(DragTypes, PrivateAndRawTypeNames)
{
    EXPECT_EQ(GetTNOSTypeFromUTIString(kTNSizePboardType), kSize);
    std::string upper = kTNSizePboardType;
    for (char& c : upper)
        c = char(std::toupper(c));
    EXPECT_EQ(GetTNOSTypeFromUTIString(upper), Vireo::QuadChar());
    EXPECT_EQ(GetUTIStringForTNOSType(kText), nullptr);
    EXPECT_EQ(MacDD_GetUTIPasteboardType(kSize), kTNSizePboardType);
    EXPECT_EQ(MacDD_GetRawPasteboardType(kText), "CorePasteboardFlavorType 0x54455854");
    EXPECT_EQ(MacDD_GetRawPasteboardType(Vireo::QuadChar(0x1234)), "CorePasteboardFlavorType 0x1234");
}

} // namespace
