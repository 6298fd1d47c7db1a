/*
 * Turns calculation text into a syntax tree, writes the tree back as normalised text, and
 * evaluates it against records. Parsing runs tokens through a recursive-descent parser that
 * resolves fields, functions and parameters at once, so evaluation looks up no names of that sort.
 * The evaluator walks the tree for one record at a time and recurses into unstored calculations
 * through a cache of table proxies, parsed formulas and runs of stored values. A formula must be
 * parsed before it can be evaluated, and a cache shared between evaluations serves one file user
 * at a time.
 */
#include "Stratum/DBCalcFormula.h"

#include "Bytes.h"
#include "CalcAst.h"
#include "CalcFunctions.h"
#include "ClampedInt.h"
#include "DBStoredRun.h"
#include "Sql.h"
#include "Stratum/DBCalcScan.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/HBPosition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <cstdio>

namespace Vireo {

using calc::Node;
using calc::NodePtr;

namespace {

// Limits how deeply the parser recurses: parentheses, arguments, right operands and signs each
// take a level while they are being read. A flat chain such as 1 + 1 + 1 is built in a loop and
// does not accumulate levels. The body of a custom function starts its own count.
constexpr int kMaxDepth = 200;

DBError RangeError(int16_t code, int32_t start, int32_t end)
{
    return DBScanError::Make(code, DBScanError { start, end });
}

// Binding strength of a binary operator, higher binding tighter; 0 means the token is no binary
// operator and ends an operand chain. Level 3 is left free for "not", which sits between "and" and
// the comparisons: not a = b reads as not (a = b). The parser and the writer share this table, so
// a change here alters both.
int Precedence(const unistring& op)
{
    if (op == u"or" || op == u"xor")
        return 1;
    if (op == u"and")
        return 2;
    if (op == u"=" || op == u"\u2260" || op == u"<" || op == u"\u2264" || op == u">" || op == u"\u2265")
        return 4;
    if (op == u"&")
        return 5;
    if (op == u"+" || op == u"-")
        return 6;
    if (op == u"*" || op == u"/")
        return 7;
    if (op == u"^")
        return 8;
    return 0;
}

// Recursive-descent parser over a token list, used for one parse. It keeps references to the
// tokens, schema, locale and parameter names, which must outlive it; the nodes it builds copy
// their text, so the tree does not depend on the tokens afterwards.
class Parser {
public:
    Parser(const std::vector<DBCalcToken>& toks, uint64_t context, const DBSchema& schema, const DBLocale& locale,
        const std::vector<unistring>* params, int depth)
        : m_t(toks), m_context(context), m_schema(schema), m_locale(locale), m_params(params), m_depth(depth)
    {
    }

    // The whole token list must be one expression. Anything left after it, such as the 2 in "1 2",
    // is a syntax error at the first leftover token.
    DBError Parse(NodePtr& out)
    {
        if (DBError e = Expr(0, out))
            return e;
        if (Peek().kind != DBCalcToken::kEnd)
            return RangeError(DBErr::kSyntax, Peek().start, Peek().end);
        return {};
    }

private:
    // Looking past the end gives the last token again, so callers need no bounds check. The list
    // must hold at least one token, as size() - 1 would wrap on an empty one.
    const DBCalcToken& Peek(size_t ahead = 0) const { return m_t[std::min(m_i + ahead, m_t.size() - 1)]; }
    const DBCalcToken& Take() { return m_t[std::min(m_i++, m_t.size() - 1)]; }

    // Precedence climbing: reads one operand, then keeps absorbing operators that bind at least as
    // tightly as minPrec. In 1 + 2 * 3 the plus (6) reads its right side with minimum 7, so the
    // times (7) is taken there and the result is 1 + (2 * 3). In 8 - 3 - 2 the second minus (6) is
    // below 7, so it goes back to the outer loop and gives (8 - 3) - 2.
    DBError Expr(int minPrec, NodePtr& out)
    {
        // Error returns leave the count raised, which does no harm because the first error ends
        // the parse.
        if (++m_nesting > kMaxDepth)
            return RangeError(DBErr::kCalcTooDeep, Peek().start, Peek().end);
        NodePtr left;
        // The operand is read at level 3, so it takes in comparisons and arithmetic but stops
        // before "and", "or" and "xor". The loop below then carries on with the finished "not" as
        // its left operand.
        if (Peek().kind == DBCalcToken::kOperator && Peek().text == u"not") {
            const DBCalcToken& t = Take();
            NodePtr operand;
            if (DBError e = Expr(3, operand))
                return e;
            auto n = std::make_shared<Node>();
            n->kind = Node::kUnary;
            n->text = u"not";
            n->start = t.start;
            n->end = operand->end;
            n->kids.push_back(operand);
            left = n;
        } else if (DBError e = Unary(left)) {
            return e;
        }
        while (Peek().kind == DBCalcToken::kOperator) {
            int prec = Precedence(Peek().text);
            if (prec == 0 || prec < minPrec)
                break;
            const DBCalcToken& op = Take();
            NodePtr right;
            // Left-associative, except ^.
            if (DBError e = Expr(op.text == u"^" ? prec : prec + 1, right))
                return e;
            auto n = std::make_shared<Node>();
            n->kind = Node::kBinary;
            n->text = op.text;
            n->start = left->start;
            n->end = right->end;
            n->kids = { left, right };
            left = n;
        }
        --m_nesting;
        out = left;
        return {};
    }

    // Reads signs, which may be stacked as in --2, and then a primary. A sign also takes any power
    // that follows its operand, because the caller's loop would otherwise apply the power to the
    // signed value.
    DBError Unary(NodePtr& out)
    {
        if (Peek().kind == DBCalcToken::kOperator && (Peek().text == u"-" || Peek().text == u"+")) {
            const DBCalcToken& t = Take();
            NodePtr operand;
            if (++m_nesting > kMaxDepth)
                return RangeError(DBErr::kCalcTooDeep, t.start, t.end);
            if (DBError e = Unary(operand))
                return e;
            --m_nesting;
            // ^ binds tighter than a sign: -2^2 is -(2^2).
            while (Peek().kind == DBCalcToken::kOperator && Peek().text == u"^") {
                Take();
                NodePtr right;
                // Level 8 lets the right side take further powers itself, so -2^3^2 becomes
                // -(2^(3^2)).
                if (DBError e = Expr(8, right))
                    return e;
                auto p = std::make_shared<Node>();
                p->kind = Node::kBinary;
                p->text = u"^";
                p->start = operand->start;
                p->end = right->end;
                p->kids = { operand, right };
                operand = p;
            }
            auto n = std::make_shared<Node>();
            n->kind = Node::kUnary;
            n->text = t.text;
            n->start = t.start;
            n->end = operand->end;
            n->kids.push_back(operand);
            out = n;
            return {};
        }
        return Primary(out);
    }

