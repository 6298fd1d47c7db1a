#pragma once

#include "Plinth/TextBuffer.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>

// Service numbers of the recognised address schemes.
enum : uint16_t {
    kXURLServiceFTP = 1,
    kXURLServiceGopher = 2,
    kXURLServiceWeb = 3,
    kXURLServiceNone = 4096,
    kXURLServiceFile = 4097,
    kXURLServiceMail = 4098,
    kXURLServiceNews = 4101,
    kXURLServiceNNTP = 4102,
    kXURLServiceTelnet = 4104,
    kXURLServiceLDAP = 4107,
};

// Statuses of XSendURL besides 0 and -1.
enum : int16_t {
    kXURLUserCanceled = -128,
    kXURLOpenerFailed = -10814,
};

// The address around the selection [selStart, selEnd) of the text; true
// when it starts with a recognised scheme.
bool XFindURL(Vireo::unistring& address, const Vireo::TextBuffer& text, uint32_t selStart, uint32_t selEnd);

// Splits an address into service, host, path and port; false without a
// recognised scheme.
bool XParseURL(uint16_t& service, Vireo::unistring& host, Vireo::unistring& path, uint16_t& port,
    const Vireo::unistring& address);

// Hands the address to the desktop's opener. http, https and mailto open
// directly; any other address only after the user confirms in an alert.
// 0 when opened, -1 for an empty or unusable text, kXURLUserCanceled when
// not confirmed, kXURLOpenerFailed when the opener could not run or failed.
int16_t XSendURL(const Vireo::unistring& address);

// Whether the text holds a percent sign and only characters legal in an
// escaped address.
bool XURLMac_AlreadyHasPercentEncoding(const std::string& utf8);
// The text with percent escapes added (UTF-8), "#", "[" and "]" kept.
std::string XURLAddPercentEscapes(const std::string& utf8);

// The program that opens addresses, started with the address as its one
// argument (never through a shell). "xdg-open" unless set.
void XURLSetOpener(std::string program);
// Runs the opener with the address and waits for it: 0 when it succeeded,
// kXURLOpenerFailed otherwise. Nothing is asked.
int16_t XURLRunOpener(const std::string& address);
const std::string& XURLGetOpener();
// A new message of the desktop's mail program with the file attached
// (xdg-email, the path one argument), started without waiting for it: 0
// when it started, -1 (nothing started) when the file does not exist,
// kXURLOpenerFailed when it could not start.
int16_t XURLRunMailer(const std::string& attachment);
