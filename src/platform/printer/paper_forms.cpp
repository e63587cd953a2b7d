#include "platform/printer/paper_forms.h"

#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/ini/settings_file.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"

#include <limits>

namespace platform::printer {

namespace {

const QString FormsSection = QStringLiteral("Forms");
const QString CountKey = QStringLiteral("Count");
constexpr int MaxForms = 9999;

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

// The forms of the file, read whole as the program writes it: the count and every key of each of its forms, each a
// value that addUserPaperForm stores. The first thing that is not so is the fault, and then no form is given.
struct ReadForms {
    QList<PaperForm> forms;
    std::optional<io::ReadFault> fault;
};

ReadForms readForms(const QString& path) {
    const ini::ProfileSnapshot file(path);
    ReadForms read;
    read.fault = ini::settingsFileFault(file, path);
    if (read.fault || !file.present())
        return read;
    const auto refuse = [&](const QString& detail) {
        if (!read.fault)
            read.fault = ini::damagedSettings(path, detail);
    };
    const auto value = [&](const QString& section, const QString& key) {
        const std::optional<QString> v = file.value(section, key);
        if (!v)
            refuse(ini::missingKeyText(section, key));
        return v.value_or(QString());
    };
    const auto number = [&](const QString& section, const QString& key, int low, int high) {
        const QString text = value(section, key);
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!read.fault && (!ok || n < low || n > high))
            refuse(ini::unstorableValueText(section, key, text));
        return n;
    };
    const int count = number(FormsSection, CountKey, 0, MaxForms);
    constexpr int Any = std::numeric_limits<int>::max();
    for (int i = 1; i <= count && !read.fault; ++i) {
        const QString section = QStringLiteral("Form%1").arg(i);
        PaperForm form;
        form.flags = PaperForm::User;
        form.name = value(section, QStringLiteral("Name"));
        if (!read.fault && form.name.isEmpty())
            refuse(ini::unstorableValueText(section, QStringLiteral("Name"), form.name));
        // Positive sizes, the imageable area on its sheet: as the program adds a form.
        form.width = number(section, QStringLiteral("Width"), 1, Any);
        form.height = number(section, QStringLiteral("Height"), 1, Any);
        form.left = number(section, QStringLiteral("Left"), 0, Any);
        form.top = number(section, QStringLiteral("Top"), 0, Any);
        form.right = number(section, QStringLiteral("Right"), form.left, form.width);
        form.bottom = number(section, QStringLiteral("Bottom"), form.top, form.height);
        read.forms.append(form);
    }
    if (read.fault)
        read.forms.clear();
    return read;
}

} // namespace

QString paperFormsFile() {
    return fs::joinPath(fs::programFolder(), QStringLiteral("PaperForms.ini"));
}

QList<PaperForm> userPaperForms() {
    // One read of the file for the whole list, however many forms it holds.
    return readForms(paperFormsFile()).forms;
}

std::optional<io::ReadFault> paperFormsFault() {
    return readForms(paperFormsFile()).fault;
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
    const QString file = paperFormsFile();
    // A file that is not whole keeps the forms it held until it is restored: a count read short would write a form
    // over another.
    const ReadForms read = readForms(file);
    if (read.fault)
        io::raiseReadFault(*read.fault);
    const QString wanted = storedName(form.name);
    for (const PaperForm& candidate : read.forms) {
        if (candidate.name == wanted)
            return false;
    }
    const int count = int(read.forms.size());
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
