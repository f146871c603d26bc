// The file picker on a temporary folder: the type filter, moving through folders, the name taken
// from the file list, the accepted path joined with "/", and cancel in all its forms.
#include "core/Diro.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using gvb::test::FormDriver;
namespace ui = gvb::ui;

namespace {

class Diro : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path()).canonicalPath();
        for (const char* name : {"a.xls", "B.XLS", "c.xlsx", "d.txt", "e.prn", "sinpunto", "datos/f.xls", "datos/g.txt"}) {
            QDir(root).mkpath(QFileInfo(QDir(root).filePath(name)).path());
            QFile f(QDir(root).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QDir(root).mkpath("vacia");
    }
    static int itemOf(QListWidget& list, const QString& text) {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text().trimmed() == text) return i;
        return -1;
    }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(Diro, TypeFilterPicksTheFilesShown) {
    TfrmDiro f;
    EXPECT_EQ(f.Caption(), ".:: Ubicar el Archivo a Procesar ::.");
    ASSERT_TRUE(f.setDirectory(root));
    EXPECT_EQ(f.archivos->Mask(), "*.xls");
    const std::pair<const char*, QStringList> cases[] = {
        {"*.xls", {"a.xls", "B.XLS"}},   // upper and lower case alike; not ".xlsx"
        {"*.xlsx", {"c.xlsx"}},
        {"*.txt", {"d.txt"}},
        {"*.prn", {"e.prn"}},
        {"*.*", {"a.xls", "B.XLS", "c.xlsx", "d.txt", "e.prn", "sinpunto"}},
    };
    for (const auto& [mask, files] : cases) {
        f.chivo->setCurrentText(mask);
        EXPECT_EQ(f.archivos->Files(), files) << mask;
    }
}

TEST_F(Diro, BrowsesFoldersAndAnswersTheJoinedPath) {
    TfrmDiro f;
    ASSERT_TRUE(f.setDirectory(root));
    EXPECT_EQ(f.unidad->currentText(), QStorageInfo(root).rootPath());
    FormDriver drive;
    drive.next([&](TForm&) {
        // The folder list: the ancestors down to the current folder, then its sub-folders.
        EXPECT_EQ(f.carpetas->item(0)->text(), "/");
        ASSERT_GE(itemOf(*f.carpetas, "datos"), 0);
        EXPECT_GE(itemOf(*f.carpetas, "vacia"), 0);
        EXPECT_GE(itemOf(*f.carpetas, QFileInfo(root).fileName()), 0);
        Q_EMIT f.carpetas->itemActivated(f.carpetas->item(itemOf(*f.carpetas, "datos")));
        EXPECT_EQ(f.archivos->Directory(), root + "/datos");
        EXPECT_EQ(f.archivos->Files(), QStringList{"f.xls"});
        const QRect r = f.archivos->visualItemRect(f.archivos->item(0));
        QTest::mouseClick(f.archivos->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(f.nombreArchivo->text(), "f.xls");
        f.Aceptar->click();
    });
    EXPECT_EQ(f.ShowModal(), ui::mrOk);
    EXPECT_EQ(f.sena, 1);
    EXPECT_EQ(f.chosenPath(), root + "/datos/f.xls");
    EXPECT_TRUE(QFileInfo::exists(f.chosenPath()));

    // Up again through the ancestor entry; the folder and type are kept for the next use.
    f.chivo->setCurrentText("*.txt");
    drive.next([&](TForm&) {
        EXPECT_EQ(f.archivos->Directory(), root + "/datos");
        Q_EMIT f.carpetas->itemActivated(f.carpetas->item(itemOf(*f.carpetas, QFileInfo(root).fileName())));
        EXPECT_EQ(f.archivos->Files(), QStringList{"d.txt"});
        f.archivos->setCurrentRow(0);
        f.Aceptar->click();
    });
    f.ShowModal();
    EXPECT_EQ(f.chosenPath(), root + "/d.txt");
}

TEST_F(Diro, EveryWayOutButAcceptIsACancel) {
    TfrmDiro f;
    ASSERT_TRUE(f.setDirectory(root));
    FormDriver drive;
    drive.next([&](TForm&) { f.Aceptar->click(); });
    f.ShowModal();
    ASSERT_EQ(f.sena, 1);
    drive.next([&](TForm& w) { w.Close(); });   // the frame's close button, or Escape
    EXPECT_EQ(f.ShowModal(), ui::mrCancel);
    EXPECT_EQ(f.sena, 0);

    drive.next([&](TForm&) { f.Aceptar->click(); });
    f.ShowModal();
    drive.next([&](TForm&) { f.Cancelar->click(); });
    f.ShowModal();
    EXPECT_EQ(f.sena, 0);
}

TEST_F(Diro, FolderGoneSinceLastUseClimbsToWhatIsLeft) {
    TfrmDiro f;
    ASSERT_TRUE(f.setDirectory(root + "/vacia"));
    ASSERT_TRUE(QDir(root + "/vacia").removeRecursively());
    EXPECT_FALSE(f.setDirectory(root + "/no-existe"));
    FormDriver drive;
    drive.next([&](TForm&) {
        EXPECT_EQ(f.archivos->Directory(), root);
        EXPECT_EQ(f.archivos->Files(), (QStringList{"a.xls", "B.XLS"}));
    });
    f.ShowModal();
}

}  // namespace
