// Ending the program and starting the updater.
#include "core/Program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

TEST(Program, EndProgramGoesThroughTheHook) {
    int seen = -1;
    gvb::setEndProgramHook([&](int code) { seen = code; });
    const auto restore = qScopeGuard([] { gvb::setEndProgramHook({}); });
    EXPECT_THROW(gvb::EndProgram(3), gvb::ProgramEnded);
    EXPECT_EQ(seen, 3);
}

TEST(Program, UpdaterIsStartedOnlyWhenItsFileCanRun) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    EXPECT_EQ(gvb::UpdaterPath(), dir.filePath(QApplication::applicationName() + "_actual.exe"));
    EXPECT_FALSE(gvb::LaunchUpdater());   // missing

    QFile f(gvb::UpdaterPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch started\n");
    f.close();
    EXPECT_FALSE(gvb::LaunchUpdater());   // not executable
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(gvb::LaunchUpdater());
    for (int i = 0; i < 100 && !QFile::exists(dir.filePath("started")); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(dir.filePath("started")));
}
