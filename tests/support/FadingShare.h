// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <unistd.h>

// A real share that answers, then goes away while mounted: the FUSE server fading_share (built
// with the tests) shows `files()` at `point()`; after goSilent() every request waits until the
// share is let go, which kills the server (whatever waits on the share then fails) and unmounts
// it. Needs a user who may use /dev/fuse (root, or any user where /dev/fuse is open to all and
// fusermount3 is installed).
class FadingShare {
public:
    FadingShare() = default;
    FadingShare(const FadingShare&) = delete;
    FadingShare& operator=(const FadingShare&) = delete;
    ~FadingShare() { letGo(); }

    QString files() const { return work_.filePath(QStringLiteral("files")); }
    QString point() const { return work_.filePath(QStringLiteral("share")); }
    QString silenceFlag() const { return work_.filePath(QStringLiteral("gone")); }

    // Mounts the share; a message saying why where it cannot be mounted here.
    QString mount() {
        if (!work_.isValid() || !QDir().mkpath(files()) || !QDir().mkpath(point()))
            return QStringLiteral("no temporary folder for the share");
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            return QStringLiteral("this user may not use /dev/fuse");
        server_.setProcessChannelMode(QProcess::ForwardedChannels);
        server_.start(QStringLiteral(FADING_SHARE), {files(), silenceFlag(), point()});
        if (!server_.waitForStarted())
            return QStringLiteral("fading_share did not start");
        for (int i = 0; i < 500 && !mounted(); ++i) {
            if (server_.state() == QProcess::NotRunning)
                return QStringLiteral("fading_share could not mount the share (status %1)")
                    .arg(server_.exitCode());
            QTest::qWait(10);
        }
        return mounted() ? QString() : QStringLiteral("the share did not show in the mount table");
    }

    // From now on the share answers nothing.
    void goSilent() {
        QFile flag(silenceFlag());
        QVERIFY(flag.open(QIODevice::WriteOnly));
    }

    void letGo() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished();
        }
        if (mounted() && umount2(QFile::encodeName(point()).constData(), MNT_DETACH) != 0)
            QProcess::execute(QStringLiteral("fusermount3"),
                              {QStringLiteral("-u"), QStringLiteral("-z"), point()});
    }

    bool mounted() const {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray field = " " + QFile::encodeName(point()) + " ";
        return table.readAll().contains(field);
    }

private:
    QTemporaryDir work_;
    QProcess server_;
};