    // Consumes one token of the given kind and reports where it ends. The error range is at least
    // one character long, so that a token without width still marks a place in the text.
    DBError Expect(DBCalcToken::Kind kind, int32_t& end)
    {
        if (Peek().kind != kind)
            return RangeError(DBErr::kSyntax, Peek().start, std::max(Peek().end, Peek().start + 1));
        end = Take().end;
        return {};
    }

    // Reads an optional repetition in brackets after a field. Without a bracket the node is left
    // as it is; with one, repeatGiven is set so that the writer puts the number back, even for
    // [1].
    DBError Repetition(Node& n)
    {
        if (Peek().kind != DBCalcToken::kLBracket)
            return {};
        Take();
        const DBCalcToken& num = Peek();
        // Only a literal whole number from 1 upwards is accepted; 0, 1.5 or an expression is a
        // syntax error.
        if (num.kind != DBCalcToken::kNumber || num.number < 1 || num.number != std::floor(num.number))
            return RangeError(DBErr::kSyntax, num.start, num.end);
        Take();
        // The cap comes before the narrowing, so that a huge number cannot wrap in 16 bits.
        // [100000] becomes 32000 and is then compared with the field's own repetition count by the
        // caller.
        n.repetition = int16_t(std::min(num.number, 32000.0));
        n.repeatGiven = true;
        return Expect(DBCalcToken::kRBracket, n.end);
    }

    // Resolves a name to a field of the occurrence's table and builds the node from serials, not
    // names. The writer can therefore show the field's current name later. The start passed in may
    // lie before the name, so that the range of a qualified reference covers the occurrence too.
    DBError FieldRef(uint64_t alias, const DBCalcToken& name, int32_t start, bool qualified, NodePtr& out)
    {
        uint64_t table = m_schema.GetAliasTable(alias);
        uint64_t field = table ? m_schema.FindField(table, name.text) : 0;
        if (!field)
            return RangeError(DBErr::kFieldMissing, name.start, name.end);
        auto n = std::make_shared<Node>();
        n->kind = Node::kField;
        n->alias = alias;
        n->field = field;
        n->qualified = qualified;
        n->start = start;
        n->end = name.end;
        if (DBError e = Repetition(*n))
            return e;
        DBFieldDefinition def;
        m_schema.GetFieldDefinition(table, field, def);
        // The repetition is checked only now because the definition gives the number of
        // repetitions the field has. The error covers the bracket as well, since n->end has moved
        // past it.
        if (n->repetition > def.repetitions)
            return RangeError(DBErr::kFieldMissing, start, n->end);
        out = n;
        return {};
    }

    // Reads a parenthesised argument list whose opening parenthesis is the next token. Empty
    // parentheses give no arguments; after a separator another expression is required, so a
    // trailing separator fails in Primary at the closing parenthesis.
    DBError Args(std::vector<NodePtr>& args, int32_t& end)
    {
        Take(); // (
        if (Peek().kind == DBCalcToken::kRParen) {
            end = Take().end;
            return {};
        }
        while (true) {
            NodePtr a;
            if (DBError e = Expr(0, a))
                return e;
            args.push_back(a);
            if (Peek().kind == DBCalcToken::kSeparator) {
                Take();
                continue;
            }
            return Expect(DBCalcToken::kRParen, end);
        }
    }

    DBError Primary(NodePtr& out)
    {
        const DBCalcToken& t = Peek();
        auto n = std::make_shared<Node>();
        n->start = t.start;
        n->end = t.end;
        switch (t.kind) {
        case DBCalcToken::kNumber:
            Take();
            n->kind = Node::kNumber;
            n->number = t.number;
            out = n;
            return {};
        case DBCalcToken::kText:
            Take();
            n->kind = Node::kText;
            n->text = t.text;
            out = n;
            return {};
        case DBCalcToken::kPilcrow:
            Take();
            n->kind = Node::kText;
            n->text = u"\r";
            n->qualified = true; // written as the pilcrow
            out = n;
            return {};
        case DBCalcToken::kLParen: {
            Take();
            NodePtr inner;
            if (DBError e = Expr(0, inner))
                return e;
            int32_t end;
            if (DBError e = Expect(DBCalcToken::kRParen, end))
                return e;
            // Parentheses leave no node of their own: the grouping lives in the shape of the tree,
            // and the writer adds parentheses where precedence calls for them.
            out = inner;
            return {};
        }
        case DBCalcToken::kName:
        case DBCalcToken::kQuotedName:
            return Name(out);
        default:
            return RangeError(DBErr::kSyntax, t.start, std::max(t.end, t.start + 1));
        }
    }

    // Decides what a name stands for, and the order of the tests is the rule for clashes:
    // qualified field, variable, function call, parameter, constant, then field of the context. A
    // parameter therefore hides a constant or field of the same name. A quoted name skips all the
    // middle steps and can only be a field, which is how a field named like a constant is reached.
    DBError Name(NodePtr& out)
    {
        const DBCalcToken& t = Take();
        if (Peek().kind == DBCalcToken::kScope) {
            Take();
            uint64_t alias = m_schema.FindTableAlias(t.text);
            if (!alias)
                return RangeError(DBErr::kTableMissing, t.start, t.end);
            const DBCalcToken& f = Peek();
            if (f.kind != DBCalcToken::kName && f.kind != DBCalcToken::kQuotedName)
                return RangeError(DBErr::kSyntax, f.start, std::max(f.end, f.start + 1));
            Take();
            return FieldRef(alias, f, t.start, true, out);
        }
        // A lone dollar sign is not a variable, as at least one character must follow. The stored
        // text keeps the sign, and the variable lookup is asked with it.
        if (t.kind == DBCalcToken::kName && t.text.size() > 1 && t.text[0] == u'$') {
            auto n = std::make_shared<Node>();
            n->kind = Node::kVariable;
            n->text = t.text;
            n->start = t.start;
            n->end = t.end;
            out = n;
            return {};
        }
        if (t.kind == DBCalcToken::kName && Peek().kind == DBCalcToken::kLParen)
            return Call(t, out);
        if (t.kind == DBCalcToken::kName && m_params) {
            for (size_t i = 0; i < m_params->size(); ++i)
                if (StringCaseCompare((*m_params)[i], t.text) == 0) {
                    auto n = std::make_shared<Node>();
                    n->kind = Node::kParam;
                    n->param = int32_t(i);
                    n->text = (*m_params)[i];
                    n->start = t.start;
                    n->end = t.end;
                    out = n;
                    return {};
                }
        }
        if (t.kind == DBCalcToken::kName && calc::IsConstantName(t.text)) {
            auto n = std::make_shared<Node>();
            n->kind = Node::kConstant;
            n->text = calc::CanonicalConstant(t.text);
            n->start = t.start;
            n->end = t.end;
            out = n;
            return {};
        }
        // An unqualified field needs a context occurrence.
        if (!m_context)
            return RangeError(DBErr::kFieldMissing, t.start, t.end);
        return FieldRef(m_context, t, t.start, false, out);
    }

