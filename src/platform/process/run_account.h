#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// An unattended run's account: what it did with each data file and slip, for the program that started it (the nightly
// script's helper), in lines made for programs. The run's sentences are for people and change with their words; a
// starter that judges by them judges wrongly (a run that printed every slip and could not save its settings is no
// file half printed). The starter opens a file of its own for the account and names the descriptor in
// QUILLORY_ACCOUNT_FD; the run writes each fact as it happens, one write(2) per line, so that the account of a run
// killed half way still holds every slip printed before. Its lines are ASCII words separated by one blank; where TEXT
// ends a line it is the rest of it, as the program shows names (one line, nothing raw):
//
//   quillory-account 1            the form of the account, its first line
//   file TEXT                     the lines after it are of this data file (its path)
//   counted N                     the file holds N slips
//   slip K printing TEXT          its K-th slip (TEXT: its number as the data gives it) goes to the printer now
//   slip K printed TEXT           printed
//   slip K refused TEXT           not printed: refused, with a line that says why
//   slip K cut TEXT               not printed: the file ends inside it; nothing after that end was there to read
//   slip K not-printed TEXT       read, but the print did not print it (said why)
//   slip K may-have-printed TEXT  read and handed to the print server, which did not answer, and whose queue was not
//                                 seen to hold its job: it may have printed (said what the queue showed)
//   unread K changed|stopped|failed [open]
//                                 nothing of the file from its K-th slip on was read (K: one past the last slip
//                                 counted, where only what came after the count was left): the file changed while it
//                                 was read, a stop signal came, a failure ended the read; "open": the slip before it
//                                 printed and nothing in the data ends it, so what was not read may be more of its
//                                 lines
//   refused                       the file was not read, and nothing of it printed
//   record line|record N          a line or record of it outside any slip was refused (its number in the file)
//   not-done WORD [N]             something else the run was asked to do and did not (WORD below; N: a signal)
//   end STATUS                    the run's exit status, its last line
//
// not-done words: settings-unsaved (the common settings the start had to make), program-files-unread (a file of the
// program folder, such as Version.INI), layout-missing, layout-unread (the "/F:" file), data-missing (the "/D:" file or
// folder), folder-unread, folder-empty, links-left-out (a "/D:" folder), run-layout-unsaved (the layout of the run,
// kept for the window's next start as DefData.Lay), run-kind-unsaved (its slip kind, kept in Common.VKT), start-ended
// (the start ended the run before anything was read), failed (a run-time failure ended the run), stopped N (signal N
// asked the run to stop), cut-short N (signal N asked it, and the run did not end by itself in time: it was ended where
// it stood).
namespace platform::process {

// The variable that names the account's descriptor.
inline constexpr char AccountVariable[] = "QUILLORY_ACCOUNT_FD";

enum class SlipFate { Printing, Printed, Refused, Cut, NotPrinted, MayHavePrinted };
enum class UnreadCause { Changed, Stopped, Failed };

// ---- The run's side ----

enum class AccountTaken {
    NotAsked, // no account was asked for
    Taken,    // the descriptor named is the account's from now on
    Refused,  // the variable names no descriptor open for writing (above standard error): no account can be kept
};
// Takes the account the environment asks for, once, and removes the variable, so that nothing the run starts inherits
// it (the descriptor is closed on exec as well).
AccountTaken takeAccount();
// The variable's value as it was, for a line that says it was refused.
QString accountVariableValue();

// The facts, each written at once where an account is kept (nothing otherwise). `file` and `number` as the program
// shows them; a file's line is written before the first fact of each file.
void accountCounted(const QString& file, qint32 slips);
void accountSlip(const QString& file, qint32 slip, SlipFate fate, const QString& number);
void accountUnread(const QString& file, qint32 slip, UnreadCause cause, bool open);
void accountFileRefused(const QString& file);
void accountRecordRefused(const QString& file, bool line, qint64 number);
void accountNotDone(QByteArrayView what, int number = -1);
void accountEnd(int status);
// False once a line of the account could not be written whole: the starter lacks what the run did.
bool accountWhole();

// What the account says so far, for a run ended where it stood: the slips printed, and the slip that went to the
// printer last without being done (`printing`: none when 0).
struct AccountSoFar {
    qint32 printed = 0;
    QString file;
    qint32 printing = 0;
    QString number;
};
AccountSoFar accountSoFar();

// ---- The starter's side ----

struct AccountedSlip {
    qint32 slip = 0;
    SlipFate fate = SlipFate::Printing;
    QString number;
};

struct AccountedFile {
    QString path;
    qint32 counted = -1;        // -1: never counted
    QList<AccountedSlip> slips; // in the order of their first line, each with its last fate
    bool refused = false;       // not read at all
    qint32 unreadFrom = 0;      // 0: everything counted was read
    UnreadCause unreadCause = UnreadCause::Failed;
    bool unreadOpen = false;
    QList<std::pair<bool, qint64>> records; // records refused outside any slip: (a line, its number)
};

struct Account {
    QList<AccountedFile> files;
    QList<std::pair<QByteArray, int>> notDone; // what else was not done, with its number (-1: none)
    bool ended = false;                        // its end line came
    int status = -1;
};

// The account in `bytes`, or none when they are no account of this form (a line of no known shape). A last line
// without its line end was cut short by the run's end and is left out.
std::optional<Account> readAccount(const QByteArray& bytes);

} // namespace platform::process
