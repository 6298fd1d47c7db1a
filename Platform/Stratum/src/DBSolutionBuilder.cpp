/*
 * Builds a new database file from an XML description. BuildFromFile reads the text for
 * BuildFromText, which parses it with libxml2, copies the tree into plain Element values and hands
 * the root to Run. Run creates the file, opens one transaction, passes the root's children in
 * document order to the handlers registered under their names, and then calls the finish handlers.
 * Handlers look names up in the schema as it stands at that moment, so an element has to come
 * after those it refers to. The first error ends the walk, aborts the transaction and removes the
 * file, and Fail leaves a message with the line of the element.
 */
#include "Stratum/DBSolutionBuilder.h"

#include "Stratum/DBFunction.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <algorithm>
#include <cstdlib>
#include "Stratum/DBValueList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <sstream>

namespace Vireo {

namespace {

using Element = DBSolutionBuilder::Element;

// The root has depth 0, so 65 levels of elements pass and a 66th is refused. This bounds the
// recursion of Convert.
constexpr int kMaxDepth = 64;
// Counts elements over the whole document. Attributes and text do not count towards it.
constexpr size_t kMaxElements = 5'000'000;

// Copies a node and all below it into out, depth first. The count is passed by reference through
// the whole walk, so the limit holds for the document and not for one branch. On false, out is
// left half filled and has to be dropped.
bool Convert(xmlNode* node, Element& out, int depth, size_t& count)
{
    if (depth > kMaxDepth || ++count > kMaxElements)
        return false;
    out.name = reinterpret_cast<const char*>(node->name);
    out.line = int(node->line);
    for (xmlAttr* a = node->properties; a; a = a->next) {
        // xmlNodeGetContent hands back a copy that belongs to the caller, hence the xmlFree below.
        // A null result is kept as an empty string.
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        out.attributes[reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
    }
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            // The child is added first and filled in place. The recursion only adds to the child's
            // own children, so the reference from back() stays good while it runs.
            out.children.emplace_back();
            if (!Convert(c, out.children.back(), depth + 1, count))
                return false;
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            // Pieces of text are joined across child elements: an element holding "a", a child and
            // then "c" has the text "ac". White space between elements is kept too, while comments
            // are passed over.
            out.text += reinterpret_cast<const char*>(c->content);
        }
    }
    return true;
}

// libxml2 gives its strings as UTF-8, and the schema takes unistring.
unistring U(const std::string& s) { return unistring::FromUTF8(s); }

// Case matters, and any other word, the empty string included, counts as no.
bool Yes(const std::string& v) { return v == "yes" || v == "true" || v == "1"; }

}

// The fallback stands in only for an attribute that is absent. One that is present but empty gives
// the empty string, so a field with an empty type is refused and does not become text.
std::string Element::Attr(const std::string& key, const std::string& fallback) const
{
    auto it = attributes.find(key);
    return it == attributes.end() ? fallback : it->second;
}