    // Builds a call from a name whose opening parenthesis is the next token. Built-in functions
    // are tried before the file's custom functions, so a custom function cannot replace a built-in
    // one of the same name.
    DBError Call(const DBCalcToken& name, NodePtr& out)
    {
        auto n = std::make_shared<Node>();
        n->start = name.start;
        // Get takes the name of a parameter, not an expression, so it is handled before the
        // arguments are parsed; otherwise the name would be looked up as a field.
        if (StringCaseCompare(name.text, u"Get") == 0) {
            Take(); // (
            const DBCalcToken& p = Peek();
            unistring canonical;
            bool isVolatile = false;
            if ((p.kind != DBCalcToken::kName && p.kind != DBCalcToken::kQuotedName)
                || !calc::FindGetParameter(p.text, canonical, isVolatile))
                return RangeError(DBErr::kUnknownName, p.start, std::max(p.end, p.start + 1));
            Take();
            n->kind = Node::kGet;
            n->text = canonical;
            if (DBError e = Expect(DBCalcToken::kRParen, n->end))
                return e;
            out = n;
            return {};
        }
        std::vector<NodePtr> args;
        int32_t end = 0;
        if (DBError e = Args(args, end))
            return e;
        n->end = end;
        n->kids = std::move(args);
        if (const calc::Function* f = calc::FindFunction(name.text)) {
            int count = int(n->kids.size());
            // A negative maxArgs means there is no upper limit. The evaluator indexes the first
            // arguments of some functions directly and relies on this check.
            if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs))
                return RangeError(DBErr::kArgCount, name.start, end);
            n->kind = Node::kCall;
            n->function = f;
            n->text = f->name;
            out = n;
            return {};
        }
        HBAbstractKey key = DBFunction::Find(m_schema.GetFile(), name.text);
        if (key == KUnknown)
            return RangeError(DBErr::kUnknownName, name.start, name.end);
        DBFunction fn(m_schema.GetFile(), key);
        std::vector<unistring> params;
        unistring formula;
        if (fn.GetParameters(params) || fn.GetFormula(formula))
            return RangeError(DBErr::kUnknownName, name.start, name.end);
        if (params.size() != n->kids.size())
            return RangeError(DBErr::kArgCount, name.start, end);
        // Each custom call is expanded by parsing its body here, so a function that calls itself
        // would never finish. The formula is at depth 0 and bodies can go down to depth 16, where
        // a further custom call is refused.
        if (m_depth >= 16)
            return RangeError(DBErr::kCalcTooDeep, name.start, end);
        // The body is parsed with its parameters as names, in no context.
        std::vector<DBCalcToken> toks;
        if (DBCalcScan(m_locale).Tokenize(formula, toks))
            return RangeError(DBErr::kSyntax, name.start, end);
        Parser inner(toks, 0, m_schema, m_locale, &params, m_depth + 1);
        NodePtr body;
        // Positions inside the body mean nothing in the caller's text, so every failure there is
        // reported as a syntax error covering the whole call.
        if (inner.Parse(body))
            return RangeError(DBErr::kSyntax, name.start, end);
        // Uses the name as the catalog holds it, so normalised text shows its spelling and not the
        // one typed.
        DBCatalog(m_schema.GetFile(), DBCatalogKeys::kCustomFunctions).GetMemberName(key, n->text);
        n->kind = Node::kCustom;
        // The tree keeps its own parsed body. A later change to the function shows up only when
        // this formula is parsed again.
        n->body = body;
        n->paramNames = params;
        out = n;
        return {};
    }

    const std::vector<DBCalcToken>& m_t;
    size_t m_i = 0;
    // Occurrence used for unqualified fields; 0 means there is none, and such fields are then
    // refused.
    uint64_t m_context;
    const DBSchema& m_schema;
    const DBLocale& m_locale;
    // Parameter names while a custom function's body is parsed, null for an ordinary formula.
    const std::vector<unistring>* m_params;
    // How many custom function bodies enclose this parse, in contrast to m_nesting, which counts
    // levels within one text.
    int m_depth;
    int m_nesting = 0;
};

// Normalised text.
class Writer {
public:
    Writer(const DBSchema& schema, const DBLocale& locale) : m_schema(schema), m_scan(locale), m_locale(locale) {}

    unistring Write(const Node& n) const
    {
        unistring out;
        Append(n, out, 0, false);
        return out;
    }

    // Appends the node's text: one buffer for the whole formula, as deep
    // nesting would copy every subtree once per level.
    void Append(const Node& n, unistring& out, int parentPrec, bool rightSide) const
    {
        switch (n.kind) {
        case Node::kNumber: out += Number(n.number); return;
        case Node::kText: out += n.qualified ? unistring(u"\u00B6") : TextConstant(n.text); return;
        case Node::kConstant:
        case Node::kParam:
        case Node::kVariable: out += n.text; return;
        case Node::kGet: out += unistring(u"Get ( ") + n.text.str() + u" )"; return;
        case Node::kField: {
            uint64_t table = m_schema.GetAliasTable(n.alias);
            unistring field;
            m_schema.GetFieldCatalog(table).GetMemberName(HBAbstractKey::Serial(n.field), field);
            if (n.qualified) {
                unistring alias;
                const_cast<DBSchema&>(m_schema).GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(n.alias), alias);
                out += m_scan.QuoteName(alias) + u"::";
            }
            out += m_scan.QuoteName(field);
            // Written only when the text gave a repetition, so Field stays Field and Field[1]
            // stays Field[1].
            if (n.repeatGiven)
                out += unistring(u"[") + unistring::FromASCII(std::to_string(n.repetition)).str() + u"]";
            return;
        }
        case Node::kUnary: {
            // "not" has the free level 3 from the precedence table, and signs have 9, above every
            // binary operator. A sum or power under a sign therefore gets parentheses: -2^2 is
            // written as -( 2 ^ 2 ).
            const int prec = n.text == u"not" ? 3 : 9;
            const bool paren = prec < parentPrec;
            if (paren)
                out += u"( ";
            out += n.text == u"not" ? unistring(u"not ") : n.text;
            Append(*n.kids[0], out, prec, true);
            if (paren)
                out += u" )";
            return;
        }
        case Node::kBinary: {
            const int prec = Precedence(n.text);
            const bool rightAssoc = n.text == u"^";
            const bool paren = prec < parentPrec || (prec == parentPrec && rightSide && !rightAssoc);
            if (paren)
                out += u"( ";
            // The side that does not associate is asked for one level more, which forces
            // parentheses on an operator of equal strength. a - (b - c) keeps them because 6 is
            // below 7, while (a - b) - c loses them. For ^ the sides swap: (2^3)^2 keeps its
            // parentheses and 2^(3^2) does not.
            Append(*n.kids[0], out, rightAssoc ? prec + 1 : prec, false);
            out += u" ";
            out += n.text;
            out += u" ";
            Append(*n.kids[1], out, rightAssoc ? prec : prec + 1, true);
            if (paren)
                out += u" )";
            return;
        }
        case Node::kCall:
        case Node::kCustom: {
            out += n.text;
            out += u" ( ";
            for (size_t i = 0; i < n.kids.size(); ++i) {
                if (i)
                    out += u" ; ";
                Append(*n.kids[i], out, 0, false);
            }
            out += u" )";
            return;
        }
        }
    }

