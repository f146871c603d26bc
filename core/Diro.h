#pragma once
// The file picker of the importing forms: a volume box, the folder list, the file list with its
// type filter and the file name. After ShowModal, sena is 1 when the user accepted ("Aceptar") and
// 0 otherwise; the file is then chosenPath(), the file list's folder joined by "/" with nombreArchivo.
// The picker keeps its volume, folder, type and sena from one use to the next.
#include "platform/Form.h"

#include <QListWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {

// The folders around the current one: its ancestors from the root down, then its sub-folders.
// Activating an entry (double click, Enter) makes it the current folder.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);
    QString Directory() const { return dir_; }
    // False, and nothing changes, when the folder does not exist.
    bool setDirectory(const QString& dir);
    void Update();   // reads the folder again

Q_SIGNALS:
    void Change(const QString& dir);

private:
    QString dir_;
};

// The files of one folder whose names match the mask ("*.xls"; "*.*" and "*" take every file),
// upper and lower case alike, sorted by name.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    QString Directory() const { return dir_; }
    void setDirectory(const QString& dir);
    QString Mask() const { return mask_; }
    void setMask(const QString& mask);
    void Update();
    QStringList Files() const;   // the names listed

private:
    QString dir_;
    QString mask_ = QStringLiteral("*.*");
};

}  // namespace gvb::ui

class TfrmDiro : public TForm {
    Q_OBJECT
public:
    explicit TfrmDiro(QWidget* parent = nullptr);

    QComboBox* unidad = nullptr;   // "Unidad :" the mounted volumes
    gvb::ui::DirectoryListBox* carpetas = nullptr;
    gvb::ui::FileListBox* archivos = nullptr;    // mask "*.xls" at the start
    QComboBox* chivo = nullptr;                  // "Tipo de Archivo :"
    QLineEdit* nombreArchivo = nullptr;          // the file name, filled by a click in archivos
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;
    int sena = 0;

    // The chosen file: archivos's folder and nombreArchivo joined by "/".
    QString chosenPath() const;
    // Moves the lists to a folder (and the volume box to its volume); false when it does not exist.
    bool setDirectory(const QString& dir);

    // Closing by the frame or Escape is a cancel: sena becomes 0.
    void reject() override;

protected:
    void FormShow() override;

private:
    void fillVolumes();
    void selectVolumeOf(const QString& dir);
};

extern TfrmDiro* frmDiro;
