// The floors' checker (scripts/check-floors) run on a copy of the sources with one change each: it passes the tree as
// it is, and fails a change that brings a window library back into what the read's libraries load (by the folders a
// library names, or by the NEEDED entries of the built libraries), a Qt module named for nothing, an include of a
// folder in angle brackets or by a relative path that the library does not name, a test of the record sources' folder
// that links a library above it or includes a folder that needs a window, the nightly rules or the night's helper
// taking the program beside them, the back-up taking the program's settings, the helper compiling a source of another
// folder, and a test above its folder that is not named as one, saying what it found; each as it would come: through a
// header of the tests, a dependency or a source given to a target after its call, a benchmark, an included source, an
// include in any form the preprocessor takes (a continued line, a digraph, #include_next, a file of another ending);
// and a name the checker cannot tell (an include a macro makes, a target, libraries or sources named by a variable,
// link_libraries, a property set to libraries), which it refuses. An include in a comment is none.
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

// What a change does to the copy: the file, relative to the copy's top, the text it replaces and the new text (no text
// replaced: the new text goes at the end of the file, which it makes where there is none).
struct Edit {
    QString file;
    QString from;
    QString to;
};

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(QList<Edit>)

class TestCheckFloors : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString top() const { return dir_.filePath(u"tree"_s); }

    // The sources the checker reads (the CMake files, headers and sources of src/, tests/ and bench/) and the checker
    // itself, copied as they are, once: each change is undone after its check.
    void copyTree() {
        QDir(top()).removeRecursively();
        const QString root = sourceRoot();
        QStringList files{u"scripts/check-floors"_s};
        for (const QString& folder : {u"/src"_s, u"/tests"_s, u"/bench"_s}) {
            QDirIterator it(root + folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // Every file of src/, whatever its ending: the checker reads each that the compiler may.
                if (folder == u"/src"_s || path.endsWith(u".h"_s) || path.endsWith(u".cpp"_s) ||
                    path.endsWith(u"/CMakeLists.txt"_s) || path.endsWith(u".cmake"_s))
                    files << QDir(root).relativeFilePath(path);
            }
        }
        for (const QString& file : std::as_const(files)) {
            const QString to = top() + u'/' + file;
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY2(QFile::copy(root + u'/' + file, to), qPrintable(file));
        }
        QVERIFY(QFile::setPermissions(top() + u"/scripts/check-floors"_s,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void apply(const Edit& edit) {
        const QString path = top() + u'/' + edit.file;
        if (edit.from.isEmpty()) {
            const QString text = QFileInfo::exists(path) ? QString::fromUtf8(testsupport::readBytes(path)) : QString();
            testsupport::writeBytes(path, (text + edit.to).toUtf8());
            return;
        }
        QString text = QString::fromUtf8(testsupport::readBytes(path));
        QVERIFY2(text.contains(edit.from), qPrintable(edit.file + u": "_s + edit.from));
        text.replace(edit.from, edit.to);
        testsupport::writeBytes(path, text.toUtf8());
    }

    // A build folder of links to the built libraries and test programs, with the record sources' library standing for
    // `standIn`'s (a library that loads the window's).
    QString buildWithStandIn(const QString& standIn) {
        const QString build = dir_.filePath(u"build"_s);
        QDir(build).removeRecursively();
        const QString real = QStringLiteral(QUILLORY_BUILD_DIR);
        QDirIterator it(real + u"/src"_s, {u"libquillory_*.so"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString link = build + u'/' + QDir(real).relativeFilePath(path);
            QDir().mkpath(QFileInfo(link).path());
            const bool stood = QFileInfo(path).fileName() == u"libquillory_datafiles.so"_s;
            QFile::link(stood ? real + u'/' + standIn : path, link);
        }
        QFile::link(real + u"/tests"_s, build + u"/tests"_s);
        return build;
    }

    // The checker run on the copy: its exit status and what it printed.
    static std::pair<int, QString> check(const QString& script, const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(script, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {-1, QString::fromUtf8(process.readAll())};
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        copyTree();
    }

    // Each change, and the lines the checker says of it (none and status 0: the tree as it is passes).
    void changes_data() {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QString>("standIn"); // a built library put in the record sources' place ("": none)
        QTest::addColumn<QStringList>("said");
        QTest::newRow("the tree as it is") << QList<Edit>{} << QString() << QStringList{};
        QTest::newRow("the tree as it is built")
            << QList<Edit>{} << u"src/datafiles/libquillory_datafiles.so"_s << QStringList{};
        QTest::newRow("the record sources include common again")
            << QList<Edit>{{u"src/datafiles/csv_columns.cpp"_s, u"#include \"common/text/csv_fields.h\""_s,
                            u"#include \"common/file_ops.h\"\n#include \"common/text/csv_fields.h\""_s},
                           {u"src/datafiles/CMakeLists.txt"_s, u"quillory_common_text"_s,
                            u"quillory_common quillory_common_text"_s}}
            << QString()
            << QStringList{
                   u"datafiles: loads quillory_common at run time (datafiles -> common), which shows or needs a "
                   u"window"_s};
        // Beside the program, the back-up reads the program folder with the platform's and the night's rules only.
        QTest::newRow("the back-up reads the program's settings")
            << QList<Edit>{{u"src/backup/folder_work.cpp"_s, u"#include \"platform/fs/file_replace.h\""_s,
                            u"#include \"common/file_access.h\"\n#include \"platform/fs/file_replace.h\""_s},
                           {u"src/backup/CMakeLists.txt"_s, u"quillory_nightly"_s,
                            u"quillory_common quillory_nightly"_s}}
            << QString()
            << QStringList{u"backup: includes common; beside the program, it includes only the platform and nightly: "
                           u"backup/folder_work.cpp"_s};
        QTest::newRow("the slip tables fill a window's list")
            << QList<Edit>{{u"src/slipmodel/tables/slip_catalogue_tables.cpp"_s,
                            u"#include \"platform/vb/conversion.h\""_s,
                            u"#include \"platform/ui/lists.h\"\n#include \"platform/vb/conversion.h\""_s},
                           {u"src/slipmodel/tables/CMakeLists.txt"_s, u"quillory_platform_io"_s,
                            u"quillory_platform_io quillory_platform_ui"_s}}
            << QString()
            << QStringList{
                   u"slipmodel/tables: loads quillory_platform_ui at run time (slipmodel/tables -> platform/ui), "
                   u"which shows or needs a window"_s,
                   u"datafiles: loads quillory_platform_ui at run time (datafiles -> slipmodel/tables -> "
                   u"platform/ui), which shows or needs a window"_s};
        QTest::newRow("the text rules name Qt Widgets")
            << QList<Edit>{{u"src/common/text/CMakeLists.txt"_s, u"Qt6::Core"_s, u"Qt6::Core Qt6::Widgets"_s}}
            << QString()
            << QStringList{u"common/text: loads Qt6::Widgets at run time (common/text -> Qt6::Widgets); below the "
                           u"window only ICU::i18n, ICU::uc, Qt6::Core"_s,
                           u"common/text: names Qt6::Widgets, and none of its sources includes a header of it"_s};
        QTest::newRow("the file system names Qt Gui again")
            << QList<Edit>{{u"src/platform/fs/CMakeLists.txt"_s, u"Qt6::Core)"_s, u"Qt6::Core Qt6::Gui)"_s}}
            << QString()
            << QStringList{u"platform/fs: names Qt6::Gui, and none of its sources includes a header of it"_s};
        QTest::newRow("a record sources' test links the whole program")
            << QList<Edit>{{u"tests/datafiles/data_reader.cmake"_s, u"LIBS quillory_datafiles"_s,
                            u"LIBS quillory_core"_s}}
            << QString()
            << QStringList{u"tests/datafiles: test_data_reader links or includes above the folder, and is not named in "
                           u"scripts/check-floors' ABOVE_ALLOWED: quillory_core"_s,
                           u"tests/datafiles: test_data_reader loads quillory_core at run time (every folder of the "
                           u"program), which shows or needs a window"_s};
        // Every form of an include names its folder: in angle brackets, by a path relative to the including file.
        const QString undeclared = u"datafiles: DEPS name [] not included, include ['slipmodel'] not named"_s;
        QTest::newRow("the record sources include the slip model's state in angle brackets")
            << QList<Edit>{{u"src/datafiles/csv_columns.cpp"_s, u"#include \"common/text/csv_fields.h\""_s,
                            u"#include <slipmodel/slipmodel_state.h>\n#include \"common/text/csv_fields.h\""_s}}
            << QString() << QStringList{undeclared};
        QTest::newRow("the record sources include the slip model's state by a relative path")
            << QList<Edit>{{u"src/datafiles/csv_columns.cpp"_s, u"#include \"common/text/csv_fields.h\""_s,
                            u"#include \"../slipmodel/slipmodel_state.h\"\n#include \"common/text/csv_fields.h\""_s}}
            << QString() << QStringList{undeclared};
        // Every form the preprocessor takes: a line continued by a backslash, the digraph of "#", #include_next, and a
        // file of another ending that a source includes; a name a macro makes cannot be told.
        const QString state = u"\"slipmodel/slipmodel_state.h\""_s;
        const QString csvFields = u"#include \"common/text/csv_fields.h\""_s;
        const QString csvColumns = u"src/datafiles/csv_columns.cpp"_s;
        QTest::newRow("the record sources include the slip model's state on a continued line")
            << QList<Edit>{{csvColumns, csvFields, u"#include \\\n    "_s + state + u'\n' + csvFields}} << QString()
            << QStringList{undeclared};
        QTest::newRow("the record sources include the slip model's state by the digraph of #")
            << QList<Edit>{{csvColumns, csvFields, u"%:include "_s + state + u'\n' + csvFields}} << QString()
            << QStringList{undeclared};
        QTest::newRow("the record sources include the slip model's state by #include_next")
            << QList<Edit>{{csvColumns, csvFields, u"#include_next <slipmodel/slipmodel_state.h>\n"_s + csvFields}}
            << QString() << QStringList{undeclared};
        QTest::newRow("the record sources include the slip model's state in a file of another ending")
            << QList<Edit>{{u"src/datafiles/csv_state.inl"_s, QString(), u"#include "_s + state + u'\n'},
                           {csvColumns, csvFields, u"#include \"datafiles/csv_state.inl\"\n"_s + csvFields}}
            << QString() << QStringList{undeclared};
        QTest::newRow("the record sources include the slip model's state through a macro")
            << QList<Edit>{{csvColumns, csvFields,
                            u"#define QUILLORY_STATE "_s + state + u"\n#include QUILLORY_STATE\n"_s + csvFields}}
            << QString()
            << QStringList{u"src/datafiles/csv_columns.cpp: includes QUILLORY_STATE, a name a macro makes: what it "
                           u"includes cannot be told; write the name itself"_s};
        // A test's includes count as its folder's: below the window, a test includes nothing that needs one.
        QTest::newRow("a record sources' test includes the slip model's state")
            << QList<Edit>{{u"tests/datafiles/test_data_reader.cpp"_s, u"#include \"datafiles/data_reader.h\""_s,
                            u"#include \"datafiles/data_reader.h\"\n#include \"slipmodel/slipmodel_state.h\""_s}}
            << QString()
            << QStringList{u"tests/datafiles: test_data_reader includes slipmodel "
                           u"(tests/datafiles/test_data_reader.cpp), which shows or needs a window"_s};
        // The nightly rules stand beside the program: neither includes the other, whatever their DEPS name.
        QTest::newRow("the nightly rules include the program")
            << QList<Edit>{{u"src/nightly/night_texts.cpp"_s, u"#include \"nightly/night_texts.h\""_s,
                            u"#include \"nightly/night_texts.h\"\n#include \"program/program.h\""_s},
                           {u"src/nightly/CMakeLists.txt"_s, u"DEPS quillory_platform_fs"_s,
                            u"DEPS quillory_program quillory_platform_fs"_s}}
            << QString()
            << QStringList{u"nightly: includes program, which the design's floors put beside or above it: "
                           u"nightly/night_texts.cpp"_s};
        // The night's helper stands with the nightly rules: it takes no header of the program beside it, and links
        // the read's texts from their library rather than compile them a second time.
        QTest::newRow("the night's helper includes the program")
            << QList<Edit>{{u"src/app/nightly_helper.cpp"_s, u"#include \"nightly/filing.h\""_s,
                            u"#include \"nightly/filing.h\"\n#include \"program/program.h\""_s}}
            << QString()
            << QStringList{
                   u"app: quillory-nightly-helper includes program (app/nightly_helper.cpp: program/program.h), "
                   u"which the design's floors put beside or above nightly, where it stands"_s};
        QTest::newRow("the night's helper compiles the read's texts again")
            << QList<Edit>{{u"src/app/CMakeLists.txt"_s,
                            u"add_executable(quillory-nightly-helper nightly_helper.cpp)"_s,
                            u"add_executable(quillory-nightly-helper nightly_helper.cpp "
                            u"${CMAKE_SOURCE_DIR}/src/datafiles/read_texts.cpp)"_s}}
            << QString()
            << QStringList{
                   u"app: quillory-nightly-helper compiles src/datafiles/read_texts.cpp, a source of datafiles, "
                   u"a second time: it links that folder's library instead"_s};
        // The tests above their folder are named: one test cannot take another's place and keep a count, and a test
        // that includes a folder above its own is above it as one that links it.
        QTest::newRow("a printing test takes another's place above the folder")
            << QList<Edit>{{u"tests/printing/printing_grid.cmake"_s,
                            u"LIBS quillory_printing quillory_slipprinters quillory_slipwindow"_s,
                            u"LIBS quillory_printing"_s},
                           {u"tests/printing/printing_item_numbers.cmake"_s, u"LIBS quillory_printing"_s,
                            u"LIBS quillory_core"_s}}
            << QString()
            << QStringList{u"tests/printing: test_printing_grid is named in scripts/check-floors' ABOVE_ALLOWED and "
                           u"links and includes nothing above the folder: strike it there"_s,
                           u"tests/printing: test_printing_item_numbers links or includes above the folder, and is "
                           u"not named in scripts/check-floors' ABOVE_ALLOWED: quillory_core"_s};
        QTest::newRow("a lookup test includes the program")
            << QList<Edit>{{u"tests/lookup/test_denpyou_list.cpp"_s, u"#include \"lookup/denpyou_list.h\""_s,
                            u"#include \"lookup/denpyou_list.h\"\n#include \"program/program.h\""_s}}
            << QString()
            << QStringList{u"tests/lookup: test_denpyou_list links or includes above the folder, and is not named in "
                           u"scripts/check-floors' ABOVE_ALLOWED: program (tests/lookup/test_denpyou_list.cpp)"_s};
        // The tests' own headers are followed as the compiler follows them: a header of tests/support, or a fixture of
        // the folder's, that includes what the folder's tests may not.
        QTest::newRow("a record sources' test includes a header of the tests that includes the window")
            << QList<Edit>{{u"tests/support/extra_state.h"_s, QString(),
                            u"#pragma once\n#include <slipwindow/form1.h>\n"_s},
                           {u"tests/datafiles/test_data_reader.cpp"_s, u"#include \"datafiles/data_reader.h\""_s,
                            u"#include \"datafiles/data_reader.h\"\n#include \"support/extra_state.h\""_s}}
            << QString()
            << QStringList{
                   u"tests/datafiles: test_data_reader links or includes above the folder, and is not named in "
                   u"scripts/check-floors' ABOVE_ALLOWED: slipwindow (tests/support/extra_state.h)"_s,
                   u"tests/datafiles: test_data_reader includes slipwindow (tests/support/extra_state.h), which "
                   u"shows or needs a window"_s};
        QTest::newRow("a fixture of the record sources' tests includes the management file")
            << QList<Edit>{{u"tests/datafiles/sample_lines.h"_s, u"#include \"support/test_support.h\""_s,
                            u"#include \"common/kanri.h\"\n#include \"support/test_support.h\""_s}}
            << QString()
            << QStringList{u"tests/datafiles: test_record_sources includes common (tests/datafiles/sample_lines.h), "
                           u"which shows or needs a window"_s};
        // An include in a comment is none, whatever it names.
        QTest::newRow("a record sources' test with an include in a comment")
            << QList<Edit>{{u"tests/datafiles/test_data_reader.cpp"_s, u"#include \"datafiles/data_reader.h\""_s,
                            u"#include \"datafiles/data_reader.h\"\n/* Not the window's:\n#include "
                            u"\"slipmodel/slipmodel_state.h\"\n*/"_s}}
            << QString() << QStringList{};
        // What is given to a target after its call counts as what the call names, or is refused where the call is
        // the one place for it.
        QTest::newRow("the record sources' library links the window after its call")
            << QList<Edit>{{u"src/datafiles/CMakeLists.txt"_s, QString(),
                            u"target_link_libraries(quillory_datafiles PRIVATE quillory_slipwindow)\n"_s}}
            << QString()
            << QStringList{u"datafiles: target_link_libraries gives quillory_datafiles quillory_slipwindow after the "
                           u"folder's call: name it in DEPS, where it is checked"_s};
        QTest::newRow("the text rules link Qt Widgets after their call")
            << QList<Edit>{{u"src/common/text/CMakeLists.txt"_s, QString(),
                            u"target_link_libraries(quillory_common_text_objects PUBLIC Qt6::Widgets)\n"_s}}
            << QString()
            << QStringList{u"common/text: loads Qt6::Widgets at run time (common/text -> Qt6::Widgets); below the "
                           u"window only ICU::i18n, ICU::uc, Qt6::Core"_s,
                           u"common/text: names Qt6::Widgets, and none of its sources includes a header of it"_s};
        QTest::newRow("the nightly rules compile the batch run after their call")
            << QList<Edit>{{u"src/nightly/CMakeLists.txt"_s, QString(),
                            u"target_sources(quillory_nightly_objects PRIVATE "
                            u"${CMAKE_SOURCE_DIR}/src/program/batch_run.cpp)\n"_s}}
            << QString()
            << QStringList{u"nightly: target_sources gives quillory_nightly_objects src/program/batch_run.cpp, no "
                           u"source of the folder: a folder's library is made of its own sources, where their includes "
                           u"are checked"_s};
        QTest::newRow("the night's helper links the program after its call")
            << QList<Edit>{{u"src/app/CMakeLists.txt"_s,
                            u"target_link_libraries(quillory-nightly-helper PRIVATE Qt6::Core)"_s,
                            u"target_link_libraries(quillory-nightly-helper PRIVATE quillory_core Qt6::Core)"_s}}
            << QString()
            << QStringList{u"app: quillory-nightly-helper links quillory_core, which the design's floors put beside or "
                           u"above nightly, where it stands"_s};
        QTest::newRow("the back-up and restore link the program")
            << QList<Edit>{{u"src/app/CMakeLists.txt"_s, u"quillory_link_objects(${command} quillory_backup)"_s,
                            u"quillory_link_objects(${command} quillory_backup quillory_program)"_s}}
            << QString()
            << QStringList{u"app: quillory-backup links quillory_program, which backup does not take: beside the "
                           u"program, it takes only the platform and nightly"_s,
                           u"app: quillory-restore links quillory_program, which backup does not take: beside the "
                           u"program, it takes only the platform and nightly"_s};
        QTest::newRow("a record sources' test links the whole program after its call")
            << QList<Edit>{{u"tests/datafiles/data_reader.cmake"_s, QString(),
                            u"target_link_libraries(test_data_reader PRIVATE quillory_core)\n"_s}}
            << QString()
            << QStringList{u"tests/datafiles: test_data_reader links or includes above the folder, and is not named in "
                           u"scripts/check-floors' ABOVE_ALLOWED: quillory_core"_s};
        // A target, its libraries and its sources are named as they are: what a variable or a property gives cannot be
        // checked.
        QTest::newRow("the record sources' library links the window by a variable's name")
            << QList<Edit>{{u"src/datafiles/CMakeLists.txt"_s, QString(),
                            u"set(library quillory_datafiles)\n"
                            u"target_link_libraries(${library} PRIVATE quillory_slipwindow)\n"_s}}
            << QString()
            << QStringList{
                   u"src/datafiles/CMakeLists.txt: target_link_libraries(${library} ...) is a call for a target "
                   u"that cannot be told: what it links and compiles cannot be checked"_s};
        QTest::newRow("the record sources' library links the window by link_libraries")
            << QList<Edit>{{u"src/datafiles/CMakeLists.txt"_s, u"quillory_folder_library(quillory_datafiles"_s,
                            u"link_libraries(quillory_slipwindow)\nquillory_folder_library(quillory_datafiles"_s}}
            << QString()
            << QStringList{
                   u"src/datafiles/CMakeLists.txt: link_libraries(quillory_slipwindow) gives every later target "
                   u"of the folder libraries none of their calls names: name them in each target's call, where "
                   u"they are checked"_s};
        QTest::newRow("the record sources' library links the window by a property")
            << QList<Edit>{{u"src/datafiles/CMakeLists.txt"_s, QString(),
                            u"set_property(TARGET quillory_datafiles APPEND PROPERTY LINK_LIBRARIES "
                            u"quillory_slipwindow)\n"_s}}
            << QString()
            << QStringList{u"src/datafiles/CMakeLists.txt: set_property(TARGET quillory_datafiles ...) sets "
                           u"LINK_LIBRARIES: give a target its libraries and sources in its calls, where they are "
                           u"checked"_s};
        QTest::newRow("the night's helper compiles the read's texts named by a variable")
            << QList<Edit>{{u"src/app/CMakeLists.txt"_s,
                            u"add_executable(quillory-nightly-helper nightly_helper.cpp)"_s,
                            u"set(helper_sources nightly_helper.cpp ${CMAKE_SOURCE_DIR}/src/datafiles/read_texts.cpp)\n"
                            u"add_executable(quillory-nightly-helper ${helper_sources})"_s}}
            << QString()
            << QStringList{u"src/app/CMakeLists.txt: quillory-nightly-helper is given the sources ${helper_sources} "
                           u"through a variable: what it compiles cannot be checked; name each source"_s};
        QTest::newRow("the common services compile the read's texts in a library of their own")
            << QList<Edit>{{u"src/common/CMakeLists.txt"_s, QString(),
                            u"add_library(quillory_common_extra STATIC "
                            u"${CMAKE_SOURCE_DIR}/src/datafiles/read_texts.cpp)\n"_s}}
            << QString()
            << QStringList{u"src/common/CMakeLists.txt: quillory_common_extra compiles src/datafiles/read_texts.cpp, a "
                           u"source of the library of datafiles, a second time: it links that library instead"_s};
        QTest::newRow("a printing test links the libraries a variable names")
            << QList<Edit>{{u"tests/printing/printing_item_numbers.cmake"_s,
                            u"quillory_test(printing_item_numbers LIBS quillory_printing)"_s,
                            u"set(libs quillory_printing quillory_core)\n"
                            u"quillory_test(printing_item_numbers LIBS ${libs})"_s}}
            << QString()
            << QStringList{u"tests/printing/printing_item_numbers.cmake: test_printing_item_numbers is given the "
                           u"libraries ${libs} through a variable: what it links cannot be checked; name each "
                           u"library"_s};
        // A source is compiled once, in its library: a benchmark links it, and no file includes it.
        QTest::newRow("a benchmark compiles the read's texts again")
            << QList<Edit>{{u"bench/import.cmake"_s,
                            u"add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)"_s,
                            u"add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp\n"
                            u"    ${QUILLORY_SOURCE_ROOT}/src/datafiles/read_texts.cpp)"_s}}
            << QString()
            << QStringList{
                   u"bench: bench_import compiles src/datafiles/read_texts.cpp, a source of datafiles, a second "
                   u"time: it links that folder's library instead"_s};
        QTest::newRow("a record sources' test includes a source of the folder")
            << QList<Edit>{{u"tests/datafiles/test_csv_columns.cpp"_s, u"#include \"datafiles/csv_columns.h\""_s,
                            u"#include \"datafiles/csv_columns.cpp\""_s}}
            << QString()
            << QStringList{u"tests/datafiles/test_csv_columns.cpp: includes datafiles/csv_columns.cpp, a source: its "
                           u"code is compiled a second time there; include its header and link what holds it"_s};
        // Built as the libraries are: the record sources' library linked with the common services' libraries.
        QTest::newRow("the built record sources need the dialogs")
            << QList<Edit>{} << u"src/common/libquillory_common.so"_s
            << QStringList{
                   u"datafiles: libquillory_datafiles.so loads libquillory_platform_dialogs.so "
                   u"(libquillory_datafiles.so -> libquillory_platform_dialogs.so), which shows or needs a window"_s,
                   u"datafiles: libquillory_datafiles.so loads libquillory_platform_instance.so "
                   u"(libquillory_datafiles.so -> libquillory_platform_instance.so), which shows or needs a window"_s};
    }
    void changes() {
        QFETCH(QList<Edit>, edits);
        QFETCH(QString, standIn);
        QFETCH(QStringList, said);
        // The files as they were, put back after the check (one that the change made, removed).
        QMap<QString, std::optional<QByteArray>> before;
        for (const Edit& edit : std::as_const(edits)) {
            const QString path = top() + u'/' + edit.file;
            if (!before.contains(path))
                before.insert(path,
                              QFileInfo::exists(path) ? std::optional(testsupport::readBytes(path)) : std::nullopt);
        }
        const auto undo = qScopeGuard([&before] {
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (it.value())
                    testsupport::writeBytes(it.key(), *it.value());
                else
                    QFile::remove(it.key());
            }
        });
        for (const Edit& edit : std::as_const(edits))
            apply(edit);
        QStringList arguments;
        if (!standIn.isEmpty())
            arguments << u"--build"_s << buildWithStandIn(standIn);
        const auto [status, output] = check(top() + u"/scripts/check-floors"_s, arguments);
        QVERIFY2(status == (said.isEmpty() ? 0 : 1), qPrintable(output));
        for (const QString& line : said)
            QVERIFY2(output.split(u'\n').contains(line), qPrintable(u"not said: "_s + line + u"\n"_s + output));
    }
};

QTEST_GUILESS_MAIN(TestCheckFloors)
#include "test_check_floors.moc"
