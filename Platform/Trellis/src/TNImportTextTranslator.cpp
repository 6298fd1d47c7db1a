/*
 * Reads tab or comma separated text in chunks, decodes it with ICU and splits it into records.
 * Open and OpenBytes set the source, Reread picks the character set, and RestartFile goes through
 * the text once to count columns before it starts over for reading. The parsing methods ask Have
 * for text, which calls DecodeMore, which takes bytes from ReadChunk. m_text and m_pos are the
 * shared window of decoded text, and a decoding error waits in m_failed until the text before it
 * is used up.
 */
#include "Trellis/TNImportTextTranslator.h"

#include "Plinth/UTF8Text.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <atomic>

namespace Vireo {

namespace {

// Zero means kChunkSize. The constructor reads this once, so a change affects translators made
// afterwards.
std::atomic<size_t> g_chunkSize { 0 };

// The bytes that show a mark or UTF-16 by its NULs.
constexpr size_t kPrefixSize = size_t(64) << 10;

constexpr const char* kNulText = "the text holds NUL bytes but is no UTF-16 whose byte order shows";
constexpr const char* kBadBytesText = "the text holds bytes that are not valid in its character set";

// In these sets a NUL byte is an ordinary part of a character, as in the UTF-16 bytes 41 00 for
// "A", so DecodeMore must not stop at one.
bool IsWide(int16_t code)
{
    return code == TNTextCharset::kUTF16 || code == TNTextCharset::kUTF16Swapped || code == TNTextCharset::kUTF32
        || code == TNTextCharset::kUTF32Swapped;
}

}

void TNImportTextTranslator::ConverterCloser::operator()(UConverter* c) const
{
    ucnv_close(c);
}

void TNImportTextTranslator::SetChunkSizeForTesting(size_t bytes)
{
    g_chunkSize = bytes;
}

TNImportTextTranslator::TNImportTextTranslator(QuadChar fileType) : m_type(fileType)
{
    // Merge files have a names row in any case, and SetFirstRowIsNames cannot turn it off.
    m_firstRowNames = fileType == TNTranslationData::FTMerge;
    // A negative value means that no set was chosen and Choose has to find one.
    m_characterSet = -1;
    const size_t chunk = g_chunkSize;
    m_chunk = chunk ? chunk : kChunkSize;
}

TNImportTextTranslator::~TNImportTextTranslator() = default;

void TNImportTextTranslator::SetFirstRowIsNames(bool names)
{
    m_firstRowNames = m_type == TNTranslationData::FTMerge || names;
}

Error TNImportTextTranslator::Open(const std::filesystem::path& path)
{
    m_path = path;
    m_inMemory = false;
    m_bytes.clear();
    // Opening a stream that is still open fails, so the previous source is closed first.
    m_file.close();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    if (size > kMaxFileSize)
        return Fail(kBadSource, path, 0, "the file is too large to import");
    m_file.open(path, std::ios::binary);
    if (!m_file)
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    // This size bounds the later reads, so text appended to the file after this point is not read.
    m_size = size_t(size);
    return Reread();
}

Error TNImportTextTranslator::OpenBytes(std::string bytes, const std::filesystem::path& name)
{
    m_path = name;
    m_file.close();
    m_inMemory = true;
    m_bytes = std::move(bytes);
    m_size = m_bytes.size();
    return Reread();
}

Error TNImportTextTranslator::Rewind()
{
    m_read = 0;
    if (m_inMemory)
        return {};
    // A short read leaves the stream in a failed state in which seekg does nothing, so the state
    // is cleared first.
    m_file.clear();
    m_file.seekg(0);
    if (!m_file)
        return Fail(kUnreadable, m_path, 0, "the file cannot be read");
    return {};
}

// Empty bytes without an error mean the end. With 10 bytes and a chunk of 4, the calls give 4, 4,
// 2 and then 0 bytes.
Error TNImportTextTranslator::ReadChunk(std::string& bytes)
{
    bytes.clear();
    if (m_read >= m_size)
        return {};
    const size_t want = std::min(m_chunk, m_size - m_read);
    if (m_inMemory) {
        bytes.assign(m_bytes, m_read, want);
    } else {
        bytes.resize(want);
        m_file.read(bytes.data(), std::streamsize(want));
        // Just a bad stream is an error here; a short read is settled by gcount below.
        if (m_file.bad())
            return Fail(kUnreadable, m_path, 0, "the file cannot be read");
        bytes.resize(size_t(m_file.gcount()));
        // A file cut while it is read ends where it was cut.
        if (bytes.size() < want)
            m_size = m_read + bytes.size();
    }
    m_read += bytes.size();
    return {};
}

// Settles m_taken from the first bytes, reading on through the source only if they do not decide.
// It may leave the read position anywhere, so Begin rewinds afterwards.
Error TNImportTextTranslator::Choose(const std::string& head)
{
    // A mark, or NUL bytes, fix the set; otherwise the chosen one wins.
    const bool cut = m_size > head.size();
    const std::string_view h = head;
    const int mark = TNTextCharset::CheckForUnicodeHeader(h);
    // A head cut from a longer file may end inside a two-byte unit, so an odd last byte is left
    // out: 65537 bytes are judged as 65536.
    const int16_t wide = mark == TNTextCharset::kNoMark
        ? TNTextCharset::DetectUTF16(cut ? h.substr(0, h.size() & ~size_t(1)) : h)
        : int16_t(-1);
    m_fixed = mark != TNTextCharset::kNoMark || wide != -1;
    int16_t code = TNTextCharset::CodeOfMark(mark);
    if (!m_fixed && m_characterSet >= 0)
        code = m_characterSet;
    else if (code < 0 && wide != -1)
        code = wide;
    if (code == TNTextCharset::kUndecided)
        return Fail(kBadSource, m_path, 0, kNulText);
    // When the head is the whole file it can be judged at once; a longer file goes to the scan
    // below.
    if (code < 0 && !cut)
        code = TNTextCharset::Detect(h, TNTextCharset::kWindows);
    if (code < 0) {
        // UTF-8 only when the whole file is valid UTF-8 with a byte above 127.
        bool high = false, valid = true;
        std::string carry, bytes;
        if (Error e = Rewind())
            return e;
        while (valid) {
            if (Error e = ReadChunk(bytes))
                return e;
            for (char c : bytes)
                high = high || uint8_t(c) > 127;
            carry += bytes;
            // A chunk may end inside a character: if it stops after E2 82, those bytes stay in
            // carry until the next chunk brings AC. At the end nothing more can come, so whatever
            // is left is checked as it stands and an unfinished character makes the file invalid.
            const size_t whole = bytes.empty() ? carry.size() : TNTextCharset::WholeUTF8Length(carry);
            valid = UTF8Text::IsWellFormed(std::string_view(carry).substr(0, whole));
            carry.erase(0, whole);
            if (bytes.empty())
                break;
        }
        code = high && valid ? int16_t(TNTextCharset::kUTF8) : int16_t(TNTextCharset::kWindows);
    }
    m_taken = code;
    return {};
}

// Puts the decoder back at the top of the source. With detect false the set found earlier is kept,
// so that repeated passes decode alike.
Error TNImportTextTranslator::Begin(bool detect)
{
    m_text.clear();
    m_pos = 0;
    m_breaks = 0;
    m_lastCR = false;
    m_failed = {};
    m_failedReached = false;
    m_flushed = false;
    m_progress = 0;
    m_bytesPerChar = 1;
    m_converter.reset();
    if (Error e = Rewind())
        return e;
    std::string head;
    const size_t chunk = m_chunk;
    // The head must be long enough to judge even when chunks are small, so the chunk size is
    // raised for this one read. It is put back before the error is looked at, so that a failed
    // read does not leave it raised.
    m_chunk = std::max(chunk, kPrefixSize);
    Error read = ReadChunk(head);
    m_chunk = chunk;
    if (read)
        return read;
    if (detect || m_taken < 0)
        if (Error e = Choose(head))
            return e;
    // Choose and the head read have moved the position.
    if (Error e = Rewind())
        return e;
    const char* name = TNTextCharset::ConverterName(m_taken);
    UErrorCode status = U_ZERO_ERROR;
    m_converter.reset(name ? ucnv_open(name, &status) : nullptr);
    if (!m_converter || U_FAILURE(status))
        return Fail(kBadSource, m_path, 1, kBadBytesText);
    // By default ICU replaces bad bytes with a substitute character. Stopping instead lets
    // DecodeMore report them.
    ucnv_setToUCallBack(m_converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    m_wide = IsWide(m_taken);
    // A mark of the set is no text.
    const int mark = TNTextCharset::CheckForUnicodeHeader(head);
    // The mark is skipped only if it belongs to the set in use; a UTF-8 mark, for one, makes
    // reading start at byte 3.
    if (TNTextCharset::CodeOfMark(mark) == m_taken)
        m_read = TNTextCharset::HeaderLength(mark);
    if (!m_inMemory) {
        m_file.clear();
        m_file.seekg(std::streamoff(m_read));
    }
    return {};
}

// An estimate in bytes: with 1000 bytes read and 100 characters waiting at 2 bytes each, it gives
// 800. The ratio changes from chunk to chunk, so the highest value so far is kept and progress
// never runs backwards within a pass.
int64_t TNImportTextTranslator::GetProgress() const
{
    // The bytes read less those of the text not yet read.
    const double ahead = double(m_text.size() - m_pos) * m_bytesPerChar;
    const int64_t at = std::max<int64_t>(0, int64_t(m_read) - int64_t(ahead));
    m_progress = std::max(m_progress, at);
    return m_progress;
}

// Keeps the line number of the decoding position, which runs ahead of the parser's m_nextLine. For
// "a", CR, LF, "b", LF it counts 3 characters less 1 pair, so 2 breaks.
void TNImportTextTranslator::CountBreaks(const char16_t* text, size_t size)
{
    // An empty chunk must leave m_lastCR alone, or a CR LF pair split around it would count twice.
    if (size == 0)
        return;
    // Every CR and LF, less the LFs of CR LF pairs (one may start in the
    // last chunk).
    int64_t breaks = 0, pairs = m_lastCR && text[0] == u'\n';
    for (size_t i = 0; i < size; ++i)
        breaks += (text[i] == u'\r') + (text[i] == u'\n');
    for (size_t i = 1; i < size; ++i)
        pairs += text[i] == u'\n' && text[i - 1] == u'\r';
    m_breaks += breaks - pairs;
    m_lastCR = text[size - 1] == u'\r';
}

void TNImportTextTranslator::DecodeFailed(int16_t code, const char* what)
{
    m_failed = Fail(code, m_path, m_breaks + 1, what);
    // The detail is set aside because parsing the text before the bad byte may fail too and
    // overwrite m_errorDetail.
    m_failedDetail = m_errorDetail;
}

// Adds the next chunk to m_text and returns false once nothing more can come. It may return true
// without new text, when a chunk ends inside a character, so callers must loop.
bool TNImportTextTranslator::DecodeMore()
{
    if (m_failed || m_flushed || !m_converter)
        return false;
    std::string bytes;
    if (Error e = ReadChunk(bytes)) {
        m_failed = e;
        m_failedDetail = m_errorDetail;
        return false;
    }
    const bool last = m_read >= m_size;
    // NUL bytes are no text of an 8-bit or multi-byte set.
    size_t nul = m_wide ? std::string::npos : bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    // Text already parsed is dropped here, so positions and pointers into m_text do not outlive a
    // call.
    if (m_pos > 0) {
        m_text.erase(0, m_pos);
        m_pos = 0;
    }
    const size_t start = m_text.size();
    size_t done = start;
    // One unit per byte and a little more usually suffices; the loop enlarges the buffer when ICU
    // reports an overflow, and goes on from where src and dst stopped.
    m_text.resize(start + bytes.size() + 8);
    const char* src = bytes.data();
    const char* srcEnd = src + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    while (true) {
        UChar* dst = reinterpret_cast<UChar*>(m_text.data()) + done;
        UChar* dstEnd = reinterpret_cast<UChar*>(m_text.data()) + m_text.size();
        status = U_ZERO_ERROR;
        // Flushing on the last chunk turns an unfinished character into an error. Before that, ICU
        // holds its bytes for the next call, and a chunk cut at a NUL is not flushed, since its
        // own error follows.
        ucnv_toUnicode(m_converter.get(), &dst, dstEnd, &src, srcEnd, nullptr, last && nul == std::string::npos,
            &status);
        done = size_t(dst - reinterpret_cast<UChar*>(m_text.data()));
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        m_text.resize(m_text.size() + size_t(srcEnd - src) + 8);
    }
    m_text.resize(done);
    if (done > start)
        m_bytesPerChar = double(bytes.size()) / double(done - start);
    CountBreaks(m_text.data() + start, done - start);
    // The text before a bad byte is read first: an error in it is met
    // first whatever the chunk size.
    if (U_FAILURE(status))
        DecodeFailed(kBadSource, kBadBytesText);
    else if (nul != std::string::npos)
        DecodeFailed(kBadSource, kNulText);
    else
        m_flushed = last;
    // Text decoded ahead of a failure is still handed out; the next call then returns false.
    return done > start || !m_failed;
}

// Makes sure that the character at m_pos + ahead is decoded. It may shift m_text and m_pos, so
// characters must be read again through m_pos afterwards. m_failedReached is set here alone, when
// the text has run out because of a failure and not at a normal end.
bool TNImportTextTranslator::Have(size_t ahead)
{
    while (m_pos + ahead >= m_text.size())
        if (!DecodeMore()) {
            m_failedReached = bool(m_failed);
            return false;
        }
    return true;
}

// A new source makes the column count stale and needs its character set found again.
Error TNImportTextTranslator::Reread()
{
    m_counted = false;
    if (Error e = Begin(true))
        return e;
    return RestartFile();
}

Error TNImportTextTranslator::RestartFile()
{
    std::vector<unistring> values;
    bool end = false;
    // Later restarts skip this pass. As it parses the whole source, malformed text shows up here,
    // before a record is handed out.
    if (!m_counted) {
        // The column count is that of the widest record.
        if (Error e = Begin(false))
            return e;
        m_nextLine = 1;
        // Values are counted here, not kept.
        m_countOnly = true;
        Error e = CountColumns();
        // Cleared before the error is checked, so that a failed count does not leave later reads
        // dropping their text.
        m_countOnly = false;
        if (e)
            return e;
        m_counted = true;
    }
    if (Error e = Begin(false))
        return e;
    m_nextLine = 1;
    m_line = 0;
    m_columnNames.clear();
    if (m_firstRowNames) {
        if (Error e = ReadRecord(values, end))
            return e;
        m_columnNames = values;
    }
    return {};
}

// Follows the same quoting and line break rules as ReadFields, and the two must stay in step or
// the count will not fit the records. In comma text, a,"b,c",d has 3 fields, because ReadQuoted
// takes the inner comma.
Error TNImportTextTranslator::CountColumns()
{
    m_columnCount = 0;
    const bool tab = m_type == TNTranslationData::FTTabSep;
    const char16_t sep = tab ? u'\t' : u',';
    // A decoding error wins over what the cut text looked like.
    const auto failed = [&](Error e) {
        if (!m_failedReached)
            return e;
        m_errorDetail = m_failedDetail;
        return m_failed;
    };
    while (Have()) {
        m_line = m_nextLine;
        // An empty line still counts as a record with one field.
        size_t fields = 1;
        bool fieldStart = true;
        while (m_pos < m_text.size() || Have()) {
            const char16_t c = m_text[m_pos];
            if (!tab && fieldStart && c == u'"') {
                std::u16string ignored;
                if (Error e = ReadQuoted(ignored))
                    return failed(e);
                if (Have() && m_text[m_pos] != sep && m_text[m_pos] != u'\r' && m_text[m_pos] != u'\n')
                    return failed(Fail(kBadSource, m_path, m_line, "a quoted value is followed by other text"));
                fieldStart = false;
                continue;
            }
            ++m_pos;
            if (c == sep) {
                ++fields;
                fieldStart = true;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && Have() && m_text[m_pos] == u'\n')
                    ++m_pos;
                ++m_nextLine;
                break;
            } else {
                fieldStart = false;
            }
        }
        if (m_failedReached)
            return failed({});
        m_columnCount = std::max(m_columnCount, fields);
    }
    return failed({});
}

Error TNImportTextTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    return ReadRecord(values, end);
}

