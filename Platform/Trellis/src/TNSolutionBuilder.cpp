#include "Trellis/TNSolutionBuilder.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TNSession.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace Vireo {

namespace {

constexpr int16_t kErrDescription = 1640;
constexpr size_t kMaxDescriptionBytes = 32 * 1024 * 1024;

struct DocDeleter { void operator()(xmlDoc* d) const { xmlFreeDoc(d); } };

bool Is(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string Prop(const xmlNode* n, const char* name, const std::string& def = {})
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return def;
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

std::string Content(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

unistring U(const std::string& s) { return unistring::FromUTF8(s); }

std::string NodeText(xmlDoc* doc, xmlNode* n)
{
    std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buf(xmlBufferCreate(), xmlBufferFree);
    xmlNodeDump(buf.get(), doc, n, 0, 0);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), size_t(xmlBufferLength(buf.get())));
}

DBDataType TypeOf(const std::string& t, bool& ok)
{
    ok = true;
    if (t == "text" || t.empty()) return DBDataType::kText;
    if (t == "number") return DBDataType::kNumber;
    if (t == "date") return DBDataType::kDate;
    if (t == "time") return DBDataType::kTime;
    if (t == "timestamp") return DBDataType::kTimestamp;
    if (t == "container") return DBDataType::kContainer;
    ok = false;
    return DBDataType::kText;
}

class Builder {
public:
    Builder(xmlDoc* doc, std::string& message) : m_doc(doc), m_message(message) {}

    Error Fail(const std::string& what, Error e = Error(kErrDescription))
    {
        if (m_message.empty())
            m_message = what + (e.Code() != kErrDescription ? " (error " + std::to_string(e.Code()) + ")" : "");
        return e ? e : Error(kErrDescription);
    }

    Error Run(const std::filesystem::path& out)
    {
        xmlNode* root = xmlDocGetRootElement(m_doc);
        if (!root || !Is(root, "solution"))
            return Fail("the description's root is not <solution>");
        TNSession session;
        DBFileUserPtr created;
        DBAuthenticationInfo info(U(Prop(root, "account", "Admin")), U(Prop(root, "password")));
        if (Error e = session.CreateFileUser(created, out, info))
            return Fail("cannot create " + out.string(), e);
        auto& fu = *dynamic_cast<TNFileUser*>(created.get());
        Error e = Fill(root, fu);
        if (!e)
            e = fu.SaveSolution();
        if (e)
            Fail("cannot store the solution", e);
        session.CloseFileUser(created);
        return e;
    }

private:
    Error Fill(xmlNode* root, TNFileUser& fu)
    {
        DBSchema& schema = fu.GetSchema();
        for (xmlNode* n = root->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            Error e;
            if (Is(n, "table"))
                e = Table(schema, n);
            else if (Is(n, "relationship"))
                e = Relationship(schema, n);
            else if (Is(n, "valuelist"))
                e = ValueList(schema, n);
            else if (Is(n, "records"))
                e = Records(fu, schema, n);
            else if (Is(n, "layout"))
                e = Layout(fu, n);
            else if (Is(n, "layoutfolder"))
                e = LayoutFolder(fu, n);
            else if (Is(n, "script"))
                e = Script(fu, n);
            else if (Is(n, "menu"))
                e = Menu(fu, n);
            else if (Is(n, "menuset"))
                e = MenuSet(fu, n);
            else
                return Fail("unknown element <" + std::string(reinterpret_cast<const char*>(n->name)) + ">");
            if (e)
                return e;
        }
        return {};
    }

    Error Table(DBSchema& schema, xmlNode* n)
    {
        std::string name = Prop(n, "name");
        uint64_t table = 0;
        if (Error e = schema.CreateTable(U(name), table))
            return Fail("table " + name, e);
        for (xmlNode* f = n->children; f; f = f->next) {
            if (!Is(f, "field"))
                continue;
            DBFieldDefinition def;
            bool ok;
            def.dataType = TypeOf(Prop(f, "type"), ok);
            if (!ok)
                return Fail("field " + Prop(f, "name") + ": unknown type");
            std::string opts = Prop(f, "options");
            if (opts.find("serial") != std::string::npos) def.options |= DBFieldDefinition::kAutoEnterSerial;
            if (opts.find("indexed") != std::string::npos) def.options |= DBFieldDefinition::kIndexed;
            if (opts.find("required") != std::string::npos) def.options |= DBFieldDefinition::kRequired;
            if (opts.find("unique") != std::string::npos) def.options |= DBFieldDefinition::kUnique;
            uint64_t field = 0;
            if (Error e = schema.CreateField(table, U(Prop(f, "name")), def, field))
                return Fail("field " + name + "::" + Prop(f, "name"), e);
        }
        return {};
    }

