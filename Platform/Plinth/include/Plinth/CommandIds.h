// Command ids: every menu item, toolbar button, key and script step that
// runs a command names it here. Grouped as the menus are; the checker
// scripts/command-ids holds this file to the menus in Resources/nibs.
#pragma once

#include <cstdint>

namespace cmd {

// Main Menu > Tablinum Nova
inline constexpr uint32_t kPreferences = 49153;
// The ids run from 49153 to 57670, so they fit an unsigned 16-bit field but not a signed one:
// 57665 read as int16_t would be -7871.
inline constexpr uint32_t kQuitTablinumNova = 57665;

// Main Menu > Help
inline constexpr uint32_t kTablinumNovaHelp = 57670;
inline constexpr uint32_t kQuickStart = 49312;
inline constexpr uint32_t kResourceCentre = 49314;
inline constexpr uint32_t kProductDocumentation = 49316;
inline constexpr uint32_t kKeyboardShortcuts = 49317;
inline constexpr uint32_t kReleaseNotes = 49403;
inline constexpr uint32_t kLearningResources = 50268;
inline constexpr uint32_t kTechnicalSupport = 49366;
inline constexpr uint32_t kProductForum = 49367;
inline constexpr uint32_t kShowApplicationFolder = 49402;
inline constexpr uint32_t kServices = 49256;
inline constexpr uint32_t kReservedItem = 49440;
inline constexpr uint32_t kReservedLayoutItem = 51328;

// Browse > Tablinum Nova
inline constexpr uint32_t kAboutTablinumNova = 57664;
inline constexpr uint32_t kCheckForUpdates = 49289;

// Browse > File
inline constexpr uint32_t kNewDatabase = 57600;
inline constexpr uint32_t kNewFromStarterFile = 49311;
inline constexpr uint32_t kOpen = 57601;
inline constexpr uint32_t kOpenRemote = 50410;
inline constexpr uint32_t kOpenFromHost = 50408;
inline constexpr uint32_t kOpenHostList = 49363;
inline constexpr uint32_t kManageFavourites = 49364;
inline constexpr uint32_t kUploadToHost = 49369;
inline constexpr uint32_t kCloseWindow = 57602;
inline constexpr uint32_t kCloseEveryWindow = 49171;
inline constexpr uint32_t kFileOptions = 49154;
inline constexpr uint32_t kChangePassword = 50152;
inline constexpr uint32_t kManageThemes = 49409;
inline constexpr uint32_t kManageCustomMenus = 51222;
inline constexpr uint32_t kSharingSettings = 49271;
inline constexpr uint32_t kPageSetup = 57606;
inline constexpr uint32_t kPrint = 57607;
// Printing is spread over three ids, 57607, 49160 and 49169. They form no range, so a test for
// printing has to name each of them.
inline constexpr uint32_t kPrintWithOptions = 49160;
inline constexpr uint32_t kPrintWithoutDialog = 49169;
inline constexpr uint32_t kExportRecords = 50167;
inline constexpr uint32_t kSaveRecordsAsExcel = 50281;
inline constexpr uint32_t kSaveRecordsAsPDF = 50282;
inline constexpr uint32_t kSaveFoundSetAsLink = 50285;
inline constexpr uint32_t kSaveACopy = 49224;
inline constexpr uint32_t kSaveAndCompact = 49222;
inline constexpr uint32_t kRecover = 49223;
inline constexpr uint32_t kSendMail = 49299;
inline constexpr uint32_t kSendLink = 49309;

// Browse > File > Sharing
inline constexpr uint32_t kODBCAndJDBCSharing = 49287;
inline constexpr uint32_t kNetworkSharing = 49291;
inline constexpr uint32_t kWebSharing = 49293;
// Option n has the id 49409 + n, so option 1 is 49410 and option 6 is 49415. An index of 0 would
// give 49409, which is kManageThemes.
inline constexpr uint32_t kSharingOption1 = 49410;
inline constexpr uint32_t kSharingOption2 = 49411;
inline constexpr uint32_t kSharingOption3 = 49412;
inline constexpr uint32_t kSharingOption4 = 49413;
inline constexpr uint32_t kSharingOption5 = 49414;
inline constexpr uint32_t kSharingOption6 = 49415;

// Browse > File > Import Records
inline constexpr uint32_t kImportRecords = 50170;
inline constexpr uint32_t kImportFromODBCSource = 50218;
inline constexpr uint32_t kImportXML = 50219;
inline constexpr uint32_t kImportFilesFromFolder = 50220;

// Browse > File > Open Recent
inline constexpr uint32_t kRecentFile1 = 49332;
// Slot n has the id 49331 + n, so slot 2 is 49333. Code that turns an id into a list position can
// subtract 49332, giving 0 to 30, as long as the run stays unbroken.
inline constexpr uint32_t kRecentFile2 = 49333;
inline constexpr uint32_t kRecentFile3 = 49334;
inline constexpr uint32_t kRecentFile4 = 49335;
inline constexpr uint32_t kRecentFile5 = 49336;
inline constexpr uint32_t kRecentFile6 = 49337;
inline constexpr uint32_t kRecentFile7 = 49338;
inline constexpr uint32_t kRecentFile8 = 49339;
inline constexpr uint32_t kRecentFile9 = 49340;
inline constexpr uint32_t kRecentFile10 = 49341;
inline constexpr uint32_t kRecentFile11 = 49342;
inline constexpr uint32_t kRecentFile12 = 49343;
inline constexpr uint32_t kRecentFile13 = 49344;
inline constexpr uint32_t kRecentFile14 = 49345;
inline constexpr uint32_t kRecentFile15 = 49346;
inline constexpr uint32_t kRecentFile16 = 49347;
inline constexpr uint32_t kRecentFile17 = 49348;
inline constexpr uint32_t kRecentFile18 = 49349;
inline constexpr uint32_t kRecentFile19 = 49350;
inline constexpr uint32_t kRecentFile20 = 49351;
inline constexpr uint32_t kRecentFile21 = 49352;
inline constexpr uint32_t kRecentFile22 = 49353;
inline constexpr uint32_t kRecentFile23 = 49354;
inline constexpr uint32_t kRecentFile24 = 49355;
inline constexpr uint32_t kRecentFile25 = 49356;
inline constexpr uint32_t kRecentFile26 = 49357;
inline constexpr uint32_t kRecentFile27 = 49358;
inline constexpr uint32_t kRecentFile28 = 49359;
inline constexpr uint32_t kRecentFile29 = 49360;
inline constexpr uint32_t kRecentFile30 = 49361;
// The block is full at 31 slots. The next number, 49363, is kOpenHostList, and the one before the
// block, 49331, is kCycleRulerUnits, so a longer list needs ids from elsewhere.
inline constexpr uint32_t kRecentFile31 = 49362;

// Browse > Edit
inline constexpr uint32_t kUndo = 49320;
// Separate ids for undo and redo. kUndoOrRedo (57643) is a third one that picks between them, so
// code watching for an undo must consider both forms.
inline constexpr uint32_t kRedo = 49321;
// Cut is numbered after copy (57635 and 57634), the reverse of their order in the menu. Arithmetic
// from one to the other goes the opposite way from the listing.
inline constexpr uint32_t kCut = 57635;
inline constexpr uint32_t kCopy = 57634;
inline constexpr uint32_t kPaste = 57637;
inline constexpr uint32_t kPasteTextOnly = 49245;
inline constexpr uint32_t kClear = 57632;
inline constexpr uint32_t kSelectAll = 57642;
inline constexpr uint32_t kSelectAllText = 49168;
inline constexpr uint32_t kDuplicate = 49182;
inline constexpr uint32_t kCopyAll = 50156;
inline constexpr uint32_t kCopyAllRecords = 50212;
// The four content commands run from 50304 to 50307 as cut, copy, paste and clear. They are
// distinct from kCut, kCopy, kPaste and kClear, so a test for the plain command does not match
// them.
inline constexpr uint32_t kCutContent = 50304;
inline constexpr uint32_t kCopyContent = 50305;
inline constexpr uint32_t kPasteContent = 50306;
inline constexpr uint32_t kClearContent = 50307;
inline constexpr uint32_t kExportFieldContents = 50217;

// Browse > Edit > Find and Replace
inline constexpr uint32_t kFindAndReplace = 49273;
// The seven ids from 49273 to 49279 have aliases in the same order, each 7 higher: 49274 becomes
// 49281. Inserting or reordering here would break that correspondence.
inline constexpr uint32_t kFindAgain = 49274;
inline constexpr uint32_t kFindPrevious = 49275;
inline constexpr uint32_t kReplaceAndFindAgain = 49276;
inline constexpr uint32_t kReplaceAndFindPrevious = 49277;
inline constexpr uint32_t kFindSelectedText = 49278;
inline constexpr uint32_t kFindSelectedTextBackwards = 49279;

// Browse > Edit > Spelling
inline constexpr uint32_t kCheckWord = 49162;
// The four checks run from the narrowest to the widest scope, 49162 to 49165: word, selection,
// record, all records. The two dictionary commands follow directly, so a range test for checks
// must stop at 49165.
inline constexpr uint32_t kCheckSelection = 49163;
inline constexpr uint32_t kCheckRecord = 49164;
inline constexpr uint32_t kCheckAllRecords = 49165;
inline constexpr uint32_t kEditUserDictionary = 49166;
inline constexpr uint32_t kChooseDictionaries = 49167;
inline constexpr uint32_t kLearnWord = 49304;
// Ignore is 49303 and learn is 49304, the reverse of their order here.
inline constexpr uint32_t kIgnoreWord = 49303;
inline constexpr uint32_t kCheckSpelling = 49305;

// Browse > View
inline constexpr uint32_t kBrowseMode = 49155;
// By number the modes go browse, layout, preview, find (49155 to 49158), unlike the menu.
// Subtracting 49155 gives 3 for find, not 1.
inline constexpr uint32_t kFindMode = 49158;
inline constexpr uint32_t kLayoutMode = 49156;
inline constexpr uint32_t kPreviewMode = 49157;
inline constexpr uint32_t kPreviousMode = 49326;
inline constexpr uint32_t kViewAsForm = 50197;
// Form, list and table are consecutive, so subtracting 50197 gives 0, 1 and 2 in menu order.
inline constexpr uint32_t kViewAsList = 50198;
inline constexpr uint32_t kViewAsTable = 50199;
inline constexpr uint32_t kStatusToolbar = 49173;
inline constexpr uint32_t kCustomiseStatusToolbar = 49322;
inline constexpr uint32_t kMoveFocusToToolbar = 49323;
inline constexpr uint32_t kFormattingBar = 50204;
inline constexpr uint32_t kFormattingBarControls = 51228;
inline constexpr uint32_t kTextRuler = 50200;
inline constexpr uint32_t kUseSystemFormats = 50201;
inline constexpr uint32_t kZoomIn = 49254;
inline constexpr uint32_t kZoomOut = 49255;
inline constexpr uint32_t kZoomWindow = 49174;
inline constexpr uint32_t kRulerUnitsCentimetres = 49179;
// Centimetres, inches and points are 49179, 49180 and 49181. The command that cycles through the
// units is far off at 49331 and is not part of that run.
inline constexpr uint32_t kRulerUnitsInches = 49180;
inline constexpr uint32_t kRulerUnitsPoints = 49181;
inline constexpr uint32_t kCycleRulerUnits = 49331;
inline constexpr uint32_t kQuickFindByKeyboard = 49328;
// Three quick find ids stand together: 49328 by keyboard, 49329 here, and kRunQuickFind at 49330,
// which is listed with the record commands.
inline constexpr uint32_t kQuickFind = 49329;
inline constexpr uint32_t kFindSymbols = 49236;
inline constexpr uint32_t kInspector = 51329;
inline constexpr uint32_t kNewInspector = 51330;
inline constexpr uint32_t kAccessibilityInspector = 51402;

// Browse > Insert
inline constexpr uint32_t kFromLastVisitedRecord = 49242;
inline constexpr uint32_t kFromLastRecord = 49247;
inline constexpr uint32_t kCurrentDate = 49243;
inline constexpr uint32_t kCurrentTime = 49244;
inline constexpr uint32_t kCurrentUserName = 49248;
inline constexpr uint32_t kFromIndex = 49246;
inline constexpr uint32_t kInsertFile = 50216;
inline constexpr uint32_t kInsertPicture = 50257;
inline constexpr uint32_t kInsertAudioOrVideo = 50301;
inline constexpr uint32_t kInsertPDF = 50302;

// Browse > Format > Size
inline constexpr uint32_t kLarger = 49175;
inline constexpr uint32_t kSmaller = 49176;
inline constexpr uint32_t kNextStandardSizeUp = 49177;
inline constexpr uint32_t kNextStandardSizeDown = 49178;
// The ids 49184 to 49194 rise with the point size but do not count points: 9 is 49184, 10 is 49185
// and 12 is 49186. Finding the size from the id takes a table.
inline constexpr uint32_t kSize9Point = 49184;
inline constexpr uint32_t kSize10Point = 49185;
inline constexpr uint32_t kSize12Point = 49186;
inline constexpr uint32_t kSize14Point = 49187;
// 16 and 20 points (49225 and 49226) lie outside the run of the other sizes. A range test from
// 49184 to 49194 misses both, and 49188 is 18 points, not 16.
inline constexpr uint32_t kSize16Point = 49225;
inline constexpr uint32_t kSize18Point = 49188;
inline constexpr uint32_t kSize20Point = 49226;
inline constexpr uint32_t kSize24Point = 49189;
inline constexpr uint32_t kSize36Point = 49190;
inline constexpr uint32_t kSize48Point = 49191;
inline constexpr uint32_t kSize60Point = 49192;
inline constexpr uint32_t kSize64Point = 49193;
inline constexpr uint32_t kSize72Point = 49194;
// Custom and other directly follow 72 points (49194), but they name no size. A lookup of fixed
// sizes has to end before 49195.
inline constexpr uint32_t kCustomSize = 49195;
inline constexpr uint32_t kOtherSize = 49196;

// Browse > Format > Style
inline constexpr uint32_t kPlain = 49197;
// BaseCharacterStyle has faces of the same names with other values: its kBold is the bit 0x0100,
// while this is the id 49198. The namespace keeps them apart, so qualify the name and never store
// one as the other.
inline constexpr uint32_t kBold = 49198;
inline constexpr uint32_t kItalic = 49199;
inline constexpr uint32_t kUnderline = 49200;
inline constexpr uint32_t kWordUnderline = 49201;
inline constexpr uint32_t kDoubleUnderline = 49202;
inline constexpr uint32_t kCondensed = 49203;
inline constexpr uint32_t kExtended = 49204;
inline constexpr uint32_t kStrikethrough = 49205;
inline constexpr uint32_t kSmallCaps = 49206;
// Highlight breaks the otherwise consecutive run of styles from 49197 to 49211, so code that
// handles styles as a range needs a separate case for 49327.
inline constexpr uint32_t kHighlight = 49327;
inline constexpr uint32_t kUpperCase = 49207;
inline constexpr uint32_t kLowerCase = 49208;
// Title case has no face bit of its own. BaseCharacterStyle expresses it as kUpperCase and
// kLowerCase set together (0x0030), for which GetCaseDirection returns 2.
inline constexpr uint32_t kTitleCase = 49209;
inline constexpr uint32_t kSuperscript = 49210;
inline constexpr uint32_t kSubscript = 49211;

// Browse > Format > Align Text
inline constexpr uint32_t kAlignLeft = 49212;
// Two independent choices share one run: 49212 to 49215 are horizontal and 49216 to 49218
// vertical. Marking the current alignment means treating each part as its own group.
inline constexpr uint32_t kAlignCentre = 49213;
inline constexpr uint32_t kAlignRight = 49214;
inline constexpr uint32_t kJustify = 49215;
inline constexpr uint32_t kAlignTop = 49216;
inline constexpr uint32_t kAlignMiddle = 49217;
inline constexpr uint32_t kAlignBottom = 49218;

// Browse > Format > Line Spacing
inline constexpr uint32_t kSingleSpacing = 49219;
inline constexpr uint32_t kDoubleSpacing = 49220;
inline constexpr uint32_t kParagraph = 49221;

// Browse > Format > Text Colour
inline constexpr uint32_t kDefaultTextColour = 50264;
inline constexpr uint32_t kOtherTextColour = 54284;

// Browse > Records
inline constexpr uint32_t kNewRecord = 50157;
inline constexpr uint32_t kDuplicateRecord = 50161;
inline constexpr uint32_t kDelete = 50158;
// kDelete (50158), this id (50235) and kDeletePortalRow (50234) are three commands. Code that
// guards against deletion must test each, along with kDeleteAllRecords (50159).
inline constexpr uint32_t kDeleteRecord = 50235;
inline constexpr uint32_t kDeletePortalRow = 50234;
inline constexpr uint32_t kDeleteAllRecords = 50159;
inline constexpr uint32_t kNextRecord = 49249;
inline constexpr uint32_t kPreviousRecord = 49250;
inline constexpr uint32_t kGoToRecord = 49296;
// Numbered directly after the four modes, so a range test for modes must end at 49158 or it takes
// in cancel.
inline constexpr uint32_t kCancel = 49159;
inline constexpr uint32_t kShowAllRecords = 50164;
inline constexpr uint32_t kShowExcludedRecords = 50165;
inline constexpr uint32_t kExcludeRecord = 50162;
inline constexpr uint32_t kExcludeSeveralRecords = 50163;
inline constexpr uint32_t kEditPreviousFind = 50171;
inline constexpr uint32_t kContinue = 50172;
inline constexpr uint32_t kContinueAndCancel = 50214;
// Continue, continue and cancel, and cancel the pause have separate ids (50172, 50214, 50215), and
// kCancel is yet another.
inline constexpr uint32_t kCancelScriptPause = 50215;
inline constexpr uint32_t kSortRecords = 50196;
inline constexpr uint32_t kUnsort = 50213;
// Distinct from kSortAscending (50207) in the Table group. Both families put ascending one below
// descending.
inline constexpr uint32_t kSortAscendingByField = 50222;
inline constexpr uint32_t kSortDescendingByField = 50223;
inline constexpr uint32_t kFindRecordsWithSameValue = 50228;
inline constexpr uint32_t kNarrowFoundSet = 50229;
inline constexpr uint32_t kWidenFoundSet = 50230;
inline constexpr uint32_t kRunQuickFind = 49330;
inline constexpr uint32_t kSaveCurrentFind = 51323;
inline constexpr uint32_t kEditSavedFinds = 51322;
inline constexpr uint32_t kReplaceFieldContents = 50190;
inline constexpr uint32_t kLookUpFieldContentsAgain = 50191;
inline constexpr uint32_t kLookUpAgain = 50195;
inline constexpr uint32_t kRevertRecord = 50160;
inline constexpr uint32_t kRefreshWindow = 50155;
inline constexpr uint32_t kNewRecordFromRequest = 50192;
inline constexpr uint32_t kOpenURL = 49170;
inline constexpr uint32_t kPlaySound = 49251;
inline constexpr uint32_t kRedrawContainer = 49253;

// Browse > Table
inline constexpr uint32_t kColumnWidth = 50206;
inline constexpr uint32_t kSortAscending = 50207;
inline constexpr uint32_t kSortDescending = 50208;
inline constexpr uint32_t kRemoveFromSort = 50255;
inline constexpr uint32_t kChangeFieldType = 50237;
inline constexpr uint32_t kAddLeadingGroup = 50238;
inline constexpr uint32_t kAddTrailingGroup = 50239;
// Removing a group is the id for adding it plus 2: leading goes from 50238 to 50240, trailing from
// 50239 to 50241.
inline constexpr uint32_t kRemoveLeadingGroup = 50240;
inline constexpr uint32_t kRemoveTrailingGroup = 50241;
inline constexpr uint32_t kHideColumns = 50244;
inline constexpr uint32_t kDeleteField = 50245;
inline constexpr uint32_t kLeadingGroupColour = 50246;
inline constexpr uint32_t kTrailingGroupColour = 50247;
inline constexpr uint32_t kAddLeadingGrandSummary = 50290;
inline constexpr uint32_t kAddTrailingGrandSummary = 50291;
// The grand summaries keep the same spacing as the groups: add is 50290 and 50291, remove is 50292
// and 50293, with leading before trailing in each pair.
inline constexpr uint32_t kRemoveLeadingGrandSummary = 50292;
inline constexpr uint32_t kRemoveTrailingGrandSummary = 50293;
inline constexpr uint32_t kPartColour = 50248;
inline constexpr uint32_t kAlternateRowColour = 50249;
inline constexpr uint32_t kNewField = 50253;
inline constexpr uint32_t kRemoveAlternateStyle = 50254;
inline constexpr uint32_t kShowBreakField = 50251;
inline constexpr uint32_t kHideBreakField = 50252;
inline constexpr uint32_t kResetTable = 50250;
inline constexpr uint32_t kModifyTableView = 50283;
inline constexpr uint32_t kTableProperties = 50294;

// Browse > Window
inline constexpr uint32_t kNewWindow = 57648;
inline constexpr uint32_t kHideWindow = 50269;
inline constexpr uint32_t kMinimiseWindow = 50279;
inline constexpr uint32_t kCascadeWindows = 57650;
// Horizontal tiling has the higher number (57652) although it is listed first. Swapping the two
// values to match the listing would swap what existing users of the numbers ask for.
inline constexpr uint32_t kTileHorizontally = 57652;
inline constexpr uint32_t kTileVertically = 57651;
inline constexpr uint32_t kArrange = 57649;
inline constexpr uint32_t kBringAllToFront = 50280;

// Find > Requests
inline constexpr uint32_t kNewRequest = 50209;
// Requests have ids of their own beside those for records: duplicating a request is 50210, a
// record 50161. Switching to find mode does not change what an id means.
inline constexpr uint32_t kDuplicateRequest = 50210;
inline constexpr uint32_t kDeleteRequest = 50211;
inline constexpr uint32_t kRevertRequest = 50224;
inline constexpr uint32_t kNextRequest = 50225;
inline constexpr uint32_t kPreviousRequest = 50226;
inline constexpr uint32_t kGoToRequest = 50227;
// Stands apart from the other request ids, near the record commands: kExcludeRecord is 50162 and
// this is 50166.
inline constexpr uint32_t kExcludeRequest = 50166;

// Layout > Layouts
inline constexpr uint32_t kNextLayout = 51283;
// Next, previous and go to are 51283 to 51285. The align commands start at the very next number,
// so the run has no room to grow.
inline constexpr uint32_t kPreviousLayout = 51284;
inline constexpr uint32_t kGoToLayout = 51285;
inline constexpr uint32_t kDuplicateLayout = 51163;
// Creating, deleting, duplicating and setting up a layout are 51161 to 51164. The first and last
// of these are listed among the window actions.
inline constexpr uint32_t kDeleteLayout = 51162;
inline constexpr uint32_t kManageLayouts = 51187;
inline constexpr uint32_t kSpecifyField = 51221;
inline constexpr uint32_t kPartSetupDialog = 51165;
inline constexpr uint32_t kDeselectPart = 50308;
inline constexpr uint32_t kGroup = 51176;
// Group, ungroup, lock and unlock are 51176 to 51179. The gap before kRotate (51181) is taken by
// an alias, 51180, so it is not free for a new command.
inline constexpr uint32_t kUngroup = 51177;
inline constexpr uint32_t kLock = 51178;
inline constexpr uint32_t kUnlock = 51179;
inline constexpr uint32_t kRotate = 51181;
inline constexpr uint32_t kSetTabOrder = 51188;
inline constexpr uint32_t kGlobalGuide = 49405;
inline constexpr uint32_t kLockGuide = 49406;
inline constexpr uint32_t kRemoveGuide = 49407;

// Layout > Layouts > Line Colour
inline constexpr uint32_t kOtherLineColour = 54282;

// Layout > Layouts > Fill Colour
inline constexpr uint32_t kOtherFillColour = 54283;

// Layout > Layouts > Arrange
inline constexpr uint32_t kBringToFront = 51185;
// The numbers do not follow the stacking order: backward 51182, forward 51183, to back 51184, to
// front 51185. Comparing ids therefore says nothing about the direction or distance of a move.
inline constexpr uint32_t kBringForward = 51183;
inline constexpr uint32_t kSendBackward = 51182;
inline constexpr uint32_t kSendToBack = 51184;

// Layout > Layouts > Align
inline constexpr uint32_t kLeftEdges = 51286;
// Left, centre and right are 51286 to 51288; top, centre and bottom are 51289 to 51291. Adding 3
// moves from one axis to the matching choice on the other.
inline constexpr uint32_t kHorizontalCentres = 51287;
inline constexpr uint32_t kRightEdges = 51288;
inline constexpr uint32_t kTopEdges = 51289;
inline constexpr uint32_t kVerticalCentres = 51290;
inline constexpr uint32_t kBottomEdges = 51291;
// The two distribute commands continue the align numbers, so 51286 to 51293 covers both kinds and
// 51291 is the last that only aligns.
inline constexpr uint32_t kDistributeHorizontally = 51292;
inline constexpr uint32_t kDistributeVertically = 51293;

// Layout > Layouts > Resize To
inline constexpr uint32_t kSmallestWidth = 51294;
// Width, height and both come in the same order for smallest and largest. Adding 3 goes from one
// to the other, as from 51295 to 51298.
inline constexpr uint32_t kSmallestHeight = 51295;
inline constexpr uint32_t kSmallestWidthAndHeight = 51296;
inline constexpr uint32_t kLargestWidth = 51297;
inline constexpr uint32_t kLargestHeight = 51298;
inline constexpr uint32_t kLargestWidthAndHeight = 51299;

// Layout > Layout Objects
inline constexpr uint32_t kTimestampSymbol = 51229;
inline constexpr uint32_t kMergeField = 51230;
inline constexpr uint32_t kDateSymbol = 51231;
inline constexpr uint32_t kTimeSymbol = 51232;
inline constexpr uint32_t kAccountNameSymbol = 51233;
inline constexpr uint32_t kPageNumberSymbol = 51234;
// Lies outside the run of specific symbols, which ends at 51234, and shares no range with the
// merge variable at 51362.
inline constexpr uint32_t kOtherSymbol = 51251;
inline constexpr uint32_t kMergeVariable = 51362;
inline constexpr uint32_t kPart = 51235;
inline constexpr uint32_t kField = 51236;
inline constexpr uint32_t kEditBox = 51352;
// The control styles of a field run from 51352 to 51357, in the order listed. The concealed edit
// box was given 51441, so a range test for control styles leaves it out.
inline constexpr uint32_t kDropDownList = 51353;
inline constexpr uint32_t kPopUpMenu = 51354;
inline constexpr uint32_t kCheckboxSet = 51355;
inline constexpr uint32_t kRadioButtonSet = 51356;
inline constexpr uint32_t kDropDownCalendar = 51357;
inline constexpr uint32_t kConcealedEditBox = 51441;
inline constexpr uint32_t kTextObject = 51263;
inline constexpr uint32_t kLine = 51264;
inline constexpr uint32_t kRectangle = 51265;
inline constexpr uint32_t kRoundedRectangle = 51266;
inline constexpr uint32_t kOval = 51267;
inline constexpr uint32_t kButton = 51268;
inline constexpr uint32_t kPopoverButton = 51421;
inline constexpr uint32_t kButtonBar = 51437;
// Tab control is 51270 and slide control 51269, the reverse of the listing. The basic objects fill
// 51263 to 51271, while popover button, button bar, web viewer and chart lie outside.
inline constexpr uint32_t kTabControl = 51270;
inline constexpr uint32_t kSlideControl = 51269;
inline constexpr uint32_t kPortal = 51271;
inline constexpr uint32_t kWebViewer = 51314;
inline constexpr uint32_t kChart = 51347;

// Layout Keys
inline constexpr uint32_t kPartSetupKey = 51262;

// Device Guides
inline constexpr uint32_t kShowDeviceGuides = 51404;
// The number in the name is the guide's size in its own right; the id holds no width or height.
// Four sizes run from 51392 to 51395, and the tablet guides resume at 51398.
inline constexpr uint32_t kN640X480 = 51392;
inline constexpr uint32_t kN1024X768 = 51393;
inline constexpr uint32_t kN1280X960 = 51394;
inline constexpr uint32_t kN1600X1200 = 51395;
inline constexpr uint32_t kTabletPortrait768X916 = 51398;
inline constexpr uint32_t kTabletLandscape1024X660 = 51399;
// The phone guides are at 51422 and 51423, away from the others. A loop from 51392 to 51399 would
// leave their marks untouched.
inline constexpr uint32_t kPhonePortrait320X460 = 51422;
inline constexpr uint32_t kPhoneLandscape568X252 = 51423;

// Window actions with no menu item
inline constexpr uint32_t kShowDebugger = 49260;
inline constexpr uint32_t kShowDataViewer = 49297;
// Kept apart from kNewLayoutAnyMode (51324), so enabling rules for one don't cover the other.
inline constexpr uint32_t kNewLayout = 51161;
inline constexpr uint32_t kLayoutSetup = 51164;
inline constexpr uint32_t kSaveLayout = 51174;
inline constexpr uint32_t kRevertLayout = 51175;
// Tool ids are separate from those of the objects the tools concern: kTextTool is 51241 and
// kTextObject is 51263. The numbers 51244 and 51245 are skipped, so the offset from 51240 is not a
// dense index.
inline constexpr uint32_t kPointerTool = 51240;
inline constexpr uint32_t kTextTool = 51241;
inline constexpr uint32_t kLineTool = 51242;
inline constexpr uint32_t kShapeTool = 51243;
inline constexpr uint32_t kButtonTool = 51246;
inline constexpr uint32_t kFieldTool = 51247;
inline constexpr uint32_t kPanelTool = 51248;
inline constexpr uint32_t kPortalTool = 51249;
// Lies two below kWebViewer (51314). The number between, 51313, belongs to
// kCommandsWithoutHandler.
inline constexpr uint32_t kWebViewerTool = 51312;
inline constexpr uint32_t kChartTool = 51348;
inline constexpr uint32_t kManageValueLists = 51359;
inline constexpr uint32_t kEditTheme = 51403;
inline constexpr uint32_t kCopyState = 51405;
inline constexpr uint32_t kPasteState = 51406;
inline constexpr uint32_t kCopyStyle = 51407;
inline constexpr uint32_t kPasteStyle = 51408;
// 51410 and 51411, between this and kCreateStyle, are entries of kCommandsWithoutHandler. A style
// range from 51405 to 51419 would take in both.
inline constexpr uint32_t kRevertStyle = 51409;
inline constexpr uint32_t kCreateStyle = 51412;
inline constexpr uint32_t kRenameStyle = 51413;
inline constexpr uint32_t kDeleteStyle = 51414;
inline constexpr uint32_t kSaveTheme = 51415;
inline constexpr uint32_t kSaveNewTheme = 51416;
inline constexpr uint32_t kRenameTheme = 51417;
inline constexpr uint32_t kRevertTheme = 51418;
inline constexpr uint32_t kRedefineStyle = 51419;
inline constexpr uint32_t kLaunchFieldPicker = 51430;

// Edit: undo and redo as one item
inline constexpr uint32_t kUndoOrRedo = 57643; // redo when redo is possible, else undo

// Help and spelling items with no rule of their own (always enabled)
inline constexpr uint32_t kHelpItem = 49290;
inline constexpr uint32_t kSpellingItem = 49302;

// Items shown disabled
inline constexpr uint32_t kNoSuggestions = 49306; // the spelling menu's empty suggestion row
inline constexpr uint32_t kMenuHeading = 49325; // headings of context menus; no handler

// Enabled only when nothing modal, busy or paused
inline constexpr uint32_t kIdleOnlyCommand = 49365;

// Commands without a handler: nothing in the menus or the resources titles them. Each is shown
// disabled and refused until its handler is built. The first nine are File menu commands for
// full access; the last ten were untitled rows of the layout context menu.
inline constexpr uint32_t kCommandsWithoutHandler[] = { 51154, 51155, 51156, 51158, 51160, 49272, 51281, 51342, 51361,
    49183, 49408, 50205, 50221, 50256, 51343, 51344, 51345, 51360, 51410, 51411, 51431, 51433, 51436, 51167, 51168,
    51172, 51303, 51313, 51315, 51320, 51432, 51434, 51435 };
// Not an entry of kCommandsWithoutHandler, so a lookup in that table does not cover it.
inline constexpr uint32_t kDeveloperMenuItem = 51191; // File menu; removed from the bar outside developer mode

// Records: saved and recent finds
inline constexpr uint32_t kClearRecentFinds = 50233;

// Table view
inline constexpr uint32_t kTableViewItem = 50236; // disabled by the table-view rules
inline constexpr uint32_t kLeadingSubtotals = 50242; // carries the leading sub-totals submenu
// The two submenu carriers, 50242 and 50243, fill the space between removing a trailing group
// (50241) and hiding columns (50244).
inline constexpr uint32_t kTrailingSubtotals = 50243; // carries the trailing sub-totals submenu

// Scripts
inline constexpr uint32_t kEditScripts = 51319; // enabled while the file has an editable script

// Layouts
inline constexpr uint32_t kNewLayoutAnyMode = 51324; // new layout from any mode
// The 11 is the tool's number, not an offset: the id is 51282, directly before kNextLayout.
inline constexpr uint32_t kLayoutTool11 = 51282; // checked while the current tool is 11
inline constexpr uint32_t kTextFormatting1 = 51209; // checked by layout tool flag 0x1
// The flags are independent bits, so a tool flag value of 0x3 checks both text formatting items.
inline constexpr uint32_t kTextFormatting2 = 51210; // checked by layout tool flag 0x2
inline constexpr uint32_t kDefaultStyle = 51420; // the default style of the styles submenu
inline constexpr uint32_t kExportGraphic = 51426;
inline constexpr uint32_t kExportGraphicFill = 51427;
inline constexpr uint32_t kSetScriptTriggers = 51346;
// Above the custom-menu proxies, which end at 54151, as are the "other colour" ids. It needs no
// mapping from a proxy.
inline constexpr uint32_t kOtherLineWidth = 54287; // the line-width item added for a width not in the table

// Layout view options: the window-model state bit or guide flag each toggles
inline constexpr uint32_t kViewOptionBit11 = 51192;
// The bit can't be computed from the id: 51192 is bit 11, 51305 is bit 14 and 51302 is bit 31. A
// table has to pair them, and bit 31 needs an unsigned mask (1u << 31).
inline constexpr uint32_t kViewOptionBit14 = 51305;
inline constexpr uint32_t kViewOptionBit15 = 51321;
inline constexpr uint32_t kViewOptionBit29 = 51326;
inline constexpr uint32_t kViewOptionBit31 = 51302;
inline constexpr uint32_t kGuideFlag1 = 51203;
inline constexpr uint32_t kGuideFlag2 = 51368;
inline constexpr uint32_t kGuideFlag8 = 51370;

// Layout context menu: what the selected button does
inline constexpr uint32_t kButtonNoAction = 51438;
// The three button actions, 51438 to 51440, are enclosed by kButtonBar (51437) and
// kConcealedEditBox (51441), so a range test must be exact at both ends.
inline constexpr uint32_t kButtonSingleStep = 51439;
inline constexpr uint32_t kButtonPerformScript = 51440;

// Device guides
inline constexpr uint32_t kDeviceGuidesItem = 51400; // the item that shows or hides every guide; never marked
inline constexpr uint32_t kCustomDeviceGuide = 51401;
// Lies outside the ranges below and away from the real guide ids, so it can be told from a guide
// by its value alone.
inline constexpr uint32_t kDeviceGuidesPastEnd = 54272; // what a menu position past the command list asks for

// Command keys of an interactive view
inline constexpr uint32_t kViewKeyShiftN = 52181;
// The view keys, 52170 to 52181, fall inside the range of control commands below. Code that must
// treat them specially has to test for them before it tests that range.
inline constexpr uint32_t kViewKeyShiftA = 52180;
inline constexpr uint32_t kViewKeyU = 52179;
inline constexpr uint32_t kViewKeyY = 52178;
inline constexpr uint32_t kViewKeyT = 52175;
inline constexpr uint32_t kViewKeyPlus = 52170;

// Ranges
inline constexpr uint32_t kFirstMessageMapCommand = 50652; // message-map commands run through the window
// The last id is part of the range, which holds 500 ids: 50652 to 51151. No command named above
// falls in it.
inline constexpr uint32_t kLastMessageMapCommand = 51151;
inline constexpr uint32_t kFirstAlwaysDisabled = 52052; // always disabled
// Covers 100 ids with both ends included. The next number, 52152, already starts the control
// commands, so testing with the wrong bound would misplace an id.
inline constexpr uint32_t kLastAlwaysDisabled = 52151;
inline constexpr uint32_t kFirstControlCommand = 52152; // commands of layout controls
// Covers 1000 ids, 52152 to 53151, both included, and meets the proxies at 53152.
inline constexpr uint32_t kLastControlCommand = 53151;
inline constexpr uint32_t kFirstCustomMenuProxy = 53152; // custom-menu items, mapped to their real id
// Also 1000 ids. No constant here names one of them, so comparing a proxy with a named command
// fails until it has been mapped.
inline constexpr uint32_t kLastCustomMenuProxy = 54151;
inline constexpr uint32_t kFirstAlwaysInBar = 51331; // present in every custom menu bar
// Eleven ids, 51331 to 51341. Both neighbours are in use, by kNewInspector (51330) and an entry of
// kCommandsWithoutHandler (51342).
inline constexpr uint32_t kLastAlwaysInBar = 51341;
inline constexpr uint32_t kFirstAlwaysInBar2 = 51363;
// Five more ids, 51363 to 51367, bounded by kMergeVariable and kGuideFlag2. A membership test
// needs both ranges, since the numbers between them include unrelated commands.
inline constexpr uint32_t kLastAlwaysInBar2 = 51367;

// Aliases (the command runs as the id it stands for)
inline constexpr uint32_t kFindAndReplaceAlias = 49280; // runs as kFindAndReplace
// An alias has a different number from its target, so comparisons and switch cases match only
// after it is resolved. No target here is itself an alias, so one lookup is enough.
inline constexpr uint32_t kFindAgainAlias = 49281; // runs as kFindAgain
inline constexpr uint32_t kFindPreviousAlias = 49282; // runs as kFindPrevious
inline constexpr uint32_t kReplaceAndFindAgainAlias = 49283; // runs as kReplaceAndFindAgain
inline constexpr uint32_t kReplaceAndFindPreviousAlias = 49284; // runs as kReplaceAndFindPrevious
inline constexpr uint32_t kFindSelectedTextAlias = 49285; // runs as kFindSelectedText
inline constexpr uint32_t kFindSelectedTextBackwardsAlias = 49286; // runs as kFindSelectedTextBackwards
inline constexpr uint32_t kNextRecordAlias = 49300; // runs as kNextRecord
inline constexpr uint32_t kPreviousRecordAlias = 49301; // runs as kPreviousRecord
// The distance to the target differs by family: 6 for requests, but 51 for records (49249 to
// 49300). Only a table of pairs resolves them all.
inline constexpr uint32_t kNextRequestAlias = 50231; // runs as kNextRequest
inline constexpr uint32_t kPreviousRequestAlias = 50232; // runs as kPreviousRequest
inline constexpr uint32_t kPlainAlias = 50270; // runs as kPlain
// Only plain, bold, italic and underline have aliases among the styles, each 1073 above its
// target: 49198 becomes 50271.
inline constexpr uint32_t kBoldAlias = 50271; // runs as kBold
inline constexpr uint32_t kItalicAlias = 50272; // runs as kItalic
inline constexpr uint32_t kUnderlineAlias = 50273; // runs as kUnderline
inline constexpr uint32_t kAlignLeftAlias = 50274; // runs as kAlignLeft
// These four keep the order of the horizontal alignments, 1062 above them. The vertical alignments
// have no alias.
inline constexpr uint32_t kAlignCentreAlias = 50275; // runs as kAlignCentre
inline constexpr uint32_t kAlignRightAlias = 50276; // runs as kAlignRight
inline constexpr uint32_t kJustifyAlias = 50277; // runs as kJustify
inline constexpr uint32_t kCheckWordAlias = 50278; // runs as kCheckWord
// The target is given by position: element 0 of that table, now 51154. Putting another id in front
// or sorting the table would change what this alias runs.
inline constexpr uint32_t kFileCommandWithoutHandlerAlias = 51180; // runs as the first of kCommandsWithoutHandler
inline constexpr uint32_t kEditScriptsAlias = 51256; // runs as kEditScripts
inline constexpr uint32_t kNextLayoutAlias = 51306; // runs as kNextLayout
inline constexpr uint32_t kPreviousLayoutAlias = 51307; // runs as kPreviousLayout
inline constexpr uint32_t kLeftEdgesAlias = 51308; // runs as kLeftEdges
// Only the four edges have aliases, not the centres, so the distance shrinks along the list: left
// is 22 above its target, right and top 21, bottom 20.
inline constexpr uint32_t kRightEdgesAlias = 51309; // runs as kRightEdges
inline constexpr uint32_t kTopEdgesAlias = 51310; // runs as kTopEdges
inline constexpr uint32_t kBottomEdgesAlias = 51311; // runs as kBottomEdges
inline constexpr uint32_t kManageLayoutsAlias = 51358; // runs as kManageLayouts

} // namespace cmd
