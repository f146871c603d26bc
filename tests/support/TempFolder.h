#pragma once
// A temporary folder for a test, removed with it. Made the working folder when asked (the forms
// write their files, Arbol.txt and the exports, into the working folder), which is restored on
// destruction.
//
//   gvb::test::TempFolder folder{gvb::test::TempFolder::Current};
//   const QString file = folder.filePath("Lista.xlsx");
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace gvb::test {

class TempFolder {
public:
    enum Mode { Aside, Current };
    explicit TempFolder(Mode mode = Aside) {
        if (mode == Current && dir_.isValid()) {
            previous_ = QDir::currentPath();
            QDir::setCurrent(dir_.path());
        }
    }
    ~TempFolder() {
        if (!previous_.isEmpty()) QDir::setCurrent(previous_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace gvb::test
