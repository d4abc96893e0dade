#include "TInstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include <unistd.h>

namespace {
const QByteArray cActivate = "activate\n";

QString sanitise(QString name)
{
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != '.' && c != '-')
            c = '_';
    return name;
}
} // namespace

TInstanceChannel::TInstanceChannel(const QString& name, QObject* parent)
    : QObject(parent), FServerName(sanitise(name) + "-" + QString::number(getuid()))
{
    // Lock and socket both live in the session's runtime folder: a bare socket name would be made
    // in the shared temporary folder, where a copy of another session would take it over and
    // receive this session's requests.
    FRuntimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (FRuntimeDir.isEmpty())
        FRuntimeDir = QDir::tempPath();
    connect(&FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer.nextPendingConnection())
            serve(socket);
    });
}

// The request may arrive in pieces, or together with the peer's hang-up: read it on every
// signal and once at once.
void TInstanceChannel::serve(QLocalSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    const auto readRequest = [this, socket, buffer] {
        if (socket->isOpen())
            *buffer += socket->readAll();
        if (!buffer->contains(cActivate))
            return;
        buffer->clear();
        emit activateRequested();
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    connect(socket, &QLocalSocket::disconnected, this, [socket, readRequest] {
        readRequest();
        socket->deleteLater();
    });
    readRequest();
}

TInstanceChannel::~TInstanceChannel() = default;

QString TInstanceChannel::lockPath() const
{
    return FRuntimeDir + "/" + FServerName + ".lock";
}

QString TInstanceChannel::socketPath() const
{
    return FRuntimeDir + "/" + FServerName + ".socket";
}

bool TInstanceChannel::tryBecomeFirst()
{
    FLock = std::make_unique<QLockFile>(lockPath());
    // A lock whose process has gone is stale at once; a live holder keeps it however old.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0))
        return true;
    if (FLock->error() == QLockFile::LockFailedError)
        return false;
    // The lock file cannot be made at all (unwritable runtime folder): run unprotected.
    return true;
}

bool TInstanceChannel::listen()
{
    QLocalServer::removeServer(socketPath());
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    return FServer.listen(socketPath());
}

bool TInstanceChannel::notifyFirst(int timeoutMs) const
{
    // The first copy may still be starting and not listen yet: retry until the deadline.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::min<qint64>(200, deadline.remainingTime())))) {
            socket.write(cActivate);
            const bool sent = socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}
