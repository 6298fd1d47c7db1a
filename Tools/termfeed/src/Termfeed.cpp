/*
 * Runs one transfer from Termin.csv to a database and reports the outcome in Feedback.csv. The
 * button action reads the file, and the first character of its first field picks the path: modes 1
 * to 4 go to Termine2(), which looks up, inserts or updates appointments line by line, and mode 5
 * goes to Abfrage(), which runs a filtered query. Both leave their rows in m_listBox1, and
 * SaveFeedback() writes that list out, so it has to run after them and before Quit(). A companion
 * file, named Transak. plus the last five characters of the first field, must exist as well.
 */
#include "termfeed/Termfeed.h"

#include "RapidApp/Application.h"
#include "RapidApp/FolderItem.h"
#include "RapidApp/MessageDialog.h"
#include "RapidApp/ODBCDatabase.h"
#include "RapidApp/TextInputStream.h"
#include "RapidApp/TextOutputStream.h"

#include "termfeed/ConnectionSettings.h"
#include "termfeed/FeedbackCsv.h"
#include "termfeed/TermfeedText.h"

#include <memory>
#include <stdexcept>
#include <vector>

using RapidApp::FolderItem;
using RapidApp::MsgBox;

namespace {

const std::string kPrefix = "Übertragungsmodul:\r";
const std::string kPrefixShort = "Übertragungmodul:\r";
const std::string kNoAppointments = "Es wurden keine Termine an den Server der QXRV übertragen.";
// Keep this in lower case, since only the text compared with it is lower-cased. Its length matches
// the five code points the action cuts from the payload.
const char* const kCompanionExtension = "tnp12";
// A line of appointments: mode and payload, eight columns, the client's name.
const size_t kSubmissionFields = 10;
// Field 0 holds mode and payload; TherapeutID, FilterArt, Date1 and Date2 follow.
const size_t kQueryFields = 5;

// The SQL is the same for SQL Server, PostgreSQL and SQLite; every value is
// a parameter. Status is a boolean column: "0" and "1" read as false and
// true on all three.
const char* const kStatusOpen = "0";
const char* const kStatusTrue = "1";
const char* const kStatusFalse = "0";
// Placeholders are filled by position, here t[1] to t[5] and then the status, so a change of order
// has to be made in Termine2() too.
const char* const kLookUp =
    "SELECT Menge FROM Termin WHERE Therapeut = ? AND SvNr = ? AND VTraeger = ? AND Datum = ? AND Leistung = ? "
    "AND Status = ?";
// Changes the row the look-up found: same key, same status, the quantity read.
const char* const kUpdate =
    "UPDATE Termin SET Menge = ? WHERE Therapeut = ? AND SvNr = ? AND VTraeger = ? AND Datum = ? AND Leistung = ? "
    "AND Status = ? AND Menge = ?";
// Both bounds are exclusive: a row whose Angelegt equals Date1 or Date2 is left out. The text ends
// inside the WHERE clause because Abfrage() may append a status condition.
const char* const kQuery = "SELECT * FROM Termin WHERE Therapeut = ? AND Angelegt > ? AND Angelegt < ?";

std::unique_ptr<Termfeed> g_instance;

FolderItem Folder() { return FolderItem(RapidApp::ProgramFolder()); }

std::string DatabaseError(const RapidApp::ODBCDatabase& db)
{
    return "Database Error: " + std::to_string(db.ErrorCode()) + "\n\n" + db.ErrorMessage();
}

// Call this only for a line that failed a check, as the last text assumes a wrong count: 9 fields
// where 10 are expected give "it has 9 fields instead of 10." Blank and malformed come first
// because their field count says nothing useful.
std::string LineProblem(const TerminRecord& record, size_t expected)
{
    std::string where = "Termin.csv, line " + std::to_string(record.line) + ": skipped and not sent, ";
    if (record.blank)
        return where + "the line is blank.";
    if (record.malformed)
        return where + "a quoted field is not closed properly.";
    return where + "it has " + std::to_string(record.fields.size()) + " fields instead of " +
           std::to_string(expected) + ".";
}

// The count has to match exactly, which lets Termine2() index fields 0 to 9 without further
// checks.
bool UsableLine(const TerminRecord& record, size_t expected)
{
    return !record.blank && !record.malformed && record.fields.size() == expected;
}

// Takes the mode from one ASCII digit: "3abc" gives 3, while an empty field or another first
// character gives 0.
int32_t ModeOf(const std::string& field0)
{
    std::string digit = TFT_FirstCodePoint(field0);
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9')
        return 0;
    return digit[0] - '0';
}

// Folds only A to Z by hand, so the result does not depend on the locale.
bool IsDatabaseExtension(const std::string& extension)
{
    std::string lower;
    for (char c : extension)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == kCompanionExtension;
}

}