    Error Relationship(DBSchema& schema, xmlNode* n)
    {
        DBRelationship rel;
        rel.leftAlias = schema.FindTableAlias(U(Prop(n, "left")));
        rel.rightAlias = schema.FindTableAlias(U(Prop(n, "right")));
        uint64_t lt = schema.GetAliasTable(rel.leftAlias), rt = schema.GetAliasTable(rel.rightAlias);
        DBRelationPredicate p;
        p.leftField = lt ? schema.FindField(lt, U(Prop(n, "leftField"))) : 0;
        p.rightField = rt ? schema.FindField(rt, U(Prop(n, "rightField"))) : 0;
        if (!p.leftField || !p.rightField)
            return Fail("relationship " + Prop(n, "left") + " to " + Prop(n, "right") + ": unknown field");
        rel.predicates.push_back(p);
        uint64_t key;
        if (Error e = schema.CreateRelationship(rel, key))
            return Fail("relationship " + Prop(n, "left") + " to " + Prop(n, "right"), e);
        return {};
    }

    Error ValueList(DBSchema& schema, xmlNode* n)
    {
        std::vector<unistring> values;
        for (xmlNode* v = n->children; v; v = v->next)
            if (Is(v, "value"))
                values.push_back(U(Content(v)));
        uint64_t key;
        if (Error e = schema.CreateValueList(U(Prop(n, "name")), values, key))
            return Fail("value list " + Prop(n, "name"), e);
        return {};
    }

    Error Records(TNFileUser& fu, DBSchema& schema, xmlNode* n)
    {
        std::string tableName = Prop(n, "table");
        uint64_t alias = schema.FindTableAlias(U(tableName));
        DBTableProxy proxy(fu, alias);
        if (!alias || !proxy.IsValid())
            return Fail("records of unknown table " + tableName);
        uint64_t table = schema.GetAliasTable(alias);
        for (xmlNode* r = n->children; r; r = r->next) {
            if (!Is(r, "record"))
                continue;
            DBRowKey rid;
            if (Error e = proxy.NewRecord(rid))
                return Fail("new record of " + tableName, e);
            for (xmlNode* v = r->children; v; v = v->next) {
                if (!Is(v, "v"))
                    continue;
                std::string fieldName = Prop(v, "field");
                uint64_t field = schema.FindField(table, U(fieldName));
                if (!field)
                    return Fail("unknown field " + tableName + "::" + fieldName);
                DBFieldDefinition def;
                proxy.GetFieldDefinition(field, def);
                DBData value;
                if (Error e = value.SetAsText(U(Content(v)), def.dataType))
                    return Fail("value of " + tableName + "::" + fieldName, e);
                if (Error e = proxy.SetField(rid.Value(), field, 1, value))
                    return Fail("value of " + tableName + "::" + fieldName, e);
            }
        }
        return {};
    }

    Error Layout(TNFileUser& fu, xmlNode* n)
    {
        auto layout = MakeRefCounted<TNLayout>();
        std::string text = NodeText(m_doc, n), why;
        if (Error e = TNLayoutXML::Read(text, *layout, &why))
            return Fail("layout " + Prop(n, "name") + ": " + why, e);
        bool hidden = Prop(n, "hidden") == "1";
        if (Error e = fu.GetLayoutCatalog().AddLayout(layout, hidden))
            return Fail("layout " + Prop(n, "name"), e);
        return {};
    }

    Error LayoutFolder(TNFileUser& fu, xmlNode* n)
    {
        fu.GetLayoutCatalog().GetOrder().AppendFolder(U(Prop(n, "name")));
        for (xmlNode* c = n->children; c; c = c->next)
            if (Is(c, "layout"))
                if (Error e = Layout(fu, c))
                    return e;
        fu.GetLayoutCatalog().GetOrder().AppendEndFolder();
        return {};
    }

