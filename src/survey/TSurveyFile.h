#pragma once

#include "TSurveyInfo.h"

#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class TSqliteConnection;

// One survey's file: a SQLite file in the user folder that can be copied and shared whole. Only
// one program writes it at a time: the first to open it holds its lock, and any other opens it
// read-only and says why. A file of a newer format, or one that is damaged or not a survey, is
// refused and left as it was. Every change is one transaction, so a crash or a full disk leaves
// the file as it was before the change or after it.
class TSurveyFile
{
public:
    // The format this version writes; a file of a higher one is refused.
    static constexpr int cFormat = 1;

    enum TAccess
    {
        saWrite, // read-only only when another program holds it or it cannot be written
        saRead   // never written, never locked: for looking and exporting
    };

    ~TSurveyFile();
    TSurveyFile(const TSurveyFile&) = delete;
    TSurveyFile& operator=(const TSurveyFile&) = delete;

    // Makes the file, whole or not at all; raises EVelloraError when it exists already or cannot
    // be written. The survey gets a new id.
    static std::unique_ptr<TSurveyFile> Create(const QString& path, TSurveyInfo info);
    // Raises EVelloraError, with the file unchanged, when it cannot be read as a survey.
    static std::unique_ptr<TSurveyFile> Open(const QString& path, TAccess access = saWrite);

    // The folder of the user's surveys and the ending of their files.
    static QString Folder(const QString& userDir);
    static QString Extension() { return QStringLiteral(".vsurvey"); }

    const QString& Path() const { return FPath; }
    bool ReadOnly() const { return !FReadOnlyReason.isEmpty(); }
    // Why the survey cannot be changed here; empty when it can.
    const QString& ReadOnlyReason() const { return FReadOnlyReason; }

    TSurveyInfo Info() const;
    void SetInfo(const TSurveyInfo& info);

    // Runs work as one change of the file: all of it is kept or none. A failure is raised as an
    // EVelloraError that says what (e.g. "The hair") was not saved, why, and what to do.
    void Write(const QString& what, const std::function<void()>& work);
    TSqliteConnection& Connection() const { return *FConnection; }

private:
    TSurveyFile(const QString& path, TAccess access);
    void lock();
    void connect(bool create);
    void checkFormat();
    [[noreturn]] void refuse(const QString& why) const;

    QString FPath;
    QString FReadOnlyReason;
    std::unique_ptr<QLockFile> FLock;
    std::unique_ptr<TSqliteConnection> FConnection;
};