private:
    // Whole numbers below 1e15 are written in full, others with up to 15 significant digits:
    // 1000000 stays 1000000, and 1e15 becomes 1e+15. The point is then replaced by the locale's
    // decimal separator, so that the text suits the scanner of the same locale.
    unistring Number(double v) const
    {
        char buf[64];
        if (std::fabs(v) < 1e15 && v == std::floor(v))
            std::snprintf(buf, sizeof buf, "%.0f", v);
        else
            std::snprintf(buf, sizeof buf, "%.15g", v);
        unistring out = unistring::FromASCII(buf);
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] == u'.')
                out[i] = m_locale.DecimalSeparator();
        return out;
    }
    static unistring TextConstant(const unistring& t) { return DBCalcFormula::QuoteText(t); }

    const DBSchema& m_schema;
    DBCalcScan m_scan;
    const DBLocale& m_locale;
};

// Tells whether a result could change without a write to its own record, which rules out storing
// it. This holds for any Get, any variable, any field of another occurrence, and for summary,
// unstored and global fields of its own.
bool NeedsUnstored(const Node& n, uint64_t context, const DBSchema& schema)
{
    if (n.kind == Node::kGet || n.kind == Node::kVariable)
        return true;
    if (n.kind == Node::kField) {
        if (n.alias != context)
            return true;
        DBFieldDefinition def;
        if (!schema.GetFieldDefinition(schema.GetAliasTable(n.alias), n.field, def)
            && (def.kind == DBFieldDefinition::kSummary || !def.IsStored() || (def.options & DBFieldDefinition::kGlobal)))
            return true;
    }
    // The body is checked with context 0, which no field's occurrence equals, so any field named
    // in a custom function's body makes the formula unstored.
    if (n.kind == Node::kCustom && n.body && NeedsUnstored(*n.body, 0, schema))
        return true;
    for (const auto& k : n.kids)
        if (NeedsUnstored(*k, context, schema))
            return true;
    return false;
}

// Evaluation.
}

