/*
 * Loads libcups at run time with dlopen and fills a CupsLibrary table of function pointers by
 * symbol name, once per process. library() keeps the result in a function-local static: the first
 * caller, from any thread, does the loading, and later callers share it. cupsLibrary() hands out
 * the table only when the library opened and every required symbol resolved, and
 * cupsLibraryError() gives the first failure's message. Two optional symbols are looked up
 * separately and may stay null without failing the load.
 */
#include "platform/printer/qt/cups_library.h"

#include <dlfcn.h>

namespace platform::printer::qt {

namespace {

// ok is true only when the library opened and every required symbol resolved; error holds the
// first failure's text.
struct Loaded {
    CupsLibrary functions;
    bool ok = false;
    QString error;
};

// dlerror is recorded only while error is still empty, so the message names the earliest failure.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function, QString& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function && error.isEmpty())
        error = QString::fromLocal8Bit(dlerror());
    return function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // The library stays loaded for the life of the process, like one linked at build time.
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
    // A library that cannot be opened leaves ok false and error set from dlerror.
    if (!handle) {
        loaded.error = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    CupsLibrary& f = loaded.functions;
    QString& e = loaded.error;
// Stringizes the member name, so the symbol looked up always matches the field it fills.
#define QUILLORY_CUPS_RESOLVE(name) resolve(handle, #name, f.name, e)
    // && stops at the first missing symbol and leaves later fields null. ok is then false, so
    // cupsLibrary() never hands out the partial table.
    loaded.ok = QUILLORY_CUPS_RESOLVE(cupsAddDest) && QUILLORY_CUPS_RESOLVE(cupsAddOption) &&
                QUILLORY_CUPS_RESOLVE(cupsCopyDestInfo) && QUILLORY_CUPS_RESOLVE(cupsDoFileRequest) &&
                QUILLORY_CUPS_RESOLVE(cupsDoRequest) && QUILLORY_CUPS_RESOLVE(cupsEncodeOptions2) &&
                QUILLORY_CUPS_RESOLVE(cupsEncryption) && QUILLORY_CUPS_RESOLVE(cupsFindDestDefault) &&
                QUILLORY_CUPS_RESOLVE(cupsFindDestSupported) && QUILLORY_CUPS_RESOLVE(cupsFreeDestInfo) &&
                QUILLORY_CUPS_RESOLVE(cupsFreeDests) && QUILLORY_CUPS_RESOLVE(cupsFreeOptions) &&
                QUILLORY_CUPS_RESOLVE(cupsGetDefault2) && QUILLORY_CUPS_RESOLVE(cupsGetDestMediaByIndex) &&
                QUILLORY_CUPS_RESOLVE(cupsGetDestMediaCount) && QUILLORY_CUPS_RESOLVE(cupsGetDestMediaDefault) &&
                QUILLORY_CUPS_RESOLVE(cupsGetFd) && QUILLORY_CUPS_RESOLVE(cupsGetOption) &&
                QUILLORY_CUPS_RESOLVE(cupsLastError) && QUILLORY_CUPS_RESOLVE(cupsLastErrorString) &&
                QUILLORY_CUPS_RESOLVE(cupsLocalizeDestMedia) && QUILLORY_CUPS_RESOLVE(cupsLocalizeDestValue) &&
                QUILLORY_CUPS_RESOLVE(cupsServer) && QUILLORY_CUPS_RESOLVE(cupsUser) &&
                QUILLORY_CUPS_RESOLVE(httpAssembleURI) && QUILLORY_CUPS_RESOLVE(httpClose) &&
                QUILLORY_CUPS_RESOLVE(httpConnect2) && QUILLORY_CUPS_RESOLVE(httpError) &&
                QUILLORY_CUPS_RESOLVE(httpGetFd) && QUILLORY_CUPS_RESOLVE(httpSetTimeout) &&
                QUILLORY_CUPS_RESOLVE(ippAddInteger) && QUILLORY_CUPS_RESOLVE(ippAddString) &&
                QUILLORY_CUPS_RESOLVE(ippAddStrings) && QUILLORY_CUPS_RESOLVE(ippAddBoolean) &&
                QUILLORY_CUPS_RESOLVE(ippDelete) && QUILLORY_CUPS_RESOLVE(ippFindAttribute) &&
                QUILLORY_CUPS_RESOLVE(ippFirstAttribute) && QUILLORY_CUPS_RESOLVE(ippGetBoolean) &&
                QUILLORY_CUPS_RESOLVE(ippGetCount) && QUILLORY_CUPS_RESOLVE(ippGetGroupTag) &&
                QUILLORY_CUPS_RESOLVE(ippGetInteger) && QUILLORY_CUPS_RESOLVE(ippGetName) &&
                QUILLORY_CUPS_RESOLVE(ippGetRange) && QUILLORY_CUPS_RESOLVE(ippGetResolution) &&
                QUILLORY_CUPS_RESOLVE(ippGetString) && QUILLORY_CUPS_RESOLVE(ippGetValueTag) &&
                QUILLORY_CUPS_RESOLVE(ippNewRequest) && QUILLORY_CUPS_RESOLVE(ippNextAttribute) &&
                QUILLORY_CUPS_RESOLVE(ippPort) && QUILLORY_CUPS_RESOLVE(ppdClose) &&
                QUILLORY_CUPS_RESOLVE(ppdFindAttr) && QUILLORY_CUPS_RESOLVE(ppdFindOption) &&
                QUILLORY_CUPS_RESOLVE(ppdOpenFd) && QUILLORY_CUPS_RESOLVE(ppdPageSize) &&
                QUILLORY_CUPS_RESOLVE(pwgFormatSizeName);
#undef QUILLORY_CUPS_RESOLVE
    // Only to know the server's words for a refusal in the language of the request: without them the words are known
    // in English alone.
    f.cupsLangDefault = reinterpret_cast<decltype(f.cupsLangDefault)>(dlsym(handle, "cupsLangDefault"));
    // A missing symbol leaves langString null and does not change ok.
    f.langString = reinterpret_cast<decltype(f.langString)>(dlsym(handle, "_cupsLangString"));
    return loaded;
}

const Loaded& library() {
    // A function-local static is initialised once, even with concurrent callers; a failed load is
    // not retried.
    static const Loaded loaded = load();
    return loaded;
}

} // namespace

const CupsLibrary* cupsLibrary() {
    // Calls library() twice, but it loads only once.
    return library().ok ? &library().functions : nullptr;
}

// Empty when the load succeeded.
QString cupsLibraryError() {
    return library().error;
}

} // namespace platform::printer::qt
