// What arrives on a pasteboard from outside: a drop read through the drag
// reference (every flavour the program asks for, at any offset), plain text
// and PNG pictures. The input is a list of (type, data) pairs, each part
// preceded by a 16-bit length.
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "FuzzSupport.h"
#include "Lattice/IImage.h"
#include "Plinth/unistring.h"
#include "cocoa/XCocoaDragReference.h"

#include <fuzzer/FuzzedDataProvider.h>

using Vireo::QuadChar;

// Builds up to six type and value pairs from the input, puts them on the drag pasteboard and reads
// them back through a drag reference. Types are declared first, then each value is set under its
// type. Once the drag reference is released, the PNG and plain text values are also decoded
// directly from the local copies, without the pasteboard.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    static const char* const kTypes[] = { NSStringPboardType, NSPNGPboardType, NSPDFPboardType, NSTIFFPboardType,
        NSRTFPboardType, NSPostScriptPboardType, NSFilesPromisePboardType, "public.utf16-plain-text",
        "public.utf8-plain-text", "public.png", "public.url", "CorePasteboardFlavorType 0x54455854" };
    std::vector<std::string> types;
    std::vector<std::string> values;
    while (in.remaining_bytes() && types.size() < 6) {
        uint8_t pick = in.ConsumeIntegral<uint8_t>();
        // Picks below 200 choose a known type by remainder, so 13 gives entry 1 of the 12, the PNG
        // type; the rest take a name of up to 32 bytes from the input. The same type can come up
        // twice.
        types.push_back(pick < 200 ? std::string(kTypes[pick % std::size(kTypes)]) : in.ConsumeRandomLengthString(32));
        values.push_back(in.ConsumeRandomLengthString(4096));
    }
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    board.declareTypes(types);
    for (size_t i = 0; i < types.size(); ++i)
        board.setDataForType(values[i], types[i]);

    std::shared_ptr<XCocoaDragReference> drag = XCocoaDragReference::Create(nullptr, &board, true);
    uint16_t count = 0;
    drag->CountDragItems(&count);
    const QuadChar flavours[] = { QuadChar('u', 't', 'x', 't'), QuadChar('T', 'E', 'X', 'T'), QuadChar('P', 'N', 'G', ' '),
        QuadChar('P', 'D', 'F', ' '), QuadChar('T', 'I', 'F', 'F'), QuadChar('E', 'P', 'S', ' '),
        QuadChar('h', 'f', 's', ' '), QuadChar('u', 'r', 'l', ' ') };
    // Items are numbered from 1, and at most four are read to bound the work.
    for (uint16_t index = 1; index <= count && index <= 4; ++index) {
        unsigned long item = 0;
        if (drag->GetDragItemReferenceNumber(index, &item))
            continue;
        for (QuadChar type : flavours) {
            long total = 0;
            if (drag->GetFlavorDataSize(item, type, &total))
                continue;
            TN_FUZZ_CHECK(total >= 0);
            // The extra byte keeps the buffer non-empty for a flavour of size 0.
            std::vector<char> buffer(size_t(total) + 1);
            // Start, one byte in, exactly the end, and past the end: a flavour of 10 bytes is read
            // at 0, 1, 10 and 15.
            for (unsigned long offset : { 0UL, 1UL, (unsigned long)total, (unsigned long)total + 5 }) {
                // Passed by address as capacity in and length out, so it is set again for each
                // offset.
                long length = long(buffer.size());
                drag->GetFlavorData(item, type, buffer.data(), &length, offset);
                TN_FUZZ_CHECK(length >= 0 && length <= long(buffer.size()));
            }
            uint32_t flags = 0;
            drag->GetFlavorFlags(item, type, &flags);
        }
    }
    drag.reset();

    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] == NSPNGPboardType || types[i] == "public.png") {
            std::unique_ptr<IImage> image
                = IImage::CreateFromEncodedRawBits(reinterpret_cast<const uint8_t*>(values[i].data()), values[i].size());
            // Data that does not decode gives no image, which is fine; a decoded image must have a
            // positive size.
            TN_FUZZ_CHECK(!image || (image->GetPixelWidth() > 0 && image->GetPixelHeight() > 0));
        } else if (types[i] == NSStringPboardType) {
            Vireo::unistring text = Vireo::unistring::FromUTF8(values[i]);
            // Compares decoded texts, not bytes, since malformed UTF-8 need not come back byte for
            // byte.
            TN_FUZZ_CHECK(Vireo::unistring::FromUTF8(text.ToUTF8()) == text);
        }
    }
    return 0;
}
