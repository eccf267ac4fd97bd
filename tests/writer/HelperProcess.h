// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/stat.h>

// Runs the writer's helper program in a process of its own, as this user or as the user nobody
// (uid and gid 65534, no other group), for the tests that need another user than root.
namespace writertest {

inline constexpr uid_t kNobody = 65534;

struct HelperResult {
    bool finished = false;
    int exitCode = -1;
    QString output; // the failure's message, when it fails
};

class HelperProcess {
public:
    // The program is copied where every user may run it: the build tree may be closed to others.
    explicit HelperProcess(const QString& built) {
        const QString copy = dir_.filePath("writer_helper");
        valid_ = dir_.isValid() && chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0 &&
                 QFile::copy(built, copy) && chmod(QFile::encodeName(copy).constData(), 0755) == 0;
        program_ = copy;
    }
    bool isValid() const { return valid_; }

    // `wrapper` runs the helper inside another program (strace), given its arguments up to the
    // helper's path.
    HelperResult run(const QStringList& arguments, bool asNobody,
                     const QStringList& wrapper = {}) const {
        QStringList command = wrapper + QStringList{program_} + arguments;
        if (asNobody) {
            command =
                QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"} +
                command;
        }
        QProcess process;
        // LeakSanitizer cannot run under a tracer nor across a change of user.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(command.takeFirst(), command);
        HelperResult result;
        result.finished = process.waitForFinished(20000);
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return result;
    }

private:
    QTemporaryDir dir_;
    QString program_;
    bool valid_ = false;
};

} // namespace writertest
