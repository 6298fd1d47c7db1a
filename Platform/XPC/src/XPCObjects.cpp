/*
 * Implements the object side of the C-style API: strings, data, dictionaries and the two fixed
 * error events. Create functions hand out a reference the caller must release, while getters
 * return borrowed pointers that live as long as their container keeps the value. Calls on a null
 * object or one of the wrong type give null or zero, or do nothing.
 */
#include "XPCDictionary.h"
#include "XPCErrorEvent.h"
#include "XPCData.h"
#include "XPCObjectCast.h"
#include "XPCString.h"

#include <cstring>

namespace XPC {

// Types are compared by address, not by these texts, so each needs exactly one definition.
const xpc_type_s kDictionaryType { "dictionary" };
const xpc_type_s kStringType { "string" };
const xpc_type_s kDataType { "data" };
const xpc_type_s kErrorType { "error" };
const xpc_type_s kConnectionType { "connection" };

// A null value removes the key; any other replaces the old value and drops the dictionary's
// reference to it.
void Dictionary::Set(const std::string& key, xpc_object_t value)
{
    if (!value) {
        m_entries.erase(key);
        return;
    }
    m_entries[key] = Vireo::RefCountedObjPtr<xpc_object>(value);
}

// Borrowed: the result is good until the entry is replaced or removed, or the dictionary goes.
xpc_object_t Dictionary::Get(std::string_view key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.get();
}

ErrorEvent::ErrorEvent(const char* description)
{
    Vireo::RefCountedObjPtr<xpc_object> text(new String(description));
    Set(XPC_ERROR_KEY_DESCRIPTION, text.get());
    // A reference nobody gives back: handlers only borrow these events.
    Retain();
}

// Made on first use and the same object each time, so callers can recognise it by pointer. It is
// never deleted, so detached reader threads can still use it while the process exits.
xpc_object_t ConnectionInvalid()
{
    static ErrorEvent* event = new ErrorEvent("Connection invalid");
    return event;
}

xpc_object_t ConnectionInterrupted()
{
    static ErrorEvent* event = new ErrorEvent("Connection interrupted");
    return event;
}

}

namespace {

// Lets the reading calls work on error events too, which are dictionaries holding a description.
// xpc_dictionary_set_value asks for the plain dictionary type instead, so the shared events cannot
// be changed through it.
XPC::Dictionary* AsDictionary(xpc_object_t object)
{
    if (!object)
        return nullptr;
    xpc_type_t type = object->Type();
    return type == XPC_TYPE_DICTIONARY || type == XPC_TYPE_ERROR ? static_cast<XPC::Dictionary*>(object) : nullptr;
}

}

xpc_object_t xpc_retain(xpc_object_t object)
{
    if (object)
        object->Retain();
    return object;
}

void xpc_release(xpc_object_t object)
{
    if (object)
        object->Release();
}

xpc_type_t xpc_get_type(xpc_object_t object)
{
    return object ? object->Type() : nullptr;
}

xpc_object_t xpc_string_create(const char* string)
{
    return XPC::Adopt(new XPC::String(string ? string : ""));
}

const char* xpc_string_get_string_ptr(xpc_object_t string)
{
    auto* s = XPC::As<XPC::String>(string, XPC_TYPE_STRING);
    return s ? s->Value().c_str() : nullptr;
}

xpc_object_t xpc_data_create(const void* bytes, size_t length)
{
    return XPC::Adopt(new XPC::Data(bytes, bytes ? length : 0));
}

// Null for empty data as well as for another type; xpc_get_type tells the two apart.
const void* xpc_data_get_bytes_ptr(xpc_object_t data)
{
    auto* d = XPC::As<XPC::Data>(data, XPC_TYPE_DATA);
    return d && !d->Bytes().empty() ? d->Bytes().data() : nullptr;
}

size_t xpc_data_get_length(xpc_object_t data)
{
    auto* d = XPC::As<XPC::Data>(data, XPC_TYPE_DATA);
    return d ? d->Bytes().size() : 0;
}

// Keys must not be null. A repeated key keeps its last value, and a null value removes the key:
// keys a, a with values x, null give an empty dictionary.
xpc_object_t xpc_dictionary_create(const char* const* keys, const xpc_object_t* values, size_t count)
{
    auto* dictionary = new XPC::Dictionary;
    for (size_t i = 0; i < count; ++i)
        dictionary->Set(keys[i], values[i]);
    return XPC::Adopt(dictionary);
}

// Null when the sender does not wait for an answer. Otherwise the request's number ties the two
// together: a reply to message 7 carries replyTo 7, under which the sender's ReadLoop finds the
// handler.
xpc_object_t xpc_dictionary_create_reply(xpc_object_t original)
{
    auto* request = XPC::As<XPC::Dictionary>(original, XPC_TYPE_DICTIONARY);
    if (!request || !request->wantsReply())
        return nullptr;
    auto* reply = new XPC::Dictionary;
    reply->SetReplyTo(request->messageID());
    return XPC::Adopt(reply);
}

void xpc_dictionary_set_value(xpc_object_t dictionary, const char* key, xpc_object_t value)
{
    auto* d = XPC::As<XPC::Dictionary>(dictionary, XPC_TYPE_DICTIONARY);
    if (!d || !key)
        return;
    // Only kinds that EncodeFrame can send are stored; others are ignored. Null passes, to remove
    // the key.
    if (value && value->Type() != XPC_TYPE_STRING && value->Type() != XPC_TYPE_DATA)
        return;
    d->Set(key, value);
}

xpc_object_t xpc_dictionary_get_value(xpc_object_t dictionary, const char* key)
{
    auto* d = AsDictionary(dictionary);
    return d && key ? d->Get(key) : nullptr;
}

// A null string is stored as an empty one and does not remove the key.
void xpc_dictionary_set_string(xpc_object_t dictionary, const char* key, const char* string)
{
    xpc_object_t value = xpc_string_create(string);
    xpc_dictionary_set_value(dictionary, key, value);
    // The dictionary holds its own reference by now; this gives back the one from the create call.
    xpc_release(value);
}

const char* xpc_dictionary_get_string(xpc_object_t dictionary, const char* key)
{
    return xpc_string_get_string_ptr(xpc_dictionary_get_value(dictionary, key));
}

void xpc_dictionary_set_data(xpc_object_t dictionary, const char* key, const void* bytes, size_t length)
{
    xpc_object_t value = xpc_data_create(bytes, length);
    xpc_dictionary_set_value(dictionary, key, value);
    xpc_release(value);
}

const void* xpc_dictionary_get_data(xpc_object_t dictionary, const char* key, size_t* length)
{
    // A missing key or a value of another kind becomes null here, so length is set to 0 and null
    // is returned.
    xpc_object_t value = XPC::As<XPC::Data>(xpc_dictionary_get_value(dictionary, key), XPC_TYPE_DATA);
    if (length)
        *length = xpc_data_get_length(value);
    return xpc_data_get_bytes_ptr(value);
}

size_t xpc_dictionary_get_count(xpc_object_t dictionary)
{
    auto* d = AsDictionary(dictionary);
    return d ? d->entries().size() : 0;
}
