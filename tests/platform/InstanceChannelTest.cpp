#include "TestMain.h"
#include "platform/TInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
const QString cName = QStringLiteral("Vellora instance test");

// Points the runtime folder somewhere else while it lives, as another session of the same user.
class OtherSession
{
public:
    explicit OtherSession(const QString& dir) : FSaved(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    ~OtherSession() { qputenv("XDG_RUNTIME_DIR", FSaved); }

private:
    QByteArray FSaved;
};
} // namespace

TEST(InstanceChannel, LaterCopyReachesTheFirstCopyOfItsOwnSession)
{
    TInstanceChannel first(cName);
    ASSERT_TRUE(first.tryBecomeFirst());
    ASSERT_TRUE(first.listen());
    QSignalSpy firstAsked(&first, &TInstanceChannel::activateRequested);

    // A copy of another session starts while the first runs: it is first in its own session.
    std::unique_ptr<TInstanceChannel> other;
    std::unique_ptr<QSignalSpy> otherAsked;
    {
        OtherSession session(testHome() + "/other-runtime");
        other = std::make_unique<TInstanceChannel>(cName);
        ASSERT_TRUE(other->tryBecomeFirst());
        ASSERT_TRUE(other->listen());
        otherAsked =
            std::make_unique<QSignalSpy>(other.get(), &TInstanceChannel::activateRequested);
        EXPECT_NE(other->socketPath(), first.socketPath());
    }

    TInstanceChannel later(cName);
    EXPECT_FALSE(later.tryBecomeFirst());
    ASSERT_TRUE(later.notifyFirst(5000));
    EXPECT_TRUE(firstAsked.wait(5000));
    EXPECT_EQ(otherAsked->count(), 0);
}
