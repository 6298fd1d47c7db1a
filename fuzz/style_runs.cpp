// The style runs of the clipboard: any bytes load over a text of any
// length to runs that fit it, or to the damage error with the runs as
// they were; loaded runs write back to the same bytes.
#include "FuzzSupport.h"
#include "Plinth/SwapIStream.h"
#include "Plinth/SwapOStream.h"
#include "Plinth/Text.h"

#include <vector>

namespace {

template <typename T>
bool Fits(const Vireo::StyleBuffer<T>& runs, uint32_t length)
{
    for (size_t i = 0; i < runs.RunCount(); ++i) {
        const uint32_t start = runs.GetRun(i).start;
        if (i == 0 ? start != 0 : start <= runs.GetRun(i - 1).start || start >= length)
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte is the text's length; the second chooses the kind of runs.
    Vireo::Text text;
    text.Set(Vireo::unistring(std::u16string(data[0], u'x')));
    const bool paragraphs = data[1] & 1;
    const std::vector<uint8_t> bytes(data + 2, data + size);
    Vireo::SwapIStream in(bytes);
    const Vireo::Error err = paragraphs ? text.LoadParagraphStyles(in) : text.LoadCharacterStyles(in);
    if (err) {
        TN_FUZZ_CHECK(err == Vireo::Text::kErrDamagedStyles);
        TN_FUZZ_CHECK(text.CharacterStyles().IsEmpty() && text.ParagraphStyles().IsEmpty());
        return 0;
    }
    TN_FUZZ_CHECK(Fits(text.CharacterStyles(), text.GetLength()) && Fits(text.ParagraphStyles(), text.GetLength()));
    Vireo::SwapOStream out;
    TN_FUZZ_CHECK(paragraphs ? text.SaveParagraphStyles(out) : text.SaveCharacterStyles(out));
    TN_FUZZ_CHECK(out.Bytes() == bytes);
    return 0;
}
