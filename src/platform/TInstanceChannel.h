#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One running copy per user: a lock file decides which process is first, and a local socket
// lets a later copy ask the first one to come to the front. A lock left behind by a crashed
// copy is taken over.
class TInstanceChannel : public QObject
{
    Q_OBJECT
public:
    // name: the program's unique string; the user id is added, so each user has one copy.
    explicit TInstanceChannel(const QString& name, QObject* parent = nullptr);
    ~TInstanceChannel() override;

    // True when this process is the first copy; it then owns the lock until it ends.
    bool tryBecomeFirst();
    bool holdsLock() const { return FLock && FLock->isLocked(); }
    // First copy: start listening for later copies.
    bool listen();
    // Later copy: ask the first copy to come forward; false when it could not be reached.
    bool notifyFirst(int timeoutMs) const;

    QString lockPath() const;
    QString socketPath() const;

signals:
    void activateRequested();

private:
    void serve(QLocalSocket* socket);

    QString FServerName;
    QString FRuntimeDir;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer FServer;
};