Termfeed& Termfeed::Instance()
{
    if (!g_instance)
        g_instance.reset(new Termfeed());
    return *g_instance;
}

Termfeed::Termfeed()
    : Window("Termfeed", 355, 93),
      m_listBox1(Add<RapidApp::ListBox>("ListBox1", 330, 69, 24, 19)),
      m_datenuebertragen(Add<RapidApp::PushButton>("Datenuebertragen", 34, 7, 289, 43)),
      m_progressBar1(Add<RapidApp::ProgressBar>("ProgressBar1", 35, 53, 289, 18)),
      m_label1(Add<RapidApp::Label>("Label1", 10, 72, 130, 21))
{
    // The list stays hidden because it serves as the buffer that SaveFeedback() writes out.
    m_listBox1.SetVisible(false);
    // Only a starting width: Termine2() and Abfrage() set their own count before they add rows.
    m_listBox1.SetColumnCount(9);
    m_datenuebertragen.SetCaption("Start");
    m_datenuebertragen.Action = [this] { Datenuebertragen_Action(); };
    m_progressBar1.SetMaximum(100);
    m_progressBar1.SetValue(0);
    m_progressBar1.OnOpen = [this] { ProgressBar1_Open(); };
    m_label1.SetText("Vers. 7.4_v6");
    m_label1.SetBold(true);
    m_label1.SetTextSize(10);
    BuildMenuBar();
}

void Termfeed::BuildMenuBar()
{
    auto& file = MenuBar().Append("FileMenu", "&File");
    file.Append("FileQuit", "&Quit", "Cmd+Q");
    auto& edit = MenuBar().Append("EditMenu", "&Edit");
    edit.Append("EditUndo", "&Undo", "Cmd+Z");
    edit.Append("UntitledMenu1", "-");
    edit.Append("EditCut", "Cu&t", "Cmd+X");
    edit.Append("EditCopy", "&Copy", "Cmd+C");
    edit.Append("EditPaste", "&Paste", "Cmd+V");
    edit.Append("EditClear", "&Delete");
    edit.Append("UntitledMenu0", "-");
    edit.Append("EditSelectAll", "Select &All", "Cmd+A");
}

// Throws std::out_of_range for an unknown name, so a returned reference always refers to an
// existing item.
RapidApp::MenuItem& Termfeed::MenuItemNamed(const std::string& name)
{
    auto* item = MenuBar().Find(name);
    if (!item)
        throw std::out_of_range("no menu item " + name);
    return *item;
}

void Termfeed::Quit()
{
    if (auto* app = RapidApp::Application::Current())
        app->Quit();
}

// False covers two cases: a file that cannot be opened leaves result empty, and one that cannot be
// decoded leaves an explanation in result.problem. Callers show that text if there is one. A file
// without any records still returns true.
bool Termfeed::ReadTermin(const FolderItem& file, TerminCsv::Result& result)
{
    auto stream = RapidApp::TextInputStream::Open(file);
    if (!stream) {
        result = {};
        return false;
    }
    std::string bytes = stream->ReadAll();
    stream->Close();
    auto settings = ConnectionSettings::Load(RapidApp::ProgramFolder());
    result = TerminCsv::Parse(bytes, settings.CsvFallback());
    return result.ok;
}

// A problem in the settings is stored in db as error 0, so callers can show it through
// DatabaseError() just like a failed connection.
bool Termfeed::ConnectDatabase(RapidApp::ODBCDatabase& db)
{
    auto settings = ConnectionSettings::Load(RapidApp::ProgramFolder());
    std::string connection;
    std::string problem;
    if (!settings.ConnectionString(connection, problem)) {
        db.SetError(0, problem);
        return false;
    }
    db.SetDataSource(std::move(connection));
    return db.Connect();
}

void Termfeed::ProgressBar1_Open()
{
    auto file = Folder().Child("Termin.csv");
    if (!file || !file->Exists())
        return;
    TerminCsv::Result termin;
    if (!ReadTermin(*file, termin))
        return;
    // Termine2() adds 5 for each record, so 12 records need a maximum of 60. If the file is
    // missing or unreadable, the constructor's 100 stays.
    m_progressBar1.SetMaximum(5 * static_cast<int>(termin.records.size()));
    m_progressBar1.SetValue(0);
}

