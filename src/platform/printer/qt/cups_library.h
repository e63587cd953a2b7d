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
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsCopyDest) cupsCopyDest = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsEnumDests) cupsEnumDests = nullptr;
    decltype(&::cupsFindDestDefault) cupsFindDestDefault = nullptr;
    decltype(&::cupsFindDestSupported) cupsFindDestSupported = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex = nullptr;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount = nullptr;
    decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsGetPPD2) cupsGetPPD2 = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsLocalizeDestMedia) cupsLocalizeDestMedia = nullptr;
    decltype(&::cupsLocalizeDestValue) cupsLocalizeDestValue = nullptr;
    decltype(&::cupsPrintFile2) cupsPrintFile2 = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetResolution) ippGetResolution = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
    decltype(&::ppdFindAttr) ppdFindAttr = nullptr;
    decltype(&::ppdFindOption) ppdFindOption = nullptr;
    decltype(&::ppdOpenFile) ppdOpenFile = nullptr;
    decltype(&::ppdPageSize) ppdPageSize = nullptr;
    decltype(&::pwgFormatSizeName) pwgFormatSizeName = nullptr;
};
#pragma GCC diagnostic pop

// The library, loaded once on first use (from any thread); null when it cannot be loaded, and then
// cupsLibraryError() says why.
const CupsLibrary* cupsLibrary();
QString cupsLibraryError();

} // namespace platform::printer::qt
