#pragma once

#include "platform/fs/system_fault.h"
#include "platform/io/read_fault.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Guarded opens, closes and record locks over the program-wide file numbers. No operation lets a fault
// escape: each gives True or False and hands the fault's error number back (0 none, 70 held by another
// process). Paths may be written in the system's Windows form ("\" separators, drive letters).
namespace common {

// Modes of Fnc_OpenSeqFile.
enum SeqMode : qint16 { SeqInput = 1, SeqOutput = 2, SeqAppend = 8 };
// Access of the binary and random opens.
enum FileAccess : qint16 { AccessRead = 1, AccessWrite = 2, AccessReadWrite = 3 };
// What other processes are denied while the file stays open.
enum LockMode : qint16 { LockDefault = 0, LockRead = 1, LockWrite = 2, LockReadWrite = 3, LockShared = 4 };

bool Fnc_OpenSeqFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool, qint16 intPara_Mode,
                     qint16 intPara_LockMode, qint32 lngPara_RecLen, qint16& intPara_ErrNo);
bool Fnc_OpenBinaryFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                        qint16 intPara_Access, qint16 intPara_LockMode, qint16& intPara_ErrNo);
bool Fnc_OpenBinaryFile2(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                         qint16 intPara_Access, qint16 intPara_LockMode, qint16& intPara_ErrNo);
// A failed open gives the system's fault (the place and the error) in `fault` where the open's error carried one.
bool Fnc_OpenRandomFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                        qint16 intPara_Access, qint16 intPara_LockMode, qint32 lngPara_RecLen, qint16& intPara_ErrNo,
                        platform::fs::SystemFault* fault = nullptr);
// Sets the caller's number to 0 on success; file number 0 gives False and changes nothing.
bool Fnc_CloseFile(qint16& intPara_FileNo, qint16& intPara_ErrNo);

// Locks record n (n >= 1) or the whole file (n < 1) of a file open as random; a conflict is retried at once,
// at most 6 times. A file not open as random gives False with error 0.
bool Fnc_LockRecord(qint16 intPara_FileNo, qint32 lngPara_RecordNo, qint16& intPara_ErrNo);
// Releases the lock made with the same record number; no retries.
bool Fnc_UnlockRecord(qint16 intPara_FileNo, qint32 lngPara_RecordNo, qint16& intPara_ErrNo);

// The user's temporary folder with its trailing separator, and its length in characters.
bool Fnc_GetTempFolder(QString& strPara_Folder, qint32& lngPara_Len, qint16& intPara_ErrNo);
// The text with every occurrence of the one-character separator removed.
bool Fnc_DelChar(const QString& strPara_Text, const QString& strPara_Char, QString& strPara_Out);

// The retry rule of the shared data files: a step that fails with error 70 is waited for (the retry wait of
// the data paths) and repeated, at most 11 times per call; any other error ends at once. These read or write
// `length` bytes at the start of record n of an open random file. A file number of 0 fails (no retry).
// `callRetries` is the retry counter of a procedure that reads several records: the 11 retries are its
// budget for the whole call, so the count goes on from its value and is written back.
bool readSharedRecord(qint16 fileNo, qint32 recordNo, int length, QByteArray& out, int* callRetries = nullptr);
// Why the last readSharedRecord failed when the file could not be read (the file and the cause); nothing after a read
// that succeeded or failed for another reason (a lock, a file not open).
std::optional<platform::io::ReadFault> lastSharedReadFault();
bool writeSharedRecord(qint16 fileNo, qint32 recordNo, const QByteArray& bytes, int* callRetries = nullptr);

// True when the number names an open file.
bool isOpenFileNumber(qint16 fileNo);

// The retry counter after the last readSharedRecord / writeSharedRecord (the calling procedure's count when
// it passed one), and attempts of the last Fnc_LockRecord (state of the retry rules, for tests).
int lastSharedRetryCount();
int lastLockAttemptCount();

} // namespace common