// Takes characters that need no handling in one go. Callers make sure with Have that a character
// is there. A run also ends where the decoded text ends, so the value may go on in the next chunk.
inline bool TNImportTextTranslator::TakePlainRun(std::u16string& value, char16_t special)
{
    const char16_t* from = m_text.data() + m_pos;
    const char16_t* to = from;
    for (const char16_t* end = m_text.data() + m_text.size();
         to < end && *to != special && *to != u'\r' && *to != u'\n' && *to != u'\v'; ++to) {}
    if (to == from)
        return false;
    // Counting, a value's first character tells it is not empty.
    if (!m_countOnly)
        value.append(from, to);
    else if (value.empty())
        value += *from;
    m_pos += size_t(to - from);
    return true;
}

// Reads up to and past the closing quote. A doubled quote stands for one, so "a""b" gives a"b.
Error TNImportTextTranslator::ReadQuoted(std::u16string& value)
{
    // At the opening quote.
    ++m_pos;
    while (true) {
        // m_line is still the line on which the record began, and that is the one reported.
        if (!Have())
            return Fail(kBadSource, m_path, m_line, "a quoted value is not closed");
        if (TakePlainRun(value, u'"'))
            continue;
        char16_t c = m_text[m_pos++];
        if (c == u'"') {
            if (Have() && m_text[m_pos] == u'"') {
                if (!m_countOnly || value.empty())
                    value += u'"';
                ++m_pos;
                continue;
            }
            return {};
        }
        // Breaks inside quotes move the line number too. The CR of a CR LF pair is passed over, as
        // its LF is counted next.
        if (c == u'\n' || (c == u'\r' && !(Have() && m_text[m_pos] == u'\n')))
            ++m_nextLine;
        // A vertical tab stands for a line break inside a value and becomes a CR.
        if (!m_countOnly || value.empty())
            value += c == u'\v' ? u'\r' : c;
    }
}

