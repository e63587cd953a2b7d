#pragma once

#include <QString>

// Paths and the program's folders. The separator is "/"; paths in the Windows form (from settings files written
// on Windows, or typed by a user) are brought to this form by normalizePath once, where they enter the program.
namespace platform::fs {

// A Windows-form path in this system's form: "\" becomes "/"; a drive letter and colon at the start are dropped
// and the rest counts from the root ("C:\DATA\x.csv" -> "/DATA/x.csv", "C:" -> "/"); a server path
// "\\server\share\x" becomes "/server/share/x". Everything else, including "." and "..", stays as it is.
QString normalizePath(const QString& path);
// After normalizePath: a path from the root (the part a drive-letter or server path plays).
bool isAbsolutePath(const QString& path);

// The program folder without a trailing "/": $QUILLORY_HOME when set and not empty, else the executable's folder.
QString programFolder();
// The temporary folder, always with a trailing "/".
QString tempFolder();
// The user's home folder without a trailing "/".
QString homeFolder();
// The user's desktop folder as the desktop names it ("xdg-user-dir DESKTOP"; where that does not answer, "Desktop" in
// the home folder), without a trailing "/". It is named whether or not it exists: a caller that writes there
// looks for it and says when it is not there.
QString desktopFolder();

// The absolute, cleaned form of a path (relative paths count from the current folder); "" for "".
QString fullPath(const QString& path);
// The folder with one trailing "/" added where it has none.
QString withTrailingSlash(const QString& folder);
// Folder and name joined with exactly one "/" between them; an empty folder gives "/" + name.
QString joinPath(const QString& folder, const QString& name);
// Everything from the last "." on removed (that "." may lie in a folder name); no "." leaves the path as it is.
QString delExtension(const QString& path);
// The part after the last "/".
QString fileName(const QString& path);
// The part before the last "/": "." for a bare name, "/" for a name in the root (names.cpp, as folderOfName).
QString parentFolder(const QString& path);
// The part before the last "/" as the read's lists and labels show a file's folder beside its fileName(): empty for a
// bare name and for a name in the root.
QString folderPart(const QString& path);

} // namespace platform::fs