void Termfeed::Datenuebertragen_Action()
{
    // The flag is not cleared again: each exit after this point calls Quit(), so further clicks
    // during or after the run are ignored.
    if (m_running)
        return;
    m_running = true;
    BringToFront();
    m_listBox1.DeleteAllRows();

    auto file = Folder().Child("Termin.csv");
    if (!file || !file->Exists()) {
        MsgBox(kPrefix + "Datei 'Termin.csv' nicht gefunden. Es können keine Daten übertragen werden.");
        // Feedback.csv is written on failure too; as the list has just been emptied, it holds the
        // single line "0, ".
        SaveFeedback();
        Quit();
        return;
    }
    TerminCsv::Result termin;
    if (!ReadTermin(*file, termin)) {
        if (!termin.problem.empty())
            MsgBox(termin.problem);
        MsgBox(kPrefixShort + "Keine Daten für die Übertragung! (Error tis=nil)");
        SaveFeedback();
        Quit();
        return;
    }
    // The first record decides the mode, so a blank or malformed one stops the whole run, whereas
    // Termine2() merely skips such lines further down. The empty test has to come first because
    // the others index records[0].
    if (termin.records.empty() || termin.records[0].blank || termin.records[0].malformed) {
        if (!termin.records.empty() && termin.records[0].malformed)
            MsgBox(LineProblem(termin.records[0], kSubmissionFields));
        MsgBox(kPrefixShort + "Keine Daten für die Übertragung! (Len<1)");
        SaveFeedback();
        Quit();
        return;
    }

    // This reference stays valid during Termine2(), which parses the file again into a result of
    // its own. fields[0] exists because the parser gives each record at least one field.
    const TerminRecord& first = termin.records[0];
    // A first field of "1data.tnp12" splits into mode "1" and payload "data.tnp12"; the extension
    // is then "tnp12" and the companion "Transak.tnp12". A payload shorter than five characters is
    // used whole.
    std::string modeText = TFT_FirstCodePoint(first.fields[0]);
    std::string payload = TFT_AfterFirstCodePoint(first.fields[0]);
    std::string extension = TFT_LastCodePoints(payload, 5);
    std::string companionName = "Transak." + extension;

    auto companion = Folder().Child(companionName);
    // The "(2)" in the second message tells a file that does not exist from a Child() call that
    // gave no item.
    if (!companion) {
        MsgBox(kPrefix + "Datei " + companionName + " nicht gefunden. Es können keine Daten übertragen werden.");
        SaveFeedback();
        Quit();
        return;
    }
    if (!companion->Exists()) {
        MsgBox(kPrefix + "Datei " + companion->Name() +
               " nicht gefunden(2). Es können keine Daten übertragen werden.");
        SaveFeedback();
        Quit();
        return;
    }

    // A first character that is no digit becomes 0 in TFT_NumericValue() and so ends in the last
    // branch, together with 6 to 9.
    int32_t mode = TFT_ToInteger(TFT_NumericValue(TFT_Trim(modeText)));
    if (mode >= 1 && mode <= 4) {
        Termine2();
    } else if (mode == 5) {
        // Only a lower bound is checked, so fields after the fifth are ignored.
        if (first.fields.size() < kQueryFields) {
            MsgBox(LineProblem(first, kQueryFields));
        } else {
            // Abfrage() takes its input from these four members, so they have to be set before the
            // call.
            TherapeutID = TFT_ToInteger(TFT_NumericValue(TFT_Trim(first.fields[1])));
            FilterArt = TFT_ToInteger(TFT_NumericValue(TFT_Trim(first.fields[2])));
            Date1 = TFT_Trim(first.fields[3]);
            Date2 = TFT_Trim(first.fields[4]);
            Abfrage();
        }
    } else {
        MsgBox(kPrefixShort + "Keine Daten für die Übertragung! (Strg<>1)");
    }

    // Written before the launch, so Feedback.csv is already closed when the companion file is
    // opened.
    SaveFeedback();

    // Only a database file is handed to the system to open.
    if (!IsDatabaseExtension(extension)) {
        MsgBox(companion->Name() + " was not opened: only database files (." + kCompanionExtension +
               ") are opened.");
    } else if (int error = companion->Launch(); error > 0) {
        // Reached for positive codes only; zero and negative results pass without a message.
        MsgBox(companion->Name() + ": " + std::to_string(error));
    }
    Quit();
}