// Registers the built-in elements. A handler gets the builder as an argument and captures nothing,
// so the map holds no pointer to a builder.
DBSolutionBuilder::DBSolutionBuilder()
{
    m_handlers["table"] = [](DBSolutionBuilder& b, const Element& e) { return b.Table(e); };
    // Adds a further occurrence of a table made earlier. The table's first occurrence comes from
    // Table, which asks CreateTable for it.
    m_handlers["occurrence"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        uint64_t table = b.FindTable(e.Attr("table"));
        if (!table)
            return b.Fail(e, "no table named '" + e.Attr("table") + "'", DBErr::kTableMissing);
        uint64_t alias = 0;
        if (DBError err = b.GetFileUser().GetSchema().CreateTableAlias(U(e.Attr("name")), table, alias))
            return b.Fail(e, "occurrence '" + e.Attr("name") + "' cannot be made", err.Code());
        return {};
    };
    // Resolves both occurrences before the match children, because their fields are looked up in
    // the base tables of those occurrences. The relationship is made last, once each match has
    // been resolved.
    m_handlers["relationship"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        DBSchema& s = b.GetFileUser().GetSchema();
        DBRelationship rel;
        rel.leftAlias = b.FindAlias(e.Attr("left"));
        rel.rightAlias = b.FindAlias(e.Attr("right"));
        rel.createRelated = e.Attr("create") == "yes";
        if (!rel.leftAlias || !rel.rightAlias)
            return b.Fail(e, "relationship names an unknown occurrence", DBErr::kTableMissing);
        // These numbers go into the predicate as they are, so they have to agree with the code
        // that reads predicates.
        static const std::map<std::string, int16_t> ops = { { "=", 1 }, { "!=", 2 }, { "<", 3 }, { "<=", 4 },
            { ">", 5 }, { ">=", 6 }, { "x", 7 } };
        for (const auto& m : e.children) {
            if (m.name != "match")
                return b.Fail(m, "unknown element <" + m.name + "> in <relationship>");
            // A match without an op compares for equality: its predicate is the left field, 1 and
            // the right field.
            auto op = ops.find(m.Attr("op", "="));
            uint64_t lf = s.FindField(s.GetAliasTable(rel.leftAlias), U(m.Attr("left")));
            uint64_t rf = s.FindField(s.GetAliasTable(rel.rightAlias), U(m.Attr("right")));
            if (op == ops.end() || !lf || !rf)
                return b.Fail(m, "match names an unknown field or operator", DBErr::kFieldMissing);
            rel.predicates.push_back({ lf, op->second, rf });
        }
        uint64_t key = 0;
        if (DBError err = s.CreateRelationship(rel, key))
            return b.Fail(e, "relationship cannot be made", err.Code());
        return {};
    };
    // The text of each child element becomes a fixed value, whatever the child is called. A list
    // that draws on a field is made in the same way first, then opened again and given its source.
    m_handlers["valuelist"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        std::vector<unistring> values;
        for (const auto& v : e.children)
            values.push_back(U(v.text));
        uint64_t key = 0;
        DBSchema& schema = b.GetFileUser().GetSchema();
        if (DBError err = schema.CreateValueList(U(e.Attr("name")), values, key))
            return b.Fail(e, "value list cannot be made", err.Code());
        if (e.Attr("field").empty())
            return {};
        // Values from a field ("Occurrence::Field"), optionally shown with a second.
        DBValueList::FieldSource source;
        // Each spec points into source, so what the loop finds lands there directly. For
        // "Orders::Total" the separator is at 6: the occurrence is the first 6 characters and the
        // field name starts at 8. An absent "second" is skipped and leaves its part of source as
        // it was.
        for (auto [attr, spec] : { std::pair { "field", &source.primary }, { "second", &source.secondary } }) {
            const unistring name = U(e.Attr(attr));
            const size_t sep = name.find(u"::");
            if (name.empty())
                continue;
            // A name without "::" gives alias 0, which makes the field 0 as well and so ends in
            // the error below. A bare field name is therefore not accepted.
            spec->alias = sep == unistring::npos ? 0 : schema.FindTableAlias(name.substr(0, sep));
            spec->field = spec->alias ? schema.FindField(schema.GetAliasTable(spec->alias), name.substr(sep + 2)) : 0;
            if (!spec->field)
                return b.Fail(e, "value list field is not known", DBErr::kFieldMissing);
        }
        // The source takes effect through Open, SetFieldSource and Commit, in that order. Each
        // step runs only if the one before it succeeded, and err keeps the first failure.
        DBValueList list(schema, key);
        DBError err = list.Open();
        if (!err)
            err = list.SetFieldSource(DBValueList::kFieldValues, source);
        if (!err)
            err = list.Commit();
        return err ? b.Fail(e, "value list cannot be made", err.Code()) : DBError();
    };
    // A privilege set: its default access to records (rights "create view
    // edit delete", field access 1 to 3), its access to value lists,
    // layouts and scripts, and tables with access of their own.
    m_handlers["privileges"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        DBFile& f = b.GetFileUser().GetFile();
        // Reads record and field access from an element, both for the set's defaults and for a
        // table's own access. The list and the word are padded with spaces so that only whole
        // words match: "view edit" becomes " view edit ", which holds " edit " but not " create ".
        // Without a records attribute none of the four rights is given.
        const auto access = [](const Element& x) {
            DBAccess a;
            const std::string rights = " " + x.Attr("records") + " ";
            for (auto [word, selector] : { std::pair { "create", DBAccess::kCreate }, { "view", DBAccess::kView },
                     { "edit", DBAccess::kEdit }, { "delete", DBAccess::kDelete } })
                a.SetRowAccessLevel(selector, rights.find(std::string(" ") + word + " ") != std::string::npos);
            // An absent attribute gives 3. Text that is not a number reads as 0 and is raised to
            // 1, and 9 is lowered to 3.
            a.SetDefaultFieldAccessLevel(std::clamp(std::atoi(x.Attr("fields", "3").c_str()), 1, 3));
            return a;
        };
        const auto level = [](const Element& x, const char* name) {
            return std::clamp(std::atoi(x.Attr(name, "3").c_str()), 1, 3);
        };
        // The set is created with its name first, then opened through its key to take the rest.
        // Nothing set on it below counts until Commit.
        HBAbstractKey key;
        if (DBError err = DBPrivileges::Create(f, U(e.Attr("name")), 0, key))
            return b.Fail(e, "privilege set cannot be made", err.Code());
        DBCatalog sets(f, DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, key);
        DBError err = set.Open(false);
        if (!err)
            err = set.SetMemberData(KDescription, U(e.Attr("description")));
        if (!err)
            err = set.SetDefaultTableAccess(access(e));
        if (!err)
            err = set.SetDefaultMemberPrivileges(DBPrivileges::kValueLists, level(e, "valuelists"), 0);
        if (!err)
            err = set.SetDefaultMemberPrivileges(DBPrivileges::kScripts, level(e, "scripts"), 0);
        if (!err)
            err = set.SetDefaultMemberPrivileges(DBPrivileges::kLayouts, level(e, "layouts"), level(e, "layoutrecords"));
        // After an error the remaining tables are passed over, so err still holds the first
        // failure when it is reported below. Children with another name are ignored.
        for (const Element& t : e.children) {
            if (err || t.name != "table")
                continue;
            const uint64_t table = b.FindTable(t.Attr("name"));
            if (!table)
                return b.Fail(t, "no table named '" + t.Attr("name") + "'", DBErr::kMemberMissing);
            // Access is kept under the table's number and not its name, which is why the table has
            // to exist before the set that names it.
            err = set.SetTableAccess(HBAbstractKey::Serial(table), access(t));
        }
        if (!err)
            err = set.Commit(false, nullptr);
        return err ? b.Fail(e, "privilege set cannot be made", err.Code()) : DBError();
    };
    m_handlers["account"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        DBFile& f = b.GetFileUser().GetFile();
        DBCatalog sets(f, DBCatalogKeys::kPrivileges);
        // Without a privileges attribute the account gets the full access set. The lookup comes
        // before the guest test, so a guest element that names an unknown set fails too.
        HBAbstractKey set = sets.FindByName(U(e.Attr("privileges", "[Full Access]")));
        if (set == KUnknown)
            return b.Fail(e, "no privilege set named '" + e.Attr("privileges") + "'", DBErr::kMemberMissing);
        DBUserAccountCatalog accounts(f);
        // The guest account is only switched on, not created. The password and the privilege set
        // found above play no part for it.
        if (U(e.Attr("name")) == DBUserAccount::sGuestAccountName)
            return accounts.SetActive(DBUserAccount::sGuestAccountName, true);
        if (DBError err = accounts.CreateAccount(U(e.Attr("name")), U(e.Attr("password")), set, Yes(e.Attr("change-password"))))
            return b.Fail(e, "account cannot be made", err.Code());
        return {};
    };
    // The element's text is the body of the function, and its parameters are separated by
    // semicolons.
    m_handlers["function"] = [](DBSolutionBuilder& b, const Element& e) -> DBError {
        std::vector<unistring> params;
        std::stringstream ss(e.Attr("parameters"));
        for (std::string p; std::getline(ss, p, ';');) {
            // Cuts the spaces around a name and drops a part that has nothing else: "a; b ;" gives
            // "a" and "b".
            size_t s0 = p.find_first_not_of(' '), s1 = p.find_last_not_of(' ');
            if (s0 != std::string::npos)
                params.push_back(U(p.substr(s0, s1 - s0 + 1)));
        }
        HBAbstractKey key;
        if (DBError err = DBFunction::Create(b.GetFileUser().GetFile(), U(e.Attr("name")), params, U(e.text), key))
            return b.Fail(e, "function cannot be made", err.Code());
        return {};
    };
}

