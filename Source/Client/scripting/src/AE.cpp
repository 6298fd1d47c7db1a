/*
 * Converts between Apple event descriptors and the program's own values: text, URLs, field and
 * cell keys, and error codes. Text readers end in ExtractUniStringFromAEDesc, which comparing and
 * list joining build on, and numeric keys go through ReadID. Most helpers throw an OSErr on bad
 * input, while the AE_ conversions return one. Functions that replace a descriptor build the new
 * value first, so a failed conversion leaves the old one in place. For errors, AE_TNToAEErr picks
 * the event code and AE_GetAEErrorString finds the text for such a code.
 */
#include "scripting/AE.h"

#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "AEThrow.h"
#include "scripting/UAEDesc.h"
#include "scripting/UExtractFromAEDesc.h"

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int16_t kAEErrorStrings = 329;

std::u16string UTF16Of(const AEDesc& desc)
{
    // Clearing the low bit drops an odd trailing byte: 5 bytes give 4, which is 2 UTF-16 units.
    const size_t size = AEGetDescDataSize(&desc) & ~size_t(1);
    std::u16string text(size / 2, u'\0');
    AEGetDescData(&desc, text.data(), size);
    // Text ends at the first zero unit, so a terminator sent along with the data does not become
    // part of the string.
    if (size_t zero = text.find(u'\0'); zero != std::u16string::npos)
        text.resize(zero);
    return text;
}

std::string BytesOf(const AEDesc& desc)
{
    std::string bytes(AEGetDescDataSize(&desc), '\0');
    AEGetDescData(&desc, bytes.data(), bytes.size());
    return bytes;
}

std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end is copied as it stands. The
        // uint8_t casts matter because isxdigit is undefined for negative char values.
        const bool escape = text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1]))
            && std::isxdigit(uint8_t(text[i + 2]));
        if (!escape) {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(char(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
        // Skips the two digits; the loop steps over the percent sign. Decoded output is not
        // scanned again, so "%2541" becomes "%41" and not "A".
        i += 2;
    }
    return out;
}

}

bool ExtractUniStringFromAEDesc(const AEDesc& desc, Vireo::unistring& text, bool* isUnicode)
{
    // Reports the type the sender used, before any coercion: UTF-8 text counts as Unicode although
    // it is coerced below.
    if (isUnicode) {
        const DescType t = desc.descriptorType;
        *isUnicode = t == typeUTF16ExternalRepresentation || t == typeUTF8Text || t == typeUnicodeText;
    }
    if (desc.descriptorType == typeUnicodeText) {
        text = UTF16Of(desc);
        return true;
    }
    AEDesc coerced;
    if (AECoerceDesc(&desc, typeUnicodeText, &coerced) == noErr) {
        text = UTF16Of(coerced);
        return true;
    }
    // Reached only when coercion to Unicode failed; the raw bytes are then read as UTF-8. Other
    // types get one more try through typeChar before errAETypeError is thrown, so the function
    // either returns true or throws.
    if (desc.descriptorType == typeChar) {
        text = Vireo::unistring::FromUTF8(BytesOf(desc));
        return true;
    }
    if (AECoerceDesc(&desc, typeChar, &coerced) != noErr)
        ThrowOSErr(errAETypeError);
    text = Vireo::unistring::FromUTF8(BytesOf(coerced));
    return true;
}

bool ExtractURLFromAEDesc(const AEDesc& desc, Vireo::unistring& url)
{
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(desc, text);
    // The split comes before decoding, so an escaped "%3F" in the path cannot start a query. The
    // query keeps its question mark and its escapes: "a%20b?c=%20d" becomes "a b?c=%20d".
    const size_t query = text.find(u'?');
    const Vireo::unistring path = query == Vireo::unistring::npos ? text : text.substr(0, query);
    url = Vireo::unistring::FromUTF8(PercentDecoded(path.ToUTF8()));
    if (query != Vireo::unistring::npos)
        url += std::u16string_view(text.str()).substr(query);
    return true;
}

DescType GetBestType(const AEDesc& requested)
{
    // Only a list is opened, and its first item wins; UAppleEventsMgr::sAnyType therefore yields
    // "****". An empty list has no first item and throws.
    if (requested.descriptorType != typeAEList)
        return requested.descriptorType;
    AEDesc first;
    ThrowIfOSErr(AEGetNthDesc(&requested, 1, typeType, nullptr, &first));
    DescType type = 0;
    AEGetDescData(&first, &type, sizeof type);
    return type;
}

OSErr AE_ChangeDescType(AEDesc* desc, DescType type)
{
    if (desc->descriptorType == type)
        return noErr;
    // For typeNull this stays empty, so the change simply clears the descriptor.
    AEDesc converted;
    if (type != typeNull)
        if (OSErr e = AECoerceDesc(desc, type, &converted))
            return e;
    // The old data is released only after the coercion succeeded. An error from here is still
    // returned, but by then the descriptor holds the new value.
    OSErr e = AEDisposeDesc(desc);
    *desc = std::move(converted);
    return e;
}

