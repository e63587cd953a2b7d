// The batch file dialog over a symbolic link at the batch file's name, which no write of the program's follows:
// another user's link, the user's own in a folder that others may write or in one of the user's alone, and a link to
// nothing. The question says that it is a link and whose, which the batch file replaces, writing nothing where it
// points; No, its default, leaves the link, and Yes puts the batch file in its place.
#include "bat_dialog.h"
#include "dataimport/sfrm_bat.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace dataimport;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestBatLink : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString desktop_;
    QString layOut_;
    QString data_;
    QString recorder_;
    std::unique_ptr<EnvGuard> home_;
    std::unique_ptr<EnvGuard> config_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("HOME", QFile::encodeName(dir_.filePath(u"home"_s)));
        config_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(u"config"_s)));
        desktop_ = dir_.filePath(u"home/Desktop"_s);
        QVERIFY(QDir().mkpath(desktop_));
        layOut_ = dir_.filePath(u"orders.DLF"_s);
        writeBytes(layOut_, "layout");
        data_ = dir_.filePath(u"in"_s);
        QVERIFY(QDir().mkpath(data_));
        recorder_ = dir_.filePath(u"quillory"_s);
        writeBytes(recorder_, "#!/bin/sh\n");
        QVERIFY(::chmod(QFile::encodeName(recorder_).constData(), 0755) == 0);
    }

    void init() {
        dlg::resetDialogs();
        setBatchProgramPath(recorder_);
    }

    void cleanup() {
        platform::ui::app().setHeadlessModalHandler(nullptr);
        platform::ui::app().resetForms();
        setBatchProgramPath(QString());
    }

    void linkAtTheName_data() {
        QTest::addColumn<int>("owner");      // the link's owner (-1: this user's)
        QTest::addColumn<int>("folderMode"); // the batch file's folder's
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("dangling"); // the link points to nothing
        QTest::newRow("another user's link") << 4271 << 0755 << u"UID 4271"_s << false;
        QTest::newRow("the user's own link, in a folder the group may write") << -1 << 0775 << QString() << false;
        QTest::newRow("the user's own link, in a folder of the user's alone") << -1 << 0700 << QString() << false;
        QTest::newRow("the user's own link to nothing") << -1 << 0700 << QString() << true;
    }

    void linkAtTheName() {
        QFETCH(int, owner);
        QFETCH(int, folderMode);
        QFETCH(QString, named);
        QFETCH(bool, dangling);
        if (owner >= 0 && ::geteuid() != 0)
            QSKIP("another user's link needs the superuser");
        if (named.isEmpty())
            named = ::geteuid() == 0 ? u"root"_s : QString::fromLocal8Bit(qgetenv("USER"));
        QVERIFY(::chmod(QFile::encodeName(desktop_).constData(), mode_t(folderMode)) == 0);
        const QString target = dir_.filePath(u"elsewhere.txt"_s);
        QFile::remove(target);
        if (!dangling)
            writeBytes(target, "not a batch file\n");
        const QString bat = desktop_ + u"/run.BAT"_s;
        QFile::remove(bat);
        QVERIFY(QFile::link(target, bat));
        if (owner >= 0)
            QCOMPARE(::lchown(QFile::encodeName(bat).constData(), uid_t(owner), gid_t(owner)), 0);
        batdialog::run([&](SFrm_BAT& d) {
            batdialog::fill(d, layOut_, data_, u"run"_s);
            d.Cmd_Ret(0).userClick(); // answered with the default button
            QVERIFY(d.isShown());
            QCOMPARE(dlg::shownMessages().last().answer, int(dlg::vbNo));
            QVERIFY(QFileInfo(bat).isSymLink());
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(dlg::shownMessages().first().text,
                 u"同じ名前のシンボリックリンクがあります。ユーザー "_s + named + u" のリンクです。\r\n"_s + bat +
                     u"\r\nリンクの先には書き込まず、リンクをバッチファイルに置き換えます。\r\nよろしいですか？"_s);
        QVERIFY(!QFileInfo(bat).isSymLink());
        QVERIFY(readBytes(bat).contains("/F:"));
        if (dangling)
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(readBytes(target), QByteArray("not a batch file\n"));
    }
};

QTEST_MAIN(TestBatLink)
#include "test_bat_link.moc"