// A name registered again replaces its handler, and that goes for the built-in elements too.
void DBSolutionBuilder::RegisterElement(const std::string& name, Handler handler) { m_handlers[name] = std::move(handler); }

// Finish handlers run in the order they were added, after the last element and before the commit,
// so an error from one of them still discards the file.
void DBSolutionBuilder::AddFinishHandler(FinishHandler handler) { m_finishers.push_back(std::move(handler)); }

// Both lookups go through m_user, which Run sets when it creates the file and closes at its end.
// They are therefore for handlers to call while Run is at work. The handlers here take 0 as an
// unknown name.
uint64_t DBSolutionBuilder::FindTable(const std::string& name) const { return m_user->GetSchema().FindTable(U(name)); }
uint64_t DBSolutionBuilder::FindAlias(const std::string& name) const { return m_user->GetSchema().FindTableAlias(U(name)); }

// Keeps the message and returns the error, so a handler can report and leave in one statement. A
// later call replaces the message.
DBError DBSolutionBuilder::Fail(const Element& e, const std::string& message, int16_t code)
{
    m_message = "line " + std::to_string(e.line) + ": " + message;
    return DBError(code);
}

// Works in stages: the table with its first occurrence, the fields, their formulas, and last the
// records. Records are only collected in the first pass, so they may stand before the fields in
// the description.
DBError DBSolutionBuilder::Table(const Element& e)
{
    DBSchema& s = m_user->GetSchema();
    uint64_t table = 0, alias = 0;
    // alias is the table's first occurrence. The formulas below are read in its context and the
    // records are written through it.
    if (DBError err = s.CreateTable(U(e.Attr("name")), table, &alias))
        return Fail(e, "table '" + e.Attr("name") + "' cannot be made", err.Code());
    static const std::map<std::string, DBDataType> types = { { "text", DBDataType::kText },
        { "number", DBDataType::kNumber }, { "date", DBDataType::kDate }, { "time", DBDataType::kTime },
        { "timestamp", DBDataType::kTimestamp }, { "container", DBDataType::kContainer } };
    static const std::map<std::string, int16_t> summaries = { { "total", 1 }, { "average", 2 }, { "count", 3 },
        { "minimum", 4 }, { "maximum", 5 } };
    // A formula held back until the fields exist. element points into the children of the element
    // being handled, which outlive this call, and serves to give the line in an error.
    struct Pending {
        uint64_t field;
        int16_t which;
        std::string formula;
        const Element* element;
    };
    std::vector<Pending> formulas;
    std::vector<const Element*> records;
    for (const auto& f : e.children) {
        if (f.name == "record") {
            records.push_back(&f);
            continue;
        }
        if (f.name != "field")
            return Fail(f, "unknown element <" + f.name + "> in <table>");
        DBFieldDefinition def;
        auto t = types.find(f.Attr("type", "text"));
        if (t == types.end())
            return Fail(f, "unknown field type '" + f.Attr("type") + "'");
        def.dataType = t->second;
        std::string kind = f.Attr("kind", "normal");
        // Any other word counts as a normal field.
        def.kind = kind == "calculation" ? DBFieldDefinition::kCalculation
            : kind == "summary"          ? DBFieldDefinition::kSummary
                                         : DBFieldDefinition::kNormal;
        // At least one repetition: 0, a negative number or text that is not a number all give 1.
        def.repetitions = int16_t(std::max(1, std::atoi(f.Attr("repetitions", "1").c_str())));
        if (Yes(f.Attr("indexed")))
            def.options |= DBFieldDefinition::kIndexed;
        if (Yes(f.Attr("unstored")))
            def.options |= DBFieldDefinition::kUnstored;
        if (Yes(f.Attr("required")))
            def.options |= DBFieldDefinition::kRequired;
        if (Yes(f.Attr("serial")))
            def.options |= DBFieldDefinition::kAutoEnterSerial;
        if (def.kind == DBFieldDefinition::kSummary) {
            auto op = summaries.find(f.Attr("op", "total"));
            // The field a summary reads is looked up at once, not held back like the formulas, so
            // it has to stand earlier in the table.
            def.summaryField = s.FindField(table, U(f.Attr("of")));
            if (op == summaries.end() || !def.summaryField)
                return Fail(f, "summary needs an op and the field it reads ('of')", DBErr::kFieldMissing);
            def.summaryOp = op->second;
        }
        uint64_t field = 0;
        if (DBError err = s.CreateField(table, U(f.Attr("name")), def, field))
            return Fail(f, "field '" + f.Attr("name") + "' cannot be made", err.Code());
        // A formula may name a field further down, so it waits. One field can add a calculation,
        // an auto-enter and a validation formula.
        if (!f.Attr("formula").empty())
            formulas.push_back({ field, DBFieldDefinition::kFormula, f.Attr("formula"), &f });
        if (!f.Attr("auto-enter").empty())
            formulas.push_back({ field, DBFieldDefinition::kAutoEnter, f.Attr("auto-enter"), &f });
        if (!f.Attr("validation").empty())
            formulas.push_back({ field, DBFieldDefinition::kValidation, f.Attr("validation"), &f });
    }
    // Formulas once every field of the table exists.
    for (const auto& p : formulas)
        if (DBError err = s.SetCalculation(table, p.field, p.which, U(p.formula), alias))
            return Fail(*p.element, "formula '" + p.formula + "' is not valid", err.Code());
    // Records go in through the proxy as ordinary edits do, so auto-enter, validation and stored
    // calculations apply to them. That is why the formulas are set before this point.
    DBTableProxy proxy(*m_user, alias);
    for (const Element* r : records) {
        DBRowKey rid;
        // Auto-entered values are in place once the record is made, and the values given below
        // then replace them.
        if (DBError err = proxy.NewRecord(rid))
            return Fail(*r, "record cannot be made", err.Code());
        for (const auto& v : r->children) {
            uint64_t field = s.FindField(table, U(v.Attr("field")));
            if (v.name != "value" || !field)
                return Fail(v, "a record holds <value field=\"...\"> of the table's fields", DBErr::kFieldMissing);
            int16_t rep = int16_t(std::max(1, std::atoi(v.Attr("repetition", "1").c_str())));
            // The value is handed over as text, and SetField turns it into the field's type or
            // refuses it.
            if (DBError err = proxy.SetField(rid.Value(), field, rep, DBData::Text(U(v.text))))
                return Fail(v, "value '" + v.text + "' does not fit field '" + v.Attr("field") + "'", err.Code());
        }
    }
    return {};
}