// Writes text as a quoted constant. Quotes, backslashes and a literal pilcrow get a backslash,
// while a carriage return becomes a bare pilcrow; the backslash is what tells the two apart. For
// example, a"b becomes "a\"b".
unistring DBCalcFormula::QuoteText(const unistring& t)
{
    unistring out = u"\"";
    for (char16_t c : t) {
        if (c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\\' || c == u'\u00B6')
            out.push_back(u'\\');
        out.push_back(c == u'\r' ? u'\u00B6' : c);
    }
    out.push_back(u'"');
    return out;
}

struct DBCalcFormula::Cache::Shared {
    // The user the entries below were made for. The evaluator compares it and clears everything
    // when it differs.
    DBFileUser* user = nullptr;
    // One proxy per occurrence, so that its field definitions are read once.
    std::map<uint64_t, DBTableProxy> proxies;
    // Unstored calculations, parsed once; null when a formula does not parse.
    std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<DBCalcFormula>> unstored;
    // Per occurrence, the stored values of the records read last, the
    // file's change stamp they were read at, the record asked for last and
    // the length of the run read; only the fields asked for so far.
    struct Run {
        DBStoredRun values;
        // Kept sorted, because ReadStored finds its place by binary search.
        std::vector<uint64_t> fields;
        // -1 marks values that must not be used: nothing read yet, or the last read failed.
        int64_t stamp = -1;
        uint64_t last = 0;
        int64_t count = 1;
    };
    std::map<uint64_t, Run> runs;
};

DBCalcFormula::Cache::Cache() : shared(std::make_unique<Shared>()) {}
DBCalcFormula::Cache::~Cache() = default;

namespace {

// The functions evaluation treats apart, found once.
struct SpecialFunctions {
    const calc::Function* ifFn = calc::FindFunction(u"If");
    const calc::Function* caseFn = calc::FindFunction(u"Case");
    const calc::Function* chooseFn = calc::FindFunction(u"Choose");
    const calc::Function* sum = calc::FindFunction(u"Sum");
    const calc::Function* count = calc::FindFunction(u"Count");
    const calc::Function* average = calc::FindFunction(u"Average");
    const calc::Function* max = calc::FindFunction(u"Max");
    const calc::Function* min = calc::FindFunction(u"Min");
};

// Calls are recognised by comparing a node's function pointer with these, so FindFunction must
// give the same address for the same name each time. The static is built on first use, which C++
// makes thread-safe.
const SpecialFunctions& Special()
{
    static const SpecialFunctions functions;
    return functions;
}

// Walks a tree for one user and context occurrence. Errors stop the walk and are returned, while
// an empty value is an ordinary result. A nested unstored calculation gets an evaluator of its own
// that shares only the cache.
class Evaluator {
public:
    Evaluator(DBFileUser& user, uint64_t context, uint64_t rid, const DBLocale& locale,
        const DBCalcFormula::VariableLookup* variables, DBCalcFormula::Cache& cache, bool seenByLogin = false)
        : m_user(user), m_variables(variables), m_cache(cache), m_seenByLogin(seenByLogin && !user.HasGlobalAccess())
    {
        // A cache kept for another file user starts again.
        if (m_cache.shared->user != &user) {
            m_cache.shared->proxies.clear();
            m_cache.shared->unstored.clear();
            m_cache.shared->runs.clear();
            m_cache.shared->user = &user;
        }
        m_ctx.user = &user;
        m_ctx.alias = context;
        m_ctx.rid = rid;
        m_ctx.locale = locale;
    }

    // The next evaluation is on this record.
    void SetRecord(uint64_t rid)
    {
        m_ctx.rid = rid;
        // A too-deep return leaves its own level counted, so the counter starts again; otherwise
        // each such record would shorten the depth left for the next.
        m_depth = 0;
    }

    DBError Eval(const Node& n, DBData& out, const std::vector<DBData>* params = nullptr)
    {
        // Long flat chains are limited here and not by the parser, as 1 + 1 + ... forms a tree
        // that deepens to the left by one level per operator. With 1999 operators the innermost
        // operand is at depth 2000 and still passes; one more operator fails. Custom function
        // bodies count in the same total.
        if (++m_depth > 2000)
            return RangeError(DBErr::kCalcTooDeep, n.start, n.end);
        DBError e = EvalInner(n, out, params);
        --m_depth;
        return e;
    }

private:
    // A call's argument values, in a vector kept for the next call, so that
    // evaluations over many records allocate none for their arguments.
    struct Arguments {
        // Takes a spare vector if there is one. Nested calls each hold their own, so an inner call
        // cannot disturb arguments the outer one is still collecting.
        explicit Arguments(Evaluator& owner) : owner(owner)
        {
            if (!owner.m_spare.empty()) {
                values = std::move(owner.m_spare.back());
                owner.m_spare.pop_back();
            }
        }
        ~Arguments()
        {
            // clear() drops the values but keeps the capacity, which is what the next call gains.
            values.clear();
            owner.m_spare.push_back(std::move(values));
        }
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;
        Evaluator& owner;
        std::vector<DBData> values;
    };

    // Kinds that compare by number. Text is not among them, even when it holds digits.
    static bool Numeric(const DBData& d)
    {
        return d.GetKind() == DBData::Kind::kNumber || d.GetKind() == DBData::Kind::kDate
            || d.GetKind() == DBData::Kind::kTime || d.GetKind() == DBData::Kind::kTimestamp;
    }

    DBError EvalInner(const Node& n, DBData& out, const std::vector<DBData>* params)
    {
        switch (n.kind) {
        case Node::kNumber: out = DBData::Number(n.number); return {};
        case Node::kText: out = DBData::Text(n.text); return {};
        case Node::kConstant: out = calc::ConstantValue(n.text); return {};
        case Node::kParam:
            // A parameter with no matching argument gives an empty value.
            out = params && size_t(n.param) < params->size() ? (*params)[size_t(n.param)] : DBData();
            return {};
        case Node::kGet:
            out = calc::EvalGet(n.text, m_ctx);
            // What the session holds (a script's last choices) comes from
            // the caller's lookup.
            if (calc::IsSessionGetParameter(n.text) && m_variables && *m_variables
                && !(*m_variables)(u"Get(" + n.text + u")", out))
                out = DBData();
            return {};
        case Node::kVariable:
            // A variable that was never set is empty.
            if (!m_variables || !*m_variables || !(*m_variables)(n.text, out))
                out = DBData();
            return {};
        case Node::kField: return Field(n, out);
        case Node::kUnary: {
            DBData v;
            if (DBError e = Eval(*n.kids[0], v, params))
                return e;
            if (n.text == u"not")
                out = DBData::Boolean(!v.AsBoolean());
            else if (n.text == u"-")
                out = DBData::Number(-v.AsNumber());
            else
                out = v;
            // A plus sign passes the value through with its kind, so text stays text and a date
            // stays a date; a minus always makes a number.
            return {};
        }
        case Node::kBinary: return Binary(n, out, params);
        case Node::kCall: return Call(n, out, params);
        case Node::kCustom: {
            // Arguments are evaluated with the caller's parameters, then the body sees only the
            // new values. If g(y) calls f(y * 2), y comes from params and f's own parameter from
            // args. The holder must live until the body is done, as the body reads through a
            // pointer to it.
            Arguments held(*this);
            std::vector<DBData>& args = held.values;
            // Sized before the loop, so that the vector does not move while its elements are being
            // filled.
            args.resize(n.kids.size());
            for (size_t i = 0; i < n.kids.size(); ++i)
                if (DBError e = Eval(*n.kids[i], args[i], params))
                    return e;
            return Eval(*n.body, out, &args);
        }
        }
        return {};
    }

    // Gives a field's value for the current record, or for the first related record when the field
    // belongs to another occurrence. No record, no relationship or no related row gives an empty
    // value, not an error.
    DBError Field(const Node& n, DBData& out)
    {
        out = DBData();
        if (!m_ctx.rid)
            return {};
        uint64_t rid = m_ctx.rid;
        if (n.alias != m_ctx.alias) {
            // The first related record through a relationship of the two occurrences.
            DBSchema& s = m_user.GetSchema();
            auto rels = s.FindRelationships(m_ctx.alias, n.alias);
            if (rels.empty())
                return {};
            DBTableProxy from(m_user, m_ctx.alias);
            DBRowSetPtr related;
            DBRowKey first;
            if (DBRowSet::Related(from, rid, rels[0], related) || !related->GetRowAt(0, first))
                return {};
            rid = first.Value();
        }
        const DBTableProxy& proxy = Proxy(n.alias);
        const auto& fields = proxy.Fields();
        const auto found = fields.find(n.field);
        if (found == fields.end())
            return proxy.FieldError(DBErr::kFieldMissing, n.field, 1);
        const DBFieldDefinition& def = found->second;
        // A field the login may not see yields the text of the access error as its value, and the
        // rest of the formula goes on.
        if (m_seenByLogin && DBField(m_user, proxy.GetTable(), HBAbstractKey::Serial(n.field)).GetAccessLevel() < 2) {
            out = DBData::Text(DBError::GetErrorString(DBError(DBErr::kAccessDenied)));
            return {};
        }
        if (def.kind == DBFieldDefinition::kCalculation && !def.IsStored()) {
            // Unstored calculations may refer to each other; a cycle ends here.
            static thread_local int nested = 0;
            // With two calculations that refer to each other, 32 evaluations nest and the next one
            // is refused. The counter spans the evaluators of a thread, since each level makes a
            // new one.
            if (nested >= 32)
                return RangeError(DBErr::kCalcTooDeep, n.start, n.end);
            const DBCalcFormula* f = Unstored(n.alias, n.field, def.calculations[0]);
            // A formula that does not parse gives an empty value.
            if (!f)
                return {};
            ++nested;
            // Evaluated with the field's own occurrence as context and without the variable
            // lookup, so variables are empty inside it. The error is held in e so that the counter
            // goes down on failure too.
            DBError e = f->Evaluate(m_user, rid, out, nullptr, m_cache);
            --nested;
            return e;
        }
        if (def.kind == DBFieldDefinition::kSummary)
            return {};
        // Only ordinary stored values in a valid repetition come from the shared run; containers,
        // other fields and repetitions out of range go through the proxy.
        const bool inRecord = def.IsStored() && def.dataType != DBDataType::kContainer && n.repetition >= 1
            && n.repetition <= def.repetitions;
        if (!inRecord)
            return proxy.GetField(rid, n.field, n.repetition, out);
        // The run may have been read for an earlier record, so the right to view this record is
        // checked at each reference, even when its values are already in memory.
        if (DBError e = proxy.CheckRecordLimit(rid, DBAccess::kView))
            return e;
        const DBStoredRun* run = nullptr;
        if (DBError e = ReadStored(n.alias, proxy, rid, n.field, run))
            return e;
        // The run can be replaced by the next read for the same occurrence, so the value is copied
        // out at once. A value that is not found stays empty.
        if (const DBData* value = run->Find(rid, n.field, n.repetition))
            out = *value;
        return {};
    }

    // The stored values of the record, read with the records after it when
    // evaluations walk forward through a table, and read again after any
    // write to the file.
    DBError ReadStored(uint64_t alias, const DBTableProxy& proxy, uint64_t rid, uint64_t field, const DBStoredRun*& out)
    {
        // Read once per evaluator, so all its records are judged against the same state of the
        // file.
        if (!m_stamp)
            m_stamp = sql::ChangeStamp(m_user.GetFile().Handle());
        auto& run = m_cache.shared->runs[alias];
        const bool fresh = run.stamp == *m_stamp;
        const auto wanted = std::lower_bound(run.fields.begin(), run.fields.end(), field);
        const bool known = wanted != run.fields.end() && *wanted == field;
        // A new field joins the list for good, and the run is read again with all fields asked for
        // so far. A formula over two fields thus needs two reads for its first record, then one
        // read per run.
        if (!known)
            run.fields.insert(wanted, field);
        if (!fresh || !known || !run.values.Holds(rid)) {
            const bool forward = fresh && run.last && rid > run.last;
            // The run doubles while records are asked for in rising order and falls back to 1 on a
            // jump backwards, a new field on the same record or a change to the file. With
            // consecutive records 1, 2, 3 and so on, the reads cover 1, then 2 to 3, then 4 to 7,
            // up to kLongestRun records at a time.
            run.count = forward ? std::min<int64_t>(run.count * 2, kLongestRun) : 1;
            if (DBError e = run.values.Read(proxy, rid, run.count, run.fields)) {
                // Values from a failed read must not count as fresh, so the next request reads
                // again.
                run.stamp = -1;
                return e;
            }
            run.stamp = *m_stamp;
        }
        run.last = rid;
        // If the record is still absent after a successful read, it does not exist.
        if (!run.values.Holds(rid))
            return DBError(DBErr::kRecordMissing);
        out = &run.values;
        return {};
    }

    // Evaluates the left side first and the right side only when it is needed, so an error on the
    // right of a decided "and" or "or" does not surface.
    DBError Binary(const Node& n, DBData& out, const std::vector<DBData>* params)
    {
        DBData a, b;
        const unistring& text = n.text;
        // Every operator is one character but the three word operators.
        const char16_t op = text.size() == 1 ? text[0]
            : text == u"and"                 ? u'a'
            : text == u"or"                  ? u'o'
            : text == u"xor"                 ? u'x'
                                             : u'\0';
        if (DBError e = Eval(*n.kids[0], a, params))
            return e;
        // and / or skip the right side when the left decides.
        if (op == u'a' && !a.AsBoolean()) {
            out = DBData::Boolean(false);
            return {};
        }
        if (op == u'o' && a.AsBoolean()) {
            out = DBData::Boolean(true);
            return {};
        }
        if (DBError e = Eval(*n.kids[1], b, params))
            return e;
        switch (op) {
        case u'a':
        // The left side has not decided at this point, so the right side alone is the result.
        case u'o': out = DBData::Boolean(b.AsBoolean()); return {};
        case u'x': out = DBData::Boolean(a.AsBoolean() != b.AsBoolean()); return {};
        case u'&': out = DBData::Text(a.GetAsText(m_ctx.locale) + b.GetAsText(m_ctx.locale).str()); return {};
        case u'=':
        case u'\u2260':
        case u'<':
        case u'\u2264':
        case u'>':
        case u'\u2265': {
            int c;
            // Compares as numbers when both sides are numeric or empty and at least one has a
            // value. Everything else compares as text in the formula's locale, so the number 10
            // against the text "9" is a text comparison, and so is empty against empty.
            if ((Numeric(a) || a.IsEmpty()) && (Numeric(b) || b.IsEmpty()) && !(a.IsEmpty() && b.IsEmpty())) {
                double x = a.AsNumber(), y = b.AsNumber();
                c = x < y ? -1 : x > y ? 1 : 0;
            } else {
                c = calc::CompareText(a.GetAsText(m_ctx.locale), b.GetAsText(m_ctx.locale));
            }
            const bool r = op == u'=' ? c == 0 : op == u'\u2260' ? c != 0 : op == u'<' ? c < 0
                : op == u'\u2264'                                          ? c <= 0
                : op == u'>'                                               ? c > 0
                                                                           : c >= 0;
            out = DBData::Boolean(r);
            return {};
        }
        default: break;
        }
        double x = a.AsNumber(), y = b.AsNumber();
        switch (op) {
        case u'+':
        case u'-': {
            double r = op == u'+' ? x + y : x - y;
            // The left operand sets the kind of the result. A date minus a date is a number of
            // days, a date plus 1 is a date, and 1 plus a date is a number. Two values of the same
            // kind added together also give a plain number. Dates drop any fraction downwards, as
            // they hold whole days.
            auto k = a.GetKind();
            bool sameKind = k == b.GetKind();
            if (op == u'-' && sameKind && (k == DBData::Kind::kDate || k == DBData::Kind::kTime || k == DBData::Kind::kTimestamp))
                out = DBData::Number(r);
            else if (k == DBData::Kind::kDate && !sameKind)
                out = DBData::Date(ClampedInt(std::floor(r)));
            else if (k == DBData::Kind::kTime && !sameKind)
                out = DBData::Time(r);
            else if (k == DBData::Kind::kTimestamp && !sameKind)
                out = DBData::Timestamp(r);
            else
                out = DBData::Number(r);
            return {};
        }
        case u'*': out = DBData::Number(x * y); return {};
        // Division by zero gives a question mark as text, not an error, so the formula goes on
        // with that value.
        case u'/': out = y == 0 ? DBData::Text(u"?") : DBData::Number(x / y); return {};
        case u'^': {
            double r = std::pow(x, y);
            // Covers overflow, as in 10^400, and results that are no real number, as in (0 -
            // 8)^0.5.
            out = std::isfinite(r) ? DBData::Number(r) : DBData::Text(u"?");
            return {};
        }
        default: return RangeError(DBErr::kSyntax, n.start, n.end);
        }
    }

    // If, Case and Choose evaluate only the branch they pick, so errors in the others do not
    // surface. Other functions get all their arguments as values first.
    DBError Call(const Node& n, DBData& out, const std::vector<DBData>* params)
    {
        const SpecialFunctions& special = Special();
        const calc::Function* f = n.function;
        if (f == special.ifFn) {
            DBData test;
            if (DBError e = Eval(*n.kids[0], test, params))
                return e;
            if (test.AsBoolean())
                return Eval(*n.kids[1], out, params);
            if (n.kids.size() > 2)
                return Eval(*n.kids[2], out, params);
            out = DBData();
            return {};
        }
        if (f == special.caseFn) {
            size_t i = 0;
            // Walks test and result pairs; a last argument without a partner is the default.
            // Case(a; 1; b; 2; 3) tests indexes 0 and 2 and falls through to index 4. With four
            // arguments i ends at 4, equal to the size, and the result is empty.
            for (; i + 1 < n.kids.size(); i += 2) {
                DBData test;
                if (DBError e = Eval(*n.kids[i], test, params))
                    return e;
                if (test.AsBoolean())
                    return Eval(*n.kids[i + 1], out, params);
            }
            if (i < n.kids.size())
                return Eval(*n.kids[i], out, params);
            out = DBData();
            return {};
        }
        if (f == special.chooseFn) {
            DBData index;
            if (DBError e = Eval(*n.kids[0], index, params))
                return e;
            double k = std::floor(index.AsNumber());
            // The index counts from 0 and the choices start at argument 1. In Choose(1; a; b) k is
            // 1 and the result is b; with 2, k + 1 reaches the argument count of 3 and the result
            // is empty. The range is tested on the double, before the conversion to an index.
            if (k < 0 || k + 1 >= double(n.kids.size())) {
                out = DBData();
                return {};
            }
            return Eval(*n.kids[size_t(k) + 1], out, params);
        }
        // Only a bare field as argument is expanded over its related records. In Sum(Lines::Price
        // * 2) the argument is an expression, so it is evaluated once, with the first related
        // record.
        const bool aggregate = f == special.sum || f == special.count || f == special.average || f == special.max
            || f == special.min;
        Arguments held(*this);
        std::vector<DBData>& args = held.values;
        for (const auto& kid : n.kids) {
            // An aggregate of a related field takes every related record.
            if (aggregate && kid->kind == Node::kField && kid->alias != m_ctx.alias) {
                if (DBError e = RelatedValues(*kid, args))
                    return e;
                continue;
            }
            args.emplace_back();
            if (DBError e = Eval(*kid, args.back(), params))
                return e;
        }
        // With no related records, Sum and Count are 0, while Average, Max and Min are empty. The
        // function itself is not called without values.
        if (aggregate && args.empty()) {
            out = f == special.sum || f == special.count ? DBData::Number(0) : DBData();
            return {};
        }
        out = n.function->impl(args, m_ctx);
        return {};
    }

    // Appends one value per related record to the arguments gathered so far, so an aggregate can
    // mix related fields and single values. Without a record or a relationship nothing is
    // appended.
    DBError RelatedValues(const Node& n, std::vector<DBData>& out)
    {
        if (!m_ctx.rid)
            return {};
        auto rels = m_user.GetSchema().FindRelationships(m_ctx.alias, n.alias);
        if (rels.empty())
            return {};
        DBTableProxy from(m_user, m_ctx.alias);
        DBRowSetPtr related;
        if (DBRowSet::Related(from, m_ctx.rid, rels[0], related))
            return {};
        DBTableProxy proxy(m_user, n.alias);
        std::vector<uint64_t> rows;
        // Reads the rows in pages of 500. A shorter page is the last one, so exactly 500 rows cost
        // one more read that returns none.
        for (int64_t at = 0;; at += 500) {
            if (DBError e = related->GetRows(at, 500, rows))
                return e;
            for (uint64_t r : rows) {
                out.emplace_back();
                proxy.GetField(r, n.field, n.repetition, out.back());
            }
            if (rows.size() < 500)
                return {};
        }
    }

    // The reference stays valid while others are added, since a map does not move its entries.
    // Nested evaluations rely on this when they add occurrences to the same cache.
    const DBTableProxy& Proxy(uint64_t alias)
    {
        auto& proxies = m_cache.shared->proxies;
        auto it = proxies.find(alias);
        if (it == proxies.end())
            it = proxies.emplace(alias, DBTableProxy(m_user, alias)).first;
        return it->second;
    }
    // Parses an unstored calculation on first use, with the field's own occurrence as context. A
    // failed parse is kept as null, so it is not tried again for every record.
    const DBCalcFormula* Unstored(uint64_t alias, uint64_t field, const unistring& formula)
    {
        auto& unstored = m_cache.shared->unstored;
        auto key = std::make_pair(alias, field);
        auto it = unstored.find(key);
        if (it == unstored.end()) {
            auto parsed = std::make_unique<DBCalcFormula>();
            if (parsed->Parse(formula, alias, m_user.GetSchema(), m_ctx.locale))
                parsed.reset();
            it = unstored.emplace(key, std::move(parsed)).first;
        }
        return it->second.get();
    }

    static constexpr int64_t kLongestRun = 256;

    DBFileUser& m_user;
    const DBCalcFormula::VariableLookup* m_variables;
    DBCalcFormula::Cache& m_cache;
    const bool m_seenByLogin;
    // The file's change stamp, read at the first field reference.
    std::optional<int64_t> m_stamp;
    calc::EvalContext m_ctx;
    int m_depth = 0;
    // Argument vectors not in use at the moment. It grows to the largest number of calls that were
    // open at once.
    std::vector<std::vector<DBData>> m_spare;
};

}

DBCalcFormula::DBCalcFormula() = default;
DBCalcFormula::~DBCalcFormula() = default;
DBCalcFormula::DBCalcFormula(const DBCalcFormula&) = default;
DBCalcFormula& DBCalcFormula::operator=(const DBCalcFormula&) = default;

// Parses into locals and sets the members only on success, so a failed parse leaves the formula as
// it was. The schema is kept by address and must outlive any later call for the normalised text or
// the unstored check.
DBError DBCalcFormula::Parse(const unistring& text, uint64_t contextAlias, const DBSchema& catalog, const DBLocale& locale)
{
    if (contextAlias == KUnknown.GetSerialKeyValue())
        contextAlias = 0;
    std::vector<DBCalcToken> toks;
    if (DBError e = DBCalcScan(locale, &catalog).Tokenize(text, toks))
        return e;
    // A single token is just the end mark, so an empty text is a syntax error at position 0.
    if (toks.size() == 1)
        return RangeError(DBErr::kSyntax, 0, 0);
    NodePtr root;
    Parser p(toks, contextAlias, catalog, locale, nullptr, 0);
    if (DBError e = p.Parse(root))
        return e;
    m_text = text;
    m_context = contextAlias;
    m_locale = locale;
    m_root = root;
    m_schema = &catalog;
    return {};
}

// Gives the original text back when nothing has been parsed. Names come from the schema as it is
// now, so renamed fields and occurrences appear under their new names.
unistring DBCalcFormula::GetNormalizedText() const
{
    if (!m_root || !m_schema)
        return m_text;
    return Writer(*m_schema, m_locale).Write(*m_root);
}

// False for a formula that was never parsed.
bool DBCalcFormula::MustBeUnstored() const
{
    return m_root && m_schema && NeedsUnstored(*m_root, m_context, *m_schema);
}

// On success the text is replaced by its normal form; on any error it keeps what the caller passed
// in.
DBError DBCalcFormula::IsValid(unistring& text, uint64_t contextAlias, const DBSchema& catalog, const DBLocale& locale,
    uint32_t)
{
    DBCalcFormula f;
    if (DBError e = f.Parse(text, contextAlias, catalog, locale))
        return e;
    unistring normal = f.GetNormalizedText();
    // The normal form may nest deeper than the text (parentheses of its
    // own); it is what is stored, so it must parse too. Its range would
    // name the normal form, so the whole text is named.
    DBCalcFormula back;
    if (DBError e = back.Parse(normal, contextAlias, catalog, locale))
        return RangeError(e.Code(), 0, int32_t(text.size()));
    text = std::move(normal);
    return {};
}

// Parses first, so text that does not parse is not written. It stores the text as given, not the
// normal form, together with the context and the locale name.
DBError DBCalcFormula::Set(HBPosition& pos, const HBAbstractKey& key, const unistring& text, uint64_t contextAlias,
    const DBSchema& catalog, const DBLocale& locale, uint32_t)
{
    DBCalcFormula f;
    if (DBError e = f.Parse(text, contextAlias, catalog, locale))
        return e;
    bytes::Writer w;
    // GetAlways reads these in the same order: context, text, locale name.
    w.u64(f.m_context);
    w.str(text);
    w.str(unistring::FromUTF8(locale.name));
    return pos.Put(key, w.out());
}

// Parses the text with the locale it was stored under, so separators are read as they were
// written. The formula passed in changes only if everything succeeds.
DBError DBCalcFormula::GetAlways(DBFileUser& user, HBPosition& pos, const HBAbstractKey& key, DBCalcFormula& out,
    uint64_t contextAlias)
{
    std::vector<uint8_t> b;
    if (DBError e = pos.Get(key, b))
        return e;
    bytes::Reader r(b);
    uint64_t context = r.u64();
    unistring text = r.str();
    DBLocale locale { r.str().ToUTF8() };
    // One check after the three reads covers a record that is too short for any of them.
    if (!r.ok())
        return DBError(DBErr::kDamaged);
    // A context from the caller replaces the stored one; 0 keeps the stored one.
    return out.Parse(text, contextAlias ? contextAlias : context, user.GetSchema(), locale);
}

// The flag is set only when the text parses.
DBError DBCalcFormula::CalcMustBeUnstored(const unistring& text, uint64_t contextAlias, const DBSchema& catalog,
    const DBLocale& locale, bool& mustBeUnstored)
{
    DBCalcFormula f;
    if (DBError e = f.Parse(text, contextAlias, catalog, locale))
        return e;
    mustBeUnstored = f.MustBeUnstored();
    return {};
}

// Uses a cache for this call alone, so proxies and parsed calculations are built again each time.
// Callers with many evaluations should hold a cache and pass it in.
DBError DBCalcFormula::Evaluate(DBFileUser& user, uint64_t rid, DBData& out) const
{
    Cache cache;
    return Evaluate(user, rid, out, nullptr, cache);
}

DBError DBCalcFormula::Evaluate(DBFileUser& user, uint64_t rid, DBData& out, const VariableLookup& variables) const
{
    Cache cache;
    return Evaluate(user, rid, out, &variables, cache);
}

// Also the way nested unstored calculations are evaluated, with the caller's cache, so its entries
// carry over from level to level.
DBError DBCalcFormula::Evaluate(DBFileUser& user, uint64_t rid, DBData& out, const VariableLookup* variables,
    Cache& cache) const
{
    if (!m_root)
        return DBError(DBErr::kSyntax);
    // The definitions and values an evaluation reads, in one read of the file.
    sql::ReadScope read(user.GetFile().Handle());
    return Evaluator(user, m_context, rid, m_locale, variables, cache, m_seenByLogin).Eval(*m_root, out);
}

// Evaluates many records with one evaluator and one read of the file. A failure affects only its
// own record: the value becomes empty, the error goes to the same index in errors, and the loop
// continues. The first error is returned, so an error here does not mean that the other values are
// unusable. Records in rising order benefit most, as stored values are then read in growing runs.
DBError DBCalcFormula::EvaluateRecords(DBFileUser& user, const std::vector<uint64_t>& rids, std::vector<DBData>& out,
    std::vector<DBError>* errors, const VariableLookup* variables, Cache& cache) const
{
    // The results line up with rids by index and always have the same length.
    out.assign(rids.size(), DBData());
    if (errors)
        errors->assign(rids.size(), DBError());
    if (!m_root) {
        const DBError e(DBErr::kSyntax);
        if (errors)
            errors->assign(rids.size(), e);
        // An unparsed formula with no records to evaluate counts as success.
        return rids.empty() ? DBError() : e;
    }
    DBError first;
    sql::ReadScope read(user.GetFile().Handle());
    Evaluator evaluator(user, m_context, 0, m_locale, variables, cache);
    for (size_t i = 0; i < rids.size(); ++i) {
        evaluator.SetRecord(rids[i]);
        DBError e = evaluator.Eval(*m_root, out[i]);
        if (!e)
            continue;
        // Evaluation may have left a partial value before it failed.
        out[i] = DBData();
        if (errors)
            (*errors)[i] = e;
        if (!first)
            first = e;
    }
    return first;
}

}