// Writes the list row by row with all its columns. It can run twice in one transfer, since
// Termine2() calls it when its own read fails and the action calls it again; the list is unchanged
// in between, so both calls write the same content.
void Termfeed::SaveFeedback()
{
    auto file = Folder().Child("Feedback.csv");
    if (!file)
        return;
    auto out = RapidApp::TextOutputStream::Create(*file);
    if (!out) {
        MsgBox("The file could not be created!");
        return;
    }
    // Rows from Termine2() start with a number of 10 or more, so the leading 0 marks a run that
    // listed nothing.
    if (m_listBox1.ListCount() == 0) {
        out->WriteLine("0, ");
    } else {
        for (int row = 0; row < m_listBox1.ListCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < m_listBox1.ColumnCount(); ++column)
                cells.push_back(m_listBox1.Cell(row, column));
            out->WriteLine(FeedbackCsv::Line(cells));
        }
    }
    // Buffered text may fail to reach the disk as late as the close, so its result is checked as
    // well.
    if (!out->Close())
        MsgBox("The file could not be created!");
}

// Treats each line on its own: a bad line or a failed look-up is reported and skipped, and the
// rest go on. If no open row matches, modes below 3 insert one. If one matches, modes 1 and 2 ask
// the user before raising its quantity. Modes above 2 change nothing in the database and are only
// listed for the feedback.
void Termfeed::Termine2()
{
    RapidApp::ODBCDatabase db;
    if (!ConnectDatabase(db)) {
        MsgBox("The connection failed. Überprüfen Sie Ihre Internetverbindung");
        MsgBox(DatabaseError(db));
        MsgBox(kPrefix + kNoAppointments);
        return;
    }

    auto file = Folder().Child("Termin.csv");
    if (!file || !file->Exists()) {
        MsgBox("Problem mit Termine.csv");
        SaveFeedback();
        return;
    }
    TerminCsv::Result termin;
    if (!ReadTermin(*file, termin)) {
        if (!termin.problem.empty())
            MsgBox(termin.problem);
        MsgBox("The file could not be opened.");
        SaveFeedback();
        return;
    }

    m_listBox1.DeleteAllRows();
    // Shared by all lines; each usable line sets all eight columns again, so no value carries over
    // from the line before.
    RapidApp::DatabaseRecord record;
    // Mode of the last usable line, whether or not it was written; it picks the closing message.
    int32_t lastMode = 0;
    for (const TerminRecord& line : termin.records) {
        bool written = false;
        // Advanced before any continue, so that skipped lines count towards the maximum too.
        m_progressBar1.SetValue(m_progressBar1.Value() + 5);
        m_progressBar1.Refresh();

        if (!UsableLine(line, kSubmissionFields)) {
            MsgBox(LineProblem(line, kSubmissionFields));
            continue;
        }
        // Each line carries its own mode; the first line's mode only led to this method.
        int32_t mode = ModeOf(line.fields[0]);
        lastMode = mode;
        m_listBox1.SetColumnCount(static_cast<int>(line.fields.size()));
        // t keeps the field numbering: t[0] is mode and payload, t[1] to t[8] are the columns and
        // t[9] is the client's name. That is why column i takes t[i + 1].
        std::vector<std::string> t;
        for (const auto& field : line.fields)
            t.push_back(TFT_Trim(field));

        const char* columns[] = {"Therapeut", "SvNr", "VTraeger", "Datum", "Leistung", "Menge", "Methode", "Diagnose"};
        for (size_t i = 0; i < 8; ++i)
            record.Column(columns[i], t[i + 1]);

        std::string q;
        bool found = false;
        {
            // The enclosing braces end the look-up's result before the insert or update uses the
            // same connection; found and q are declared outside to outlive it. Only the first
            // matching row is read.
            auto lookUp = db.Prepare(kLookUp)->SQLSelect({t[1], t[2], t[3], t[4], t[5], kStatusOpen});
            if (!lookUp) {
                MsgBox("Cur = NIL, " + t[9] +
                       " konnte nicht eingereicht werden, Dantanbank Error bei SQL Str Abfrage'");
                continue;
            }
            found = !lookUp->Eof();
            if (found)
                q = lookUp->IdxField(1);
        }

        if (!found) {
            if (mode < 3) {
                db.InsertRecord("Termin", record);
                written = !db.Error();
            } else {
                written = true;
            }
        } else if (mode == 1 || mode == 2) {
            RapidApp::MessageDialog question;
            question.icon = RapidApp::MessageDialog::Icon::Caution;
            question.message = TFT_NumericValue(q) == 1
                                   ? "Klient " + t[9] + " hat am selben Tag (" + t[4] + ") schon einen Eintrag gespeichert!"
                                   : "Klient " + t[9] + " hat am selben Tag (" + t[4] + ") schon " + q +
                                         " Einträge gespeichert!";
            question.explanation = "Soll dieser noch zusätzlich eingereicht werden? ";
            question.actionCaption = "JA";
            question.alternateCaption = "Nein";
            if (question.ShowModal() == RapidApp::MessageDialog::Choice::Action) {
                // Adds the new quantity to the stored one: "2" and "1" give 3. The outer
                // conversion drops a fraction, so "2" and "1.5" also give 3, and it clamps the sum
                // to the int32_t range.
                int32_t quantity =
                    TFT_ToInteger(TFT_ToInteger(TFT_NumericValue(q)) + TFT_NumericValue(t[6]));
                if (db.BeginTransaction()) {
                    auto update = db.Prepare(kUpdate);
                    // q is bound last as the quantity expected in the row. If the row changed
                    // while the question was open, nothing matches, AffectedRows() is 0 and the
                    // line is not listed. Two identical rows give 2 and are rolled back as well.
                    bool ok = update->SQLExecute({std::to_string(quantity), t[1], t[2], t[3], t[4], t[5], kStatusOpen, q});
                    // Exactly one row, or the change is taken back.
                    if (ok && update->AffectedRows() == 1)
                        written = db.Commit();
                    else
                        db.Rollback();
                }
            } else {
                MsgBox("Zusätzlicher Termin wurde nicht eingereicht.");
            }
        } else if (mode > 2) {
            written = true;
        }

        // Mode 1 is reported as 11, mode 4 as 14. With ten columns the loop fills 1 to 8, which
        // leaves the client's name, t[9], out of the feedback.
        if (written) {
            m_listBox1.AddRow(std::to_string(mode + 10));
            int last = m_listBox1.LastIndex();
            for (int i = 1; i <= m_listBox1.ColumnCount() - 2; ++i)
                m_listBox1.SetCell(last, i, t[static_cast<size_t>(i)]);
        }
    }
    db.Close();

    if (m_listBox1.ListCount() == 0)
        MsgBox(kPrefix + kNoAppointments);
    else if (lastMode < 3)
        MsgBox(kPrefix + "Die Termine wurden an den Server der QXRV übertragen.");
    else
        MsgBox(kPrefix + "Die Termine wurden abgerechnet aber nicht an den Server der QXRV übertragen.");
}