// Makes the file and carries out the description in one transaction. Once the file exists, errors
// are gathered in e and not returned at once, so that the abort, the closing and the removal at
// the end are reached.
DBError DBSolutionBuilder::Run(const Element& root, const std::filesystem::path& path)
{
    // Checked before the file is created, so a wrong root touches nothing at path.
    if (root.name != "solution")
        return Fail(root, "the root element must be <solution>");
    DBSession session;
    DBAuthenticationInfo info(U(root.Attr("account", "Admin")), U(root.Attr("password")));
    // A failure here returns ahead of the removal below, so this method deletes nothing that
    // already stood at path.
    if (DBError e = session.CreateFileUser(m_user, path, info)) {
        m_message = "cannot create " + path.string();
        return e;
    }
    DBTransaction t(*m_user);
    DBError e = t.Begin();
    // The refusal goes into e, which skips both loops and leads to the abort and removal.
    if (!e && Yes(root.Attr("autologin"))) {
        if (!info.GetPassword().empty())
            e = Fail(root, "a file can open by itself only with an account that has no password");
        else
            e = m_user->GetFile().SetAutoLoginAccount(info.GetAccountName());
    }
    for (const auto& child : root.children) {
        if (e)
            break;
        auto h = m_handlers.find(child.name);
        e = h == m_handlers.end() ? Fail(child, "unknown element <" + child.name + ">") : h->second(*this, child);
    }
    for (const auto& finish : m_finishers) {
        if (e)
            break;
        e = finish(*this, root);
    }
    // The result of the commit becomes e, so a commit that fails discards the file as well.
    if (!e)
        e = t.Commit();
    else
        t.Abort();
    // The file is closed before it is removed, since some platforms refuse to delete an open file.
    // SQLite may leave its -wal and -shm files beside it, so those go too.
    session.CloseFileUser(m_user);
    if (e) {
        // With an error_code the removals do not throw, as when there is no -wal file, and their
        // outcome does not replace the error in e.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path.string() + "-wal", ec);
        std::filesystem::remove(path.string() + "-shm", ec);
    }
    return e;
}