    Error Script(TNFileUser& fu, xmlNode* n)
    {
        auto s = MakeRefCounted<TNScript>();
        s->SetName(U(Prop(n, "name")));
        s->SetRunsWithFullAccess(Prop(n, "fullAccess") == "1");
        for (xmlNode* st = n->children; st; st = st->next) {
            if (!Is(st, "step"))
                continue;
            long long id;
            if (!LayoutAttr::ToInt(Prop(st, "id"), 1, 32767, id))
                return Fail("script " + Prop(n, "name") + ": bad step id");
            s->GetSteps().push_back({ int16_t(id), Prop(st, "enabled", "1") == "1", U(Content(st)) });
        }
        if (Error e = fu.GetScriptCatalog().AddScript(s, Prop(n, "hidden") == "1"))
            return Fail("script " + Prop(n, "name"), e);
        return {};
    }

    Error Menu(TNFileUser& fu, xmlNode* n)
    {
        TNCustomMenu m;
        m.name = U(Prop(n, "name"));
        m.title = U(Prop(n, "title", Prop(n, "name")));
        for (xmlNode* it = n->children; it; it = it->next) {
            if (Is(it, "separator")) {
                m.items.push_back({ {}, 0, 0, true });
                continue;
            }
            if (!Is(it, "item"))
                continue;
            TNCustomMenuItem item;
            item.title = U(Prop(it, "title"));
            long long cmd = 0;
            if (!Prop(it, "command").empty() && !LayoutAttr::ToInt(Prop(it, "command"), 1, UINT32_MAX, cmd))
                return Fail("menu " + Prop(n, "name") + ": bad command");
            item.commandID = uint32_t(cmd);
            if (std::string script = Prop(it, "script"); !script.empty()) {
                auto s = fu.GetScriptCatalog().FindScriptByName(U(script));
                if (!s)
                    return Fail("menu " + Prop(n, "name") + ": unknown script " + script);
                item.scriptKey = s->GetKey();
            }
            m.items.push_back(std::move(item));
        }
        if (Error e = fu.GetMenuCatalog().AddMenu(std::move(m)))
            return Fail("menu " + Prop(n, "name"), e);
        return {};
    }

    Error MenuSet(TNFileUser& fu, xmlNode* n)
    {
        TNMenuSet set;
        set.name = U(Prop(n, "name"));
        for (xmlNode* it = n->children; it; it = it->next) {
            if (!Is(it, "menu"))
                continue;
            const TNCustomMenu* m = fu.GetMenuCatalog().FindMenuByName(U(Prop(it, "name")));
            if (!m)
                return Fail("menu set " + Prop(n, "name") + ": unknown menu " + Prop(it, "name"));
            set.menuKeys.push_back(m->key);
        }
        uint32_t key;
        if (Error e = fu.GetMenuSetCatalog().AddMenuSet(std::move(set), &key))
            return Fail("menu set " + Prop(n, "name"), e);
        if (Prop(n, "default") == "1")
            fu.GetMenuSetCatalog().SetDefaultSet(key);
        return {};
    }

    xmlDoc* m_doc;
    std::string& m_message;
};

void SilentErrors(void*, xmlErrorPtr) {}

}

Error TNSolutionBuilder::Build(const std::filesystem::path& description, const std::filesystem::path& output,
    std::string& message)
{
    message.clear();
    std::ifstream in(description, std::ios::binary);
    if (!in) {
        message = "cannot read " + description.string();
        return Error(100);
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.size() > kMaxDescriptionBytes || text.find("<!DOCTYPE") != std::string::npos) {
        message = "the description is too large or has a document type";
        return Error(kErrDescription);
    }
    xmlSetStructuredErrorFunc(nullptr, SilentErrors);
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8",
        XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc) {
        message = "the description is not well-formed XML";
        return Error(kErrDescription);
    }
    std::error_code ec;
    std::filesystem::path temp = output;
    temp += ".building";
    std::filesystem::remove(temp, ec);
    Builder b(doc.get(), message);
    Error e = b.Run(temp);
    if (!e) {
        std::filesystem::rename(temp, output, ec);
        if (ec) {
            message = "cannot move the file into place: " + ec.message();
            e = Error(819);
        }
    }
    if (e) {
        std::filesystem::remove(temp, ec);
        for (const char* side : { "-wal", "-shm", "-journal" })
            std::filesystem::remove(temp.string() + side, ec);
    }
    return e;
}

std::string TNSolutionBuilder::PrimaryFileName()
{
    return DBResource::GetResourceString(329, 1937).ToUTF8() + DBResource::GetResourceString(229, 5).ToUTF8();
}

}
