/*
 * Brings the rows of an outside file into a table of the user's database file. PerformImport
 * drives the run: it gets a translator for the file type, opens the source, settles whether the
 * first row holds names, then makes a table if asked, settles the mapping and stores the records
 * inside one savepoint. The steps share m_options.map, in which place i stands for source column
 * i, and places past the last column receive nothing. Failures are turned into readable text in
 * m_errorDetail, while the error code itself travels back through the return values.
 */
#include "Trellis/TNImportManager.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRecordImporter.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNImportDBaseTranslator.h"
#include "Trellis/TNImportExcel.h"
#include "Trellis/TNImportExcel2007Translator.h"
#include "Trellis/TNImportNativeTranslator.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNImportXMLTranslator.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cctype>

namespace Vireo {

namespace {

// Works byte by byte, so a multibyte UTF-8 letter is not folded as one letter. The unsigned char
// parameter matters because std::tolower is undefined for negative values.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Strips only spaces and tabs, so line breaks and other blanks stay. Text made up of nothing else
// comes back empty, which callers use as the test for a blank cell or heading.
unistring Trimmed(const unistring& s)
{
    std::u16string_view v = s;
    while (!v.empty() && (v.front() == u' ' || v.front() == u'\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == u' ' || v.back() == u'\t'))
        v.remove_suffix(1);
    return unistring(v);
}

}

TNImportManager::TNImportManager(DBFileUser& user) : m_user(&user) {}

TNImportManager::~TNImportManager() = default;

// The three text formats share one class, which is told the type so that it can tell them apart. A
// type that matches nothing gives null.
std::unique_ptr<TNImportTranslator> TNImportManager::Construct(QuadChar type)
{
    if (type == TNTranslationData::FTTabSep || type == TNTranslationData::FTCommaSep
        || type == TNTranslationData::FTMerge)
        return std::make_unique<TNImportTextTranslator>(type);
    if (type == TNTranslationData::FTDBase)
        return std::make_unique<TNImportDBaseTranslator>();
    if (type == TNTranslationData::FTExcel2007)
        return std::make_unique<TNImportExcel2007Translator>();
    if (type == TNTranslationData::FTExcel2003)
        return std::make_unique<TNImportExcel>();
    if (type == TNTranslationData::FTTNNova)
        return std::make_unique<TNImportNativeTranslator>();
    if (type == TNTranslationData::FTXML)
        return std::make_unique<TNImportXMLTranslator>();
    return nullptr;
}

// Goes by the extension alone and does not open the file. Case does not matter, so "DATA.CSV"
// counts as comma separated; a name without an extension gives FTNone.
QuadChar TNImportManager::GuessFileType(const std::filesystem::path& path)
{
    std::string ext = Lower(path.extension().string());
    if (ext == ".csv")
        return TNTranslationData::FTCommaSep;
    if (ext == ".tab" || ext == ".txt" || ext == ".tsv")
        return TNTranslationData::FTTabSep;
    if (ext == ".mer")
        return TNTranslationData::FTMerge;
    if (ext == ".dbf")
        return TNTranslationData::FTDBase;
    if (ext == ".xlsx")
        return TNTranslationData::FTExcel2007;
    if (ext == ".xls")
        return TNTranslationData::FTExcel2003;
    if (ext == ".xml")
        return TNTranslationData::FTXML;
    if (ext == ".tnp12")
        return TNTranslationData::FTTNNova;
    return TNTranslationData::FTNone;
}

Error TNImportManager::Failed(Error e, const char* what)
{
    if (m_translator && !m_translator->GetErrorDetail().empty()) {
        m_errorDetail = m_translator->GetErrorDetail();
        return e;
    }
    std::string text = m_source.filename().string();
    if (m_translator && m_translator->GetLine() > 0)
        text += ", line " + std::to_string(m_translator->GetLine());
    m_errorDetail = unistring::FromUTF8(text + ": " + what);
    return e;
}

// Names the offending field when the error is a validation error with field details to retrieve.
// Otherwise it falls back on a general text. Both go through Failed, so a detail from the
// translator still comes first.
Error TNImportManager::ValueFailed(Error e)
{
    DBFieldError info;
    if (e != DBErr::kValidation || !DBFieldError::Retrieve(e, info) || info.name.empty())
        return Failed(e, "the record cannot be stored");
    std::string what = "the value for the field \"" + info.name.ToUTF8() + "\" does not suit it";
    return Failed(e, what.c_str());
}

// Results of an earlier run are cleared first, but the options are kept, and ImportAsNewTable
// writes the new table and its mapping back into them.
Error TNImportManager::PerformImport(const std::filesystem::path& source, QuadChar fileType)
{
    m_source = source;
    m_added = m_updated = 0;
    m_stored.clear();
    m_longLines.clear();
    m_errorDetail = {};
    if (fileType == TNTranslationData::FTAllAvailable || fileType == TNTranslationData::FTNone)
        fileType = GuessFileType(source);
    m_translator = CreateTranslator(fileType);
    if (!m_translator)
        return Failed(Error(TNImportTranslator::kBadSource), "files of this type cannot be imported");
    // The settings below go in before Open, because the native translator opens its database with
    // the account information during Open.
    m_translator->SetCharacterSet(int16_t(m_options.characterSet));
    if (auto* native = dynamic_cast<TNImportNativeTranslator*>(m_translator.get()))
        native->SetAuthentication(m_sourceInfo);
    if (m_worksheet) {
        if (auto* book = dynamic_cast<TNImportExcel2007Translator*>(m_translator.get()))
            book->GetProfile() = *m_worksheet;
        if (auto* book = dynamic_cast<TNImportExcel*>(m_translator.get()))
            book->GetProfile() = *m_worksheet;
        m_translator->SetExecutionMode(!m_askWorksheet);
    }
    if (Error e = m_translator->Open(source)) {
        // The user cancelled a question the source asked.
        if (e == kCancelled && m_translator->GetErrorDetail().empty())
            return e;
        return Failed(e, "the file cannot be read");
    }
    // Only these types go through the question about names. The native translator, for one, takes
    // its column names from the fields and sets its own flag when constructed.
    if (fileType == TNTranslationData::FTTabSep || fileType == TNTranslationData::FTCommaSep
        || fileType == TNTranslationData::FTExcel2007 || fileType == TNTranslationData::FTExcel2003) {
        // A preset answer is used without asking. Otherwise the guess goes to
        // SpecifyFirstRowIsNames, and a false result from it cancels the import.
        bool names = m_firstRowNames ? *m_firstRowNames : GuessFirstRowIsNames();
        if (!m_firstRowNames && !SpecifyFirstRowIsNames(names))
            return Error(kCancelled);
        // The restart makes the translator begin the file again with the flag set.
        if (names) {
            m_translator->SetFirstRowIsNames(true);
            if (Error e = m_translator->RestartFile())
                return Failed(e, "the file cannot be read");
        }
    }
    // This refusal comes before the savepoint, so nothing has to be undone.
    if (m_options.mode == TNImportOptions::kUpdateExisting)
        return Failed(Error(kModeUnavailable), "updating records in found-set order is not available");
    // One savepoint holds a new table and every record, so that a failure
    // or Cancel leaves the file as it was.
    DBFile& file = m_user->GetFile();
    if (Error e = file.BeginSavepoint())
        return Failed(e, "the file cannot be changed");
    // From here to EndSavepoint errors are gathered in e instead of returned, since an early
    // return would leave the savepoint open. Each step runs only while e is clear.
    Error e;
    if (m_options.table == TNImportOptions::KNewTable) {
        e = ImportAsNewTable();
        if (e && m_errorDetail.empty())
            Failed(e, "the new table cannot be made");
    }
    if (!e) {
        // A cancel sets no error text, so that it is not shown as a failure; a detail set further
        // down is not overwritten.
        e = SpecifyMapping();
        if (e && e != kCancelled && m_errorDetail.empty())
            Failed(e, "the fields cannot be mapped");
    }
    // The mapping may have browsed the source.
    if (!e && (e = m_translator->RestartFile()))
        Failed(e, "the file cannot be read");
    if (!e)
        e = StoreRecords();
    // A clear e keeps the changes; an error rolls back the new table and the records together.
    Error end = file.EndSavepoint(!e);
    // The records counted before the failure are gone after the rollback, so the counts and the
    // list must not report them.
    if (e) {
        m_added = m_updated = 0;
        m_stored.clear();
        return e;
    }
    return end ? Failed(end, "the records cannot be saved") : Error();
}

// Reads one row and rewinds. For a new table the row counts as names if no filled cell reads as a
// number: "Name, City" passes, "Smith, 42" does not. For an existing table a single cell that
// names one of its fields is enough. Blank cells are passed over in both cases.
bool TNImportManager::GuessFirstRowIsNames()
{
    std::vector<unistring> first;
    bool end = false;
    // The tests run in order, so the rewind happens only after a row was really read. An error or
    // an empty source means no names.
    if (m_translator->NextRecord(first, end) || end || m_translator->RestartFile())
        return false;
    DBSchema& schema = m_user->GetSchema();
    if (m_options.table == TNImportOptions::KNewTable) {
        for (const unistring& v : first) {
            DBData d;
            if (!Trimmed(v).empty() && !d.SetAsText(Trimmed(v), DBDataType::kNumber))
                return false;
        }
        return true;
    }
    // Zero stands for an alias without a table, in which case nothing can match and the answer is
    // no.
    uint64_t table = schema.GetAliasTable(m_options.table);
    for (const unistring& v : first)
        if (table && !Trimmed(v).empty() && schema.FindField(table, Trimmed(v)))
            return true;
    return false;
}

// Makes a free table name from the file name. "2024-sales.csv" becomes "2024_sales", then "Table
// 2024_sales" because a name may not begin with a digit here, and "Table 2024_sales 2" if that is
// taken. Only ASCII characters are replaced; others are kept as they are.
unistring TNImportManager::NewTableName(const std::filesystem::path& source) const
{
    std::u16string base = unistring::FromUTF8(source.stem().string()).str();
    // Table names keep letters, digits, spaces and underscores.
    for (char16_t& c : base)
        if (c < 0x80 && !std::isalnum(int(c)) && c != u' ' && c != u'_')
            c = u'_';
    // Spaces and underscores are cut from both ends. A stem with nothing else in it leaves an
    // empty base, and the name falls back to "Table".
    size_t first = base.find_first_not_of(u" _");
    base = first == std::u16string::npos ? std::u16string() : base.substr(first, base.find_last_not_of(u" _") - first + 1);
    unistring trimmed = base.empty() ? unistring(u"Table")
        : base[0] < 0x80 && std::isdigit(int(base[0])) ? unistring(u"Table ") + unistring(base)
                                                         : unistring(base);
    DBSchema& schema = m_user->GetSchema();
    unistring name = trimmed;
    // The name must be free as a table and as an alias, since ImportAsNewTable has CreateTable
    // make both.
    for (int n = 2; schema.FindTable(name) || schema.FindTableAlias(name); ++n)
        name = trimmed + unistring(u" ") + unistring::FromUTF8(std::to_string(n));
    return name;
}

// Makes one field for each source column and maps it to that column. It relies on the savepoint of
// PerformImport to remove a half-made table when a field cannot be created.
Error TNImportManager::ImportAsNewTable()
{
    DBSchema& schema = m_user->GetSchema();
    uint64_t table = 0;
    uint64_t alias = 0;
    if (Error e = schema.CreateTable(NewTableName(m_source), table, &alias))
        return e;
    const auto& names = m_translator->GetColumnNames();
    const auto types = m_translator->GetColumnTypes();
    m_options.map.clear();
    // Names and types may be shorter than the column count, so both are checked against i before
    // use.
    for (size_t i = 0; i < m_translator->GetColumnCount(); ++i) {
        unistring name = i < names.size() ? Trimmed(names[i]) : unistring();
        // A column without a heading is named by its place counted from 1, so the third becomes
        // "f3".
        if (name.empty())
            name = unistring::FromUTF8(std::string("f").append(std::to_string(i + 1)));
        unistring unique = name;
        // Repeated headings get a number: a second "Name" becomes "Name 2".
        for (int n = 2; schema.FindField(table, unique); ++n)
            unique = name + unistring(u" ") + unistring::FromUTF8(std::to_string(n));
        uint64_t field = 0;
        DBFieldDefinition def;
        if (i < types.size())
            def.dataType = types[i];
        if (Error e = schema.CreateField(table, unique, def, field))
            return e;
        m_options.map.push_back({ field, TNImportFieldMapEntry::kImport, false });
    }
    // From here on the new table is treated like an existing one: StoreRecords and the mapping
    // methods find it through this alias.
    m_options.table = alias;
    m_options.madeNewTable = true;
    return {};
}

// A map that is already filled is left alone, which also keeps the one ImportAsNewTable built.
// Otherwise columns are matched by name if the source has names, and by creation order if not.
Error TNImportManager::GenerateDefaultMapping()
{
    if (!m_options.map.empty())
        return {};
    if (!m_translator->GetColumnNames().empty())
        return ReorderByNameMatching();
    return RebuildOrder(kCreationOrder);
}

// False for field 0, for a field whose definition cannot be read, and for every kind but kNormal.
// The order of the tests matters, as def is filled only once the read has succeeded.
bool TNImportManager::CanReceiveData(uint64_t field) const
{
    DBSchema& schema = m_user->GetSchema();
    DBFieldDefinition def;
    return field && !schema.GetFieldDefinition(schema.GetAliasTable(m_options.table), field, def)
        && def.kind == DBFieldDefinition::kNormal;
}

// The place is the index in the map and so the source column. With three columns, place 2 is
// imported if its field can receive data, while place 3 has no column and is not. Without a
// translator there are no columns.
TNImportFieldMapEntry TNImportManager::GetDefaultMapping(size_t place, uint64_t field) const
{
    TNImportFieldMapEntry entry;
    entry.field = field;
    entry.cannotReceiveData = !CanReceiveData(field);
    const size_t columns = m_translator ? m_translator->GetColumnCount() : 0;
    entry.kind = !entry.cannotReceiveData && place < columns ? TNImportFieldMapEntry::kImport
                                                             : TNImportFieldMapEntry::kDoNotImport;
    return entry;
}

// Returns the keys of the table's fields in the order asked for, always with those that can
// receive data first. Names are compared in lower case, and types by their numeric value.
std::vector<uint64_t> TNImportManager::TargetFields(FieldOrder order) const
{
    DBSchema& schema = m_user->GetSchema();
    const uint64_t table = schema.GetAliasTable(m_options.table);
    struct Field {
        uint64_t key;
        bool receives;
        std::string name;
        int type;
    };
    std::vector<Field> fields;
    DBFieldCatalog catalog = schema.GetFieldCatalog(table);
    for (uint64_t f : schema.GetFields(table)) {
        DBFieldDefinition def;
        schema.GetFieldDefinition(table, f, def);
        unistring name;
        catalog.GetMemberName(HBAbstractKey::Serial(f), name);
        fields.push_back({ f, CanReceiveData(f), Lower(name.ToUTF8()), int(def.dataType) });
    }
    // The sort has to be stable: for creation order the comparison ends in false, which leaves the
    // sequence from GetFields as it was. Ties in name or type keep that sequence too.
    std::stable_sort(fields.begin(), fields.end(), [order](const Field& a, const Field& b) {
        // Receiving fields come first because the front places are the ones that line up with
        // source columns; a field that takes no data would waste a column there.
        if (a.receives != b.receives)
            return a.receives;
        if (order == kNameOrder)
            return a.name < b.name;
        if (order == kTypeOrder)
            return a.type < b.type;
        return false;
    });
    std::vector<uint64_t> keys;
    for (const Field& f : fields)
        keys.push_back(f.key);
    return keys;
}

// Replaces the whole map, pairing fields with columns purely by position. The table is checked
// first, so a missing one leaves the old map in place.
Error TNImportManager::RebuildOrder(FieldOrder order)
{
    if (!m_user->GetSchema().GetAliasTable(m_options.table))
        return Error(DBErr::kTableMissing);
    m_options.map.clear();
    for (uint64_t f : TargetFields(order))
        m_options.map.push_back(GetDefaultMapping(m_options.map.size(), f));
    return {};
}

// Pairs columns with fields of the same name and fills the gaps with leftover fields that are not
// imported. With fields Name, City, Zip and columns "City", "Foo", the map becomes City imported,
// Name not imported beside "Foo", and Zip not imported at the end.
Error TNImportManager::ReorderByNameMatching()
{
    DBSchema& schema = m_user->GetSchema();
    const uint64_t table = schema.GetAliasTable(m_options.table);
    if (!table)
        return Error(DBErr::kTableMissing);
    std::vector<uint64_t> rest = TargetFields(kCreationOrder);
    const auto& names = m_translator->GetColumnNames();
    const size_t columns = m_translator->GetColumnCount();
    std::vector<uint64_t> placed(columns, 0);
    for (size_t i = 0; i < columns && i < names.size(); ++i) {
        uint64_t f = schema.FindField(table, Trimmed(names[i]));
        // Searching rest, not the table, means a field goes to one column only. A second column
        // with the same heading finds its field already taken and is handled as unmatched.
        auto it = std::find(rest.begin(), rest.end(), f);
        if (!f || it == rest.end())
            continue;
        placed[i] = f;
        rest.erase(it);
    }
    m_options.map.clear();
    auto next = rest.begin();
    for (size_t i = 0; i < columns; ++i) {
        if (placed[i]) {
            m_options.map.push_back(GetDefaultMapping(i, placed[i]));
            continue;
        }
        // The leftover field only holds the place so that later columns keep their index.
        // Importing it would put data in a field whose name did not match.
        TNImportFieldMapEntry entry;
        entry.kind = TNImportFieldMapEntry::kDoNotImport;
        if (next != rest.end()) {
            entry.field = *next++;
            entry.cannotReceiveData = !CanReceiveData(entry.field);
        }
        m_options.map.push_back(entry);
    }
    // These places lie past the last column, so GetDefaultMapping marks them as not imported; they
    // stay in the map for a later change of order.
    for (; next != rest.end(); ++next)
        m_options.map.push_back(GetDefaultMapping(m_options.map.size(), *next));
    return {};
}

namespace {

// Drops every repeat of a record, keeping the order of first places, with
// a sorted copy and one bit a record rather than a set of nodes.
void KeepFirstOfEach(std::vector<uint64_t>& rids)
{
    // For 7, 3, 7, 5, 3 the sorted copy is 3, 5, 7 and the result is 7, 3, 5.
    std::vector<uint64_t> sorted(rids);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Equal sizes mean nothing was repeated, so the list can stay untouched.
    if (sorted.size() == rids.size())
        return;
    std::vector<bool> seen(sorted.size());
    size_t kept = 0;
    for (uint64_t rid : rids) {
        const size_t at = size_t(std::lower_bound(sorted.begin(), sorted.end(), rid) - sorted.begin());
        if (seen[at])
            continue;
        seen[at] = true;
        // The write position never passes the element being read, so compacting in place loses
        // nothing.
        rids[kept++] = rid;
    }
    rids.resize(kept);
}

}

// Streams the source into a DBRecordImporter one row at a time. In matching mode a row first tries
// to update, and is added only if that stored nothing and the options allow it. An early return
// leaves it to PerformImport to roll back.
Error TNImportManager::StoreRecords()
{
    // Places beyond the source's columns receive nothing.
    const size_t mapped = std::min(m_options.map.size(), m_translator->GetColumnCount());
    std::vector<uint64_t> fields;
    size_t keyIndex = SIZE_MAX;
    for (size_t i = 0; i < mapped; ++i) {
        const auto& entry = m_options.map[i];
        bool used = entry.field && entry.kind != TNImportFieldMapEntry::kDoNotImport && !entry.cannotReceiveData;
        // Skipped columns get a 0 instead of being left out, so that index i still means source
        // column i in the values handed over.
        fields.push_back(used ? entry.field : 0);
        // The first match field becomes the key, and any later one is treated as an ordinary
        // field.
        if (used && entry.kind == TNImportFieldMapEntry::kMatch && keyIndex == SIZE_MAX)
            keyIndex = i;
    }
    const bool matching = m_options.mode == TNImportOptions::kUpdateMatching;
    if (matching && keyIndex == SIZE_MAX)
        return Failed(Error(DBErr::kFieldMissing), "no field is chosen to match records on");
    DBRecordImporter importer(*m_user, m_options.table, fields);
    importer.SetAutoEnter(m_options.flags & TNImportOptions::kAutoEnter);
    if (Error e = importer.Begin())
        return Failed(e, "the target table cannot take records");
    std::vector<unistring> values;
    // Pictures and files go into their fields as they are.
    const bool withData = m_translator->HasDataValues();
    std::vector<DBData> data;
    int64_t count = 0;
    while (true) {
        bool end = false;
        Error read = withData ? m_translator->NextRecordData(data, end) : m_translator->NextRecord(values, end);
        if (read)
            return Failed(read, "the record cannot be read");
        if (end)
            break;
        // With typed data the texts serve only the check for overlong rows below. Containers count
        // as empty text there.
        if (withData) {
            values.clear();
            for (const DBData& d : data)
                values.push_back(d.GetKind() == DBData::Kind::kContainer ? unistring() : d.GetAsText());
        }
        // Notes the line of a row with text beyond the mapped columns, once however many such
        // cells it has. With 3 mapped columns, a row whose fifth cell is filled is noted and still
        // stored.
        for (size_t i = mapped; i < values.size(); ++i) {
            if (!values[i].empty()) {
                m_longLines.push_back(m_translator->GetLine());
                break;
            }
        }
        bool stored = false;
        if (matching) {
            if (Error e = withData ? importer.Update(data, keyIndex, stored) : importer.Update(values, keyIndex, stored))
                return ValueFailed(e);
            // Counts source rows, not records: two rows that update the same record add 2 here,
            // while m_stored lists that record once.
            m_updated += stored;
        }
        // A row without a match is passed over, uncounted, unless kAddRemaining is set.
        if (!stored && (!matching || (m_options.flags & TNImportOptions::kAddRemaining))) {
            if (Error e = withData ? importer.Add(data) : importer.Add(values))
                return ValueFailed(e);
            ++m_added;
        }
        // The count goes up for every row, but the callback runs only at each multiple of
        // kProgressStride. A false result cancels, and the savepoint then undoes the rows stored
        // so far.
        if (++count % kProgressStride == 0 && m_progress
            && !m_progress(m_translator->GetProgress(), m_translator->GetProgressEnd()))
            return Error(kCancelled);
    }
    // Reports completion even for an empty source, and is the last chance to cancel before Commit.
    if (m_progress && !m_progress(m_translator->GetProgressEnd(), m_translator->GetProgressEnd()))
        return Error(kCancelled);
    if (Error e = importer.Commit())
        return e;
    m_stored = importer.TakeStoredRecords();
    // A record several source rows updated counts once, where it came first;
    // added records are new, each once.
    if (matching)
        KeepFirstOfEach(m_stored);
    return {};
}

}