// Clears the message first, so that one from an earlier build is not taken for this one's.
DBError DBSolutionBuilder::BuildFromText(const std::string& xml, const std::filesystem::path& path)
{
    m_message.clear();
    // Tested before the length is narrowed to the int that xmlReadMemory takes, so the limit has
    // to stay within the range of an int.
    if (xml.size() > kMaxInput) {
        m_message = "description too large";
        return DBError(DBErr::kValidation);
    }
    // No network, no DTD, no entity substitution.
    xmlDocPtr doc = xmlReadMemory(xml.data(), int(xml.size()), "solution.xml", nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        // libxml2 may have no error to give, and then the message goes without a line.
        const xmlError* err = xmlGetLastError();
        m_message = "not well-formed XML" + (err ? " (line " + std::to_string(err->line) + ")" : std::string());
        return DBError(DBErr::kSyntax);
    }
    // A DTD could declare entities; descriptions have no use for one.
    if (doc->intSubset || doc->extSubset) {
        // Refused before Convert walks the tree. The document belongs to this function, so each
        // way out after the parse has to free it.
        xmlFreeDoc(doc);
        m_message = "a description may not have a DTD";
        return DBError(DBErr::kSyntax);
    }
    Element root;
    size_t count = 0;
    // A document that parsed has a root element, so the node passed here is not null.
    bool ok = Convert(xmlDocGetRootElement(doc), root, 0, count);
    // The Element tree holds copies of its strings, so the document can go before Run starts.
    xmlFreeDoc(doc);
    if (!ok) {
        m_message = "description nested too deeply or too large";
        return DBError(DBErr::kValidation);
    }
    return Run(root, path);
}

DBError DBSolutionBuilder::BuildFromFile(const std::filesystem::path& description, const std::filesystem::path& path)
{
    // Opened as binary so that the bytes reach the parser unchanged, and with them the encoding
    // the XML declares.
    std::ifstream in(description, std::ios::binary);
    if (!in) {
        m_message = "cannot read " + description.string();
        return DBError(DBErr::kFileMissing);
    }
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    return BuildFromText(xml, path);
}

}
