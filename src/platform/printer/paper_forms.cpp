#include "platform/printer/paper_forms.h"

#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"

namespace platform::printer {

namespace {

const QString FormsSection = QStringLiteral("Forms");
constexpr int MaxForms = 9999;

bool readNumber(const ini::ProfileSnapshot& file, const QString& section, const QString& key, qint32& value) {
    const std::optional<QString> text = file.value(section, key);
    if (!text)
        return false;
    bool ok = false;
    const qint32 number = text->trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = number;
    return true;
}

int formCount(const ini::ProfileSnapshot& file) {
    qint32 count = 0;
    if (!readNumber(file, FormsSection, QStringLiteral("Count"), count))
        return 0;
    return std::clamp(count, 0, MaxForms);
}

// A sheet of some size, its imageable area on it.
bool soundGeometry(const PaperForm& form) {
    return form.width > 0 && form.height > 0 && form.left >= 0 && form.top >= 0 && form.left <= form.right &&
           form.top <= form.bottom && form.right <= form.width && form.bottom <= form.height;
}

// The name as the file gives it back: the file is Shift-JIS, so a character without a Shift-JIS form comes
// back as "?", and names are told apart in that form.
QString storedName(const QString& name) {
    return text::fromCp932(text::toCp932(name));
}

bool readForm(const ini::ProfileSnapshot& file, int index, PaperForm& form) {
    const QString section = QStringLiteral("Form%1").arg(index);
    const std::optional<QString> name = file.value(section, QStringLiteral("Name"));
    if (!name || name->isEmpty())
        return false;
    form = PaperForm{};
    form.flags = PaperForm::User;
    form.name = *name;
    return readNumber(file, section, QStringLiteral("Width"), form.width) &&
           readNumber(file, section, QStringLiteral("Height"), form.height) &&
           readNumber(file, section, QStringLiteral("Left"), form.left) &&
           readNumber(file, section, QStringLiteral("Top"), form.top) &&
           readNumber(file, section, QStringLiteral("Right"), form.right) &&
           readNumber(file, section, QStringLiteral("Bottom"), form.bottom) && soundGeometry(form);
}

} // namespace

QString paperFormsFile() {
    return fs::joinPath(fs::programFolder(), QStringLiteral("PaperForms.ini"));
}

QList<PaperForm> userPaperForms() {
    // One read of the file for the whole list, however many forms it holds.
    const ini::ProfileSnapshot file(paperFormsFile());
    QList<PaperForm> forms;
    const int count = formCount(file);
    for (int i = 1; i <= count; ++i) {
        PaperForm form;
        if (readForm(file, i, form))
            forms.append(form);
    }
    return forms;
}

bool findUserPaperForm(const QString& name, PaperForm& form) {
    const QString wanted = storedName(name);
    for (const PaperForm& candidate : userPaperForms()) {
        if (candidate.name == wanted) {
            form = candidate;
            return true;
        }
    }
    return false;
}

bool addUserPaperForm(const PaperForm& form) {
    if (form.name.isEmpty() || form.name.contains(QLatin1Char('\n')) || form.name.contains(QLatin1Char('\r')) ||
        form.name.contains(QChar(0)) || !soundGeometry(form))
        return false;
    PaperForm existing;
    if (findUserPaperForm(form.name, existing))
        return false;
    const QString file = paperFormsFile();
    const int count = formCount(ini::ProfileSnapshot(file));
    if (count >= MaxForms)
        return false;
    const QString section = QStringLiteral("Form%1").arg(count + 1);
    const QStringList entries = {
        QStringLiteral("Name=\"%1\"").arg(form.name), QStringLiteral("Width=%1").arg(form.width),
        QStringLiteral("Height=%1").arg(form.height), QStringLiteral("Left=%1").arg(form.left),
        QStringLiteral("Top=%1").arg(form.top),       QStringLiteral("Right=%1").arg(form.right),
        QStringLiteral("Bottom=%1").arg(form.bottom),
    };
    // The form's section and the new count in one rewrite: an interrupted add leaves the list as it was.
    ini::ProfileBatch batch(file);
    if (!batch.WritePrivateProfileSection(section, entries) ||
        !batch.WritePrivateProfileString(FormsSection, QStringLiteral("Count"), QString::number(count + 1)) ||
        !batch.commit())
        vb::raise(vb::ErrPathFileAccess, file);
    return true;
}

} // namespace platform::printer
