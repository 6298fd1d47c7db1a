// Layout records of older files: any bytes read as a list of object
// records, or fail; a record read keeps its extension within the area's
// room, a part definition reads only whole and tagged, and a layout
// definition reads whatever is there; the records bracket into a tree.
#include "FuzzSupport.h"
#include "files/Nova11Attrs.h"
#include "files/Nova11Definition.h"
#include "files/Nova11Formats.h"
#include "files/Nova11LayoutDef.h"
#include "files/Nova11LayoutObject.h"
#include "files/V11LayoutState.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    Nova11::Definition part;
    if (part.Read(data, size))
        TN_FUZZ_CHECK(size >= Nova11::Definition::kSize && data[0] == Nova11::Definition::kTag);
    Nova11::LayoutDef layout;
    layout.Read(data, size, size && (data[0] & 2));
    // The line read takes width 1; one cut off keeps the default hairline.
    TN_FUZZ_CHECK(layout.GetLineStyle().width == 1 || layout.GetLineStyle().width == -1);
    Vireo::SwapIStream formats(std::vector<uint8_t>(data, data + size));
    Nova11::TNumericStyle number;
    Nova11::TDateStyle date;
    Nova11::TTimeStyle time;
    number.Read(formats);
    date.Read(formats);
    time.Read(formats);
    TN_FUZZ_CHECK(number.currency.size() <= 6 && number.trueText.size() <= 8 && time.twentyFourHourText.size() <= 10);
    TN_FUZZ_CHECK(formats.Failed() == (size < Nova11::TNumericStyle::kSize + Nova11::TDateStyle::kSize
        + Nova11::TTimeStyle::kSize));
    Vireo::SwapIStream in(std::vector<uint8_t>(data, data + size));
    const bool converting = size && (data[0] & 1);
    Nova11::LayoutObject object;
    Vireo::V11LayoutState state;
    size_t before = in.Remaining();
    while (object.Read(in, converting)) {
        Vireo::V11ObjectState record;
        record.record = object;
        state.objects.push_back(record);
        TN_FUZZ_CHECK(in.Remaining() < before);
        TN_FUZZ_CHECK(object.GetExcessCount() <= Nova11::LayoutObject::kAreaSize);
        if (converting)
            TN_FUZZ_CHECK(!(object.GetFlags() & 0x00400000));
        (void)Nova11::LayoutObject::ToKey(object.GetKey());
        before = in.Remaining();
        if (in.AtEnd())
            break;
    }
    // The records' tree: parents in range and no record its own ancestor.
    if (state.ValidateHierarchy())
        state.ComputePortalChildren();
    const size_t n = state.objects.size();
    for (const Vireo::V11ObjectState& o : state.objects) {
        size_t depth = 0;
        for (int16_t q = o.parent; q >= 0; q = state.objects[size_t(q)].parent) {
            TN_FUZZ_CHECK(size_t(q) < n);
            TN_FUZZ_CHECK(++depth <= n);
        }
    }
    Vireo::SwapIStream attrs(std::vector<uint8_t>(data, data + size));
    Nova11::TLayoutObjectAttrs text;
    Nova11::CFCondition condition;
    if (text.Read(Nova11::LayoutObject(size && (data[0] & 4) ? Nova11::LayoutObject::kField : Nova11::LayoutObject::kText),
            attrs))
        condition.Read(attrs);
    return 0;
}
