#pragma once

#include <QString>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>

namespace platform::printer::qt {

// The functions of libcups this program calls. The library and what it pulls in (TLS, Kerberos, DNS-SD, ...) is
// loaded at the first printer query rather than at every start: most starts print on the built-in PDF printer
// or not at all.
// The PPD interface is marked deprecated but is the only one that gives a queue's own bin and paper names
// and its imageable areas.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct CupsLibrary {
    decltype(&::cupsAddDest) cupsAddDest = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsDoFileRequest) cupsDoFileRequest = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsEncodeOptions2) cupsEncodeOptions2 = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsFindDestDefault) cupsFindDestDefault = nullptr;
    decltype(&::cupsFindDestSupported) cupsFindDestSupported = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsGetDefault2) cupsGetDefault2 = nullptr;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex = nullptr;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount = nullptr;
    decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault = nullptr;
    decltype(&::cupsGetFd) cupsGetFd = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsLocalizeDestMedia) cupsLocalizeDestMedia = nullptr;
    decltype(&::cupsLocalizeDestValue) cupsLocalizeDestValue = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::httpAssembleURI) httpAssembleURI = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpError) httpError = nullptr;
    decltype(&::httpGetFd) httpGetFd = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::ippAddBoolean) ippAddBoolean = nullptr;
    decltype(&::ippAddInteger) ippAddInteger = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippFirstAttribute) ippFirstAttribute = nullptr;
    decltype(&::ippGetBoolean) ippGetBoolean = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetGroupTag) ippGetGroupTag = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetName) ippGetName = nullptr;
    decltype(&::ippGetRange) ippGetRange = nullptr;
    decltype(&::ippGetResolution) ippGetResolution = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippGetValueTag) ippGetValueTag = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippNextAttribute) ippNextAttribute = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
    decltype(&::ppdFindAttr) ppdFindAttr = nullptr;
    decltype(&::ppdFindOption) ppdFindOption = nullptr;
    decltype(&::ppdOpenFd) ppdOpenFd = nullptr;
    decltype(&::ppdPageSize) ppdPageSize = nullptr;
    decltype(&::pwgFormatSizeName) pwgFormatSizeName = nullptr;
    // The library's language and its translation of one of its own messages (a function the library exports for its
    // own tools, not in its headers): null where the library has none.
    decltype(&::cupsLangDefault) cupsLangDefault = nullptr;
    const char* (*langString)(cups_lang_t* language, const char* message) = nullptr;
};
#pragma GCC diagnostic pop

// The library, loaded once on first use (from any thread); null when it cannot be loaded, and then
// cupsLibraryError() says why.
const CupsLibrary* cupsLibrary();
QString cupsLibraryError();

} // namespace platform::printer::qt
