#pragma once

#include <cstdint>

// The spelling kit: five calls on client-owned records, each with a function
// code and an option, returning a 16-bit status (0 = success). Text is 8-bit
// Mac OS Roman; paths are UTF-8.
//
// A main dictionary is a small manifest file (".mpr") of "key=value" lines;
// "dictionary=<name>" names the Hunspell pair <name>.aff and <name>.dic, looked
// up in the manifest's own folder and then in the system's Hunspell folder.
// The name is a bare file name: separators, "..", and control characters are
// refused. A user dictionary is a text file of one word a line after an
// optional header ending in "#HEADER END#" and a zero byte; the skip
// dictionary lives in memory only. The instance keeps the application record
// it was opened with and reads the dictionary paths from it. Verifying and
// checking consult the main dictionary and every personal dictionary of the
// instance.

enum : uint16_t {
    kPRFunctionOpen = 1,
    kPRFunctionClose = 2,
    kPRFunctionVerify = 3,
    kPRFunctionSuggest = 8,
    kPRFunctionAddWord = 9,
    kPRFunctionRemoveWord = 10,
    kPRFunctionListWords = 11,
    kPRFunctionCheckBuffer = 12,
    kPRFunctionEndListing = 15,
    kPRFunctionRelease = 17,
};

enum : uint16_t {
    kPRStatusOK = 0,
    kPRStatusBadRecord = 1,
    kPRStatusNotFound = 2,
    kPRStatusRefused = 3,
    kPRStatusWarning = 4,
    kPRStatusBadFile = 8,
    kPRStatusQuestionable = 210,
    kPRStatusListEnd = 220,
    kPRStatusListDone = 230,
    kPRStatusMoreSuggestions = 240,
};

// Options of the calls.
enum : uint16_t {
    kPRUserDictionary = 1,
    kPRKeepChanges = 16,
    kPRSuggestMore = 0x40,
    kPRSuggestFromUser = 2,
    kPRSuggestPhonetic = 1,
    kPRListAll = 3,
    kPRCheckBlock = 8,
};

// A user dictionary with the header is type 1028, a bare word list 771.
enum : uint16_t { kPRUserWithHeader = 1028, kPRUserPlain = 771 };

constexpr int kPRFolderSize = 261;
constexpr int kPRWordMax = 64;

struct PRappRec {
    uint32_t handle = 0;
    const char* mainPath = nullptr;
    const char* userPath = nullptr;
};

struct PRdbRec {
    uint32_t app = 0;
    uint8_t language = 0;
    uint16_t options[2] = {};
    char folder[kPRFolderSize] = {};
    uint32_t handle = 0;
};

struct PRpdRec {
    uint32_t app = 0;
    uint8_t language = 0;
    uint16_t fileType = kPRUserWithHeader;
    char folder[kPRFolderSize] = {};
    uint32_t handle = 0;
};

// A list of words the kit returns: offsets into one buffer of zero-ended texts.
struct PRList {
    const uint16_t* offsets = nullptr;
    const char* chars = nullptr;
    uint16_t count = 0;
};

struct PRwordRec {
    const char* word = nullptr;
    uint32_t app = 0;
    uint32_t mainDict = 0;
    uint32_t userDict = 0;
    // The dictionary that an added word goes into (skip or user).
    uint32_t dict = 0;
    uint8_t language = 0;
    uint16_t* error = nullptr;
    uint8_t flag = 0;
    uint16_t status = 0;
    // Listing: words per block and the listing's position, kept by the kit.
    uint16_t blockSize = 0;
    uint32_t* parseArea = nullptr;
    // Kit-owned until code 17 (or 15 for a listing) releases it.
    PRList list;
};

struct PRerr {
    uint16_t offset = 0;
    uint16_t length = 0;
    PRerr* next = nullptr;
};

struct PRbufRec {
    const char* buffer = nullptr;
    uint32_t position = 0;
    uint32_t length = 0;
    uint32_t app = 0;
    uint32_t mainDict = 0;
    uint16_t value = 0;
    uint16_t counters[2] = {};
    // Kit-owned until code 17 releases it or the next call replaces it.
    PRerr* errors = nullptr;
};

// The longest text one buffer call checks.
constexpr uint32_t kPRBlockMax = 32000;

uint16_t PRapp(PRappRec* rec, uint16_t code, uint16_t option);
uint16_t PRdb(PRdbRec* rec, uint16_t code, uint16_t option);
uint16_t PRpd(PRpdRec* rec, uint16_t code, uint16_t option);
uint16_t PRword(PRwordRec* rec, uint16_t code, uint16_t option);
uint16_t PRbuf(PRbufRec* rec, uint16_t code, uint16_t option);