Error TNImportTextTranslator::ReadRecord(std::vector<unistring>& values, bool& end)
{
    // Once reached, a failure is returned again on each call until Begin clears it.
    Error e = m_failedReached ? m_failed : ReadFields(values, end);
    if (m_failedReached) {
        // A read or decoding error wins over what the cut text looked like.
        values.clear();
        end = false;
        m_errorDetail = m_failedDetail;
        return m_failed;
    }
    return e;
}

Error TNImportTextTranslator::ReadFields(std::vector<unistring>& values, bool& end)
{
    end = !Have();
    if (end) {
        values.clear();
        return {};
    }
    m_line = m_nextLine;
    const bool tab = m_type == TNTranslationData::FTTabSep;
    const char16_t sep = tab ? u'\t' : u',';
    // The strings of the values keep their buffers from record to record:
    // each value read takes the place of the one before, which is read into
    // next.
    size_t taken = 0;
    std::u16string& value = m_value;
    value.clear();
    const auto take = [&] {
        // Swapping hands the old string's buffer to the next value, which saves an allocation per
        // field.
        if (taken < values.size())
            values[taken].str().swap(value);
        else
            values.emplace_back(std::move(value));
        ++taken;
        value.clear();
    };
    const auto last = [&] {
        take();
        // Values left over from a longer record before this one are cut off.
        values.resize(taken);
    };
    while (true) {
        // A quote opens a quoted value only at its start; in a"b it is plain text. Tab separated
        // text has no quoting at all.
        if (!tab && Have() && m_text[m_pos] == u'"' && value.empty()) {
            if (Error e = ReadQuoted(value)) {
                values.resize(taken);
                return e;
            }
            if (Have() && m_text[m_pos] != sep && m_text[m_pos] != u'\r' && m_text[m_pos] != u'\n') {
                values.resize(taken);
                return Fail(kBadSource, m_path, m_line, "a quoted value is followed by other text");
            }
        }
        // The last record needs no line break. Text ending in "a," gives two values, "a" and an
        // empty one.
        if (!Have()) {
            last();
            return {};
        }
        if (TakePlainRun(value, sep))
            continue;
        // Besides separators and breaks, just a vertical tab can arrive here, since TakePlainRun
        // took the rest.
        char16_t c = m_text[m_pos++];
        if (c == sep) {
            take();
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && Have() && m_text[m_pos] == u'\n')
                ++m_pos;
            ++m_nextLine;
            last();
            return {};
        }
        // Counting, a value's first character tells it is not empty.
        if (!m_countOnly || value.empty())
            value += c == u'\v' ? u'\r' : c;
    }
}

}