OSErr AE_ConvertDescType(const AEDesc* source, DescType type, AEDesc* target)
{
    if (source->descriptorType == type)
        return AEDuplicateDesc(source, target);
    AEDesc converted;
    // Reports errAETypeError whatever the manager's reason was, unlike AE_ChangeDescType, which
    // passes the reason on.
    if (AECoerceDesc(source, type, &converted) != noErr)
        return errAETypeError;
    *target = std::move(converted);
    return noErr;
}

bool CompareAsUnicodeText(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    Vireo::unistring left, right;
    ExtractUniStringFromAEDesc(lhs, left);
    ExtractUniStringFromAEDesc(rhs, right);
    // A shorter left side can neither equal, begin with, contain nor end with the right one: "ab"
    // against "abc" is false at once.
    if (left.size() < right.size())
        return false;
    switch (op) {
    case FourCharCode("=   "):
        return left == right;
    case FourCharCode("bgwt"):
        return left.starts_with(right);
    case FourCharCode("cont"):
        return left.find(right) != Vireo::unistring::npos;
    case FourCharCode("ends"):
        return left.ends_with(right);
    default:
        return false;
    }
}

namespace {

uint64_t ReadID(const AEDesc& desc)
{
    double id = 0;
    UExtractFromAEDesc::TheData(desc, typeIEEE64BitFloatingPoint, &id, sizeof id);
    // Written as a negation so that NaN is refused too. The upper limit lies just under 2^64,
    // about 1.845e19, which keeps the cast below defined.
    if (!(id >= 0) || id > 1.8e19)
        ThrowOSErr(errAEWrongDataType);
    return static_cast<uint64_t>(id);
}

}

void GetDBFieldSpecFromAE(const AEDesc& desc, uint64_t tableKey, Vireo::DBFieldSpec& spec)
{
    // A single number is a field of the table given by the caller, in repetition 1. A list names
    // its own occurrence and ignores tableKey: {5, 12} is field 12 of occurrence 5, repetition 1,
    // and {5, 12, 3} is its repetition 3.
    if (desc.descriptorType != typeAEList) {
        spec = { tableKey, ReadID(desc), 1 };
        return;
    }
    long count = 0;
    ThrowIfOSErr(AECountItems(&desc, &count));
    if (count != 2 && count != 3)
        ThrowOSErr(errAEWrongDataType);
    AEDesc item;
    ThrowIfOSErr(AEGetNthDesc(&desc, 1, typeWildCard, nullptr, &item));
    spec.alias = ReadID(item);
    ThrowIfOSErr(AEGetNthDesc(&desc, 2, typeWildCard, nullptr, &item));
    spec.field = ReadID(item);
    spec.repetition = 1;
    if (count == 3) {
        ThrowIfOSErr(AEGetNthDesc(&desc, 3, typeWildCard, nullptr, &item));
        UExtractFromAEDesc::TheData(item, typeSInt16, &spec.repetition, sizeof spec.repetition);
    }
}

void GetDBCellSpecFromAE(const AEDesc& desc, uint64_t tableKey, uint64_t& recordKey, Vireo::DBFieldSpec& spec)
{
    long count = 0;
    if (desc.descriptorType != typeAEList || AECountItems(&desc, &count) != noErr || count != 2)
        ThrowOSErr(errAEWrongDataType);
    AEDesc item;
    ThrowIfOSErr(AEGetNthDesc(&desc, 1, typeWildCard, nullptr, &item));
    recordKey = ReadID(item);
    ThrowIfOSErr(AEGetNthDesc(&desc, 2, typeWildCard, nullptr, &item));
    // The second item may be a number or a list: {7, {5, 12, 3}} gives record 7 and repetition 3
    // of field 12 in occurrence 5, while {7, 12} takes the occurrence from tableKey.
    GetDBFieldSpecFromAE(item, tableKey, spec);
}