// Fills the list from a query for mode 5. When the connection or query fails, or FilterArt is
// unknown, it returns with the list still empty from the start of the action, and the feedback is
// then "0, ".
void Termfeed::Abfrage()
{
    RapidApp::ODBCDatabase db;
    if (!ConnectDatabase(db)) {
        MsgBox("The connection failed.");
        MsgBox(DatabaseError(db));
        return;
    }
    std::string sql = kQuery;
    std::vector<std::string> parameters = {std::to_string(TherapeutID), Date1, Date2};
    // 1 takes rows of either status, 2 those that are true, 3 those that are false. Each condition
    // added needs its parameter pushed in the same order.
    switch (FilterArt) {
    case 1:
        break;
    case 2:
        sql += " AND Status = ?";
        parameters.push_back(kStatusTrue);
        break;
    case 3:
        sql += " AND Status = ?";
        parameters.push_back(kStatusFalse);
        break;
    default:
        return;
    }
    auto records = db.Prepare(sql)->SQLSelect(parameters);
    if (!records || db.Error()) {
        MsgBox(DatabaseError(db));
        return;
    }
    m_listBox1.DeleteAllRows();
    m_listBox1.SetColumnCount(records->FieldCount());
    Curpopulate2(*records);
    // Sorting waits until all rows are in; column 0 holds the first field of the query.
    m_listBox1.SortByColumn(0);
}

// Fields count from 1 and list columns from 0, so field i goes to column i - 1, with field 1
// placed by AddRow(). The record set is used up afterwards, as it is left at its end.
void Termfeed::Curpopulate2(RapidApp::RecordSet& records)
{
    m_listBox1.DeleteAllRows();
    m_listBox1.SetColumnCount(records.FieldCount());
    while (!records.Eof()) {
        m_listBox1.AddRow(records.IdxField(1));
        int last = m_listBox1.LastIndex();
        for (int i = 2; i <= records.FieldCount(); ++i)
            m_listBox1.SetCell(last, i - 1, records.IdxField(i));
        records.MoveNext();
    }
}
