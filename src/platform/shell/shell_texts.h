#pragma once

#include <QString>

// The desktop opener's sentences that carry a value, each one template filled in one place. The words of what was
// to be opened (what cannot be opened, that no program opens it, what to do instead) are the caller's.
namespace platform::shell::texts {

QString notOpened(const QString& cannotOpen, const QString& shown);
QString openerMissing(const QString& noProgram, const QString& opener, const QString& instead, const QString& shown);
QString openerFailed(const QString& cannotOpen, const QString& instead, const QString& shown, const QString& why);
QString noProgramFound(const QString& noProgram, const QString& instead, const QString& shown, const QString& why);
QString openerExitStatus(int status); // why the opener failed
QString openerCrashed();

} // namespace platform::shell::texts