void CombineAEDesc(AEDesc& desc, int kind)
{
    AEDesc first;
    // An empty list, or a descriptor that has no items, stays as it is.
    if (AEGetNthDesc(&desc, 1, typeWildCard, nullptr, &first) != noErr)
        return;
    long count = 0;
    AECountItems(&desc, &count);
    const DescType type = first.descriptorType;
    // The first item's type and the requested kind select the branch; a pair that fits neither
    // leaves the list unchanged. The two text types may be mixed within one list.
    if ((type == typeChar || type == typeUnicodeText) && (kind == kCombineWithTabs || kind == kCombineWithReturns)) {
        Vireo::unistring joined;
        for (long i = 1; i <= count; ++i) {
            AEDesc item;
            if (AEGetNthDesc(&desc, i, typeWildCard, nullptr, &item) != noErr
                || (item.descriptorType != typeChar && item.descriptorType != typeUnicodeText))
                return;
            Vireo::unistring text;
            try {
                ExtractUniStringFromAEDesc(item, text);
            } catch (OSErr) {
                return;
            }
            if (i > 1)
                joined += kind == kCombineWithTabs ? u'\t' : u'\r';
            joined += text;
        }
        AEDesc combined;
        // The target is still "null", so AddPtr makes it a single text and not a list of one. The
        // size is in bytes, two for each UTF-16 unit: "a" and "b" joined by a tab take 6.
        UAEDesc::AddPtr(&combined, 0, typeUnicodeText, joined.data(), long(joined.size() * 2));
        AEDisposeDesc(&desc);
        desc = std::move(combined);
        return;
    }
    if (type == typeSInt32 && kind == kCombineSizes) {
        // Summed unsigned because signed overflow is undefined; a total past 32 bits wraps. Sizes
        // 3 and 4 replace the list with the single number 7.
        uint32_t sum = 0;
        for (long i = 1; i <= count; ++i) {
            AEDesc item;
            if (AEGetNthDesc(&desc, i, typeWildCard, nullptr, &item) != noErr || item.descriptorType != typeSInt32
                || AEGetDescDataSize(&item) != sizeof(int32_t))
                return;
            int32_t value = 0;
            AEGetDescData(&item, &value, sizeof value);
            sum += uint32_t(value);
        }
        const int32_t total = int32_t(sum);
        AEDisposeDesc(&desc);
        ThrowIfOSErr(AECreateDesc(typeSInt32, &total, sizeof total, &desc));
    }
}

void AE_GetAEErrorString(OSErr& error, Vireo::unistring& text)
{
    static const std::map<int, int> strings = { { -50, 1323 }, { -108, 1322 }, { -607, 1325 }, { -608, 1326 },
        { -609, 1327 }, { -919, 1324 }, { -1700, 1328 }, { -1701, 1329 }, { -1702, 1330 }, { -1703, 1331 },
        { -1704, 1332 }, { -1705, 1333 }, { -1706, 1334 }, { -1707, 1335 }, { -1708, 1336 }, { -1709, 1337 },
        { -1710, 1338 }, { -1711, 1339 }, { -1712, 1339 }, { -1713, 1341 }, { -1714, 1342 }, { -1715, 1343 },
        { -1716, 1344 }, { -1717, 1345 }, { -1718, 1346 }, { -1719, 1347 }, { -1720, 1348 }, { -1721, 1349 },
        { -1723, 1350 }, { -1725, 1351 }, { -1726, 1352 }, { -1727, 1353 }, { -1728, 1354 }, { -1729, 1355 },
        { -1730, 1362 }, { -1731, 1372 }, { -10000, 1357 }, { -10001, 1369 }, { -10002, 1366 }, { -10003, 1356 },
        { -10004, 1360 }, { -10005, 1368 }, { -10006, 1367 }, { -10007, 1373 }, { -10008, 1371 },
        { -10009, 1359 }, { -10010, 1363 }, { -10011, 1358 }, { -10014, 1370 }, { -10017, 1364 },
        { -10018, 1365 }, { -17005, 1361 }, { -17006, 1374 }, { -17007, 1375 }, { -17008, 1376 } };
    constexpr int kUnknownError = 1321;
    auto at = strings.find(error);
    if (at == strings.end()) {
        // Unlisted codes get the general text followed by the number, and error keeps its value.
        text = XGetResString(kAEErrorStrings, kUnknownError) + Vireo::unistring::FromASCII(std::to_string(error));
        return;
    }
    text = XGetResString(kAEErrorStrings, int16_t(at->second));
    // error is also an output: these two codes serve to pick a text and are then replaced by
    // standard ones. The lookup has to come first, since the new code would select a different
    // string.
    if (error == -17006)
        error = errAEEventFailed;
    else if (error == -17008)
        error = errAEInTransaction;
}

OSErr AE_TNToAEErr(const TNError& error)
{
    // The results have entries in the table of AE_GetAEErrorString, so a text can follow: 404
    // gives -10017, which selects string 1364.
    const int code = error.Code();
    switch (code) {
    case 0:
        return noErr;
    case 1:
        return -1711;
    case 2:
        return -108;
    case 8:
    case 100:
    case 101:
        return errAENoSuchObject;
    case 9:
    case 200:
    case 203:
    case 204:
        return errAEPrivilegeError;
    case 201:
        return -10006;
    case 202:
        return -10005;
    case 300:
    case 301:
        return errAEInTransaction;
    case 400:
    case 407:
    case 509:
    case 510:
    case 511:
    case 513:
        return -17005;
    case 404:
        return -10017;
    default:
        // Covers 500 to 507 as a range; 509, 510, 511 and 513 are listed above. 508 and 512 belong
        // to neither and end as errAEEventFailed.
        if (code >= 500 && code <= 507)
            return -17005;
        return errAEEventFailed;
    }
}
