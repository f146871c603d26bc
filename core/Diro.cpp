/*
 * Implements the folder list, the filtered file list and the picker form that ties them to a
 * volume box, a type box and a name edit. Navigation in the folder list emits Change, which moves
 * the file list and selects the volume. TfrmDiro::setDirectory does the same directly, because
 * Change does not fire when the folder is unchanged. The volume box is only filled or selected
 * with its signals blocked, so these updates never call setDirectory again. The buttons set sena
 * before the form closes.
 */
#include "core/Diro.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>

TfrmDiro* frmDiro = nullptr;

namespace gvb::ui {

namespace {
// Each entry keeps its full path here, since its text is only the indented last name.
constexpr int PathRole = Qt::UserRole + 1;
}

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) setDirectory(item->data(PathRole).toString());
    });
}

bool DirectoryListBox::setDirectory(const QString& dir) {
    const QFileInfo fi(dir);
    if (dir.isEmpty() || !fi.isDir()) return false;
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    // Setting the current folder again still re-reads the list but emits no Change.
    const bool changed = clean != dir_;
    dir_ = clean;
    Update();
    if (changed) Q_EMIT Change(dir_);
    return true;
}

void DirectoryListBox::Update() {
    clear();
    if (dir_.isEmpty()) return;
    // The ancestors, root first, each one step further in.
    QStringList chain;
    // Climbs with cdUp, prepending each folder, until it reaches the root or a step fails:
    // "/data/in" gives "/", "/data", "/data/in".
    for (QDir d(dir_);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // The root's file name is empty, so the root is shown by its path.
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        // Two spaces per level. After this loop, depth equals the chain length, so sub-folders sit
        // one step below the current folder: for "/data/in", the root is at 0, "in" at 4 and its
        // sub-folders at 6.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, path);
        if (path == dir_) setCurrentItem(item);
        ++depth;
    }
    const QStringList subs = QDir(dir_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        item->setData(PathRole, QDir(dir_).filePath(sub));
    }
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {}

void FileListBox::setDirectory(const QString& dir) {
    dir_ = dir;
    Update();
}

void FileListBox::setMask(const QString& mask) {
    mask_ = mask.trimmed().isEmpty() ? QStringLiteral("*.*") : mask.trimmed();
    Update();
}

void FileListBox::Update() {
    clear();
    if (dir_.isEmpty()) return;
    // "*.*" means every file, names without a dot included.
    QStringList masks = mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : masks) {
        m = m.trimmed();
        if (m == u"*.*") m = QStringLiteral("*");
    }
    const QStringList files =
        QDir(dir_).entryList(masks, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    addItems(files);
}

QStringList FileListBox::Files() const {
    QStringList l;
    for (int i = 0; i < count(); ++i) l << item(i)->text();
    return l;
}

}  // namespace gvb::ui

TfrmDiro::TfrmDiro(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmDiro"));
    setCaption(QStringLiteral(".:: Ubicar el Archivo a Procesar ::."));
    resize(560, 380);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Unidad :"), this), 0, 0);
    unidad = gvb::ui::named(new QComboBox(this), QStringLiteral("unidad"));
    g->addWidget(unidad, 1, 0);
    carpetas = gvb::ui::named(new gvb::ui::DirectoryListBox(this), QStringLiteral("carpetas"));
    g->addWidget(carpetas, 2, 0);
    archivos = gvb::ui::named(new gvb::ui::FileListBox(this), QStringLiteral("archivos"));
    g->addWidget(archivos, 0, 1, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Archivo :"), this), 3, 0);
    chivo = gvb::ui::named(new QComboBox(this), QStringLiteral("chivo"));
    chivo->addItems({QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.txt"), QStringLiteral("*.prn"),
                     QStringLiteral("*.*")});
    g->addWidget(chivo, 4, 0);
    nombreArchivo = gvb::ui::named(new QLineEdit(this), QStringLiteral("nombreArchivo"));
    g->addWidget(nombreArchivo, 4, 1);
    auto* buttons = new QHBoxLayout;
    Aceptar = gvb::ui::named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("Aceptar"));
    Cancelar = gvb::ui::named(new QPushButton(QStringLiteral("Cancelar"), this), QStringLiteral("Cancelar"));
    Aceptar->setAutoDefault(false);
    Cancelar->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Aceptar);
    buttons->addWidget(Cancelar);
    g->addLayout(buttons, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);

    // Applied by hand because the currentTextChanged connection below does not exist yet.
    archivos->setMask(chivo->currentText());   // "*.xls"
    // carpetas has no folder yet, so fillVolumes selects nothing; setDirectory then selects the
    // volume of the current folder.
    fillVolumes();
    setDirectory(QDir::currentPath());

    on(unidad, &QComboBox::activated, [this](int i) { setDirectory(unidad->itemData(i).toString()); });
    on(carpetas, &gvb::ui::DirectoryListBox::Change, [this](const QString& dir) {
        archivos->setDirectory(dir);
        selectVolumeOf(dir);
    });
    on(chivo, &QComboBox::currentTextChanged, [this](const QString& mask) { archivos->setMask(mask); });
    on(archivos, &QListWidget::currentItemChanged, [this](QListWidgetItem* item, QListWidgetItem*) {
        if (item) nombreArchivo->setText(item->text());
    });
    // A click also fills the name, which covers clicking the item that is already current, since
    // that emits no currentItemChanged.
    on(archivos, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
        if (item) nombreArchivo->setText(item->text());
    });
    on(Aceptar, &QPushButton::clicked, [this] {
        sena = 1;
        setModalResult(gvb::ui::mrOk);
    });
    on(Cancelar, &QPushButton::clicked, [this] { reject(); });
}

void TfrmDiro::reject() {
    sena = 0;
    TForm::reject();
}

QString TfrmDiro::chosenPath() const {
    const QString dir = archivos->Directory();
    const QString name = nombreArchivo->text();
    // A root folder already ends in "/": "/" and "a.xls" give "/a.xls", while "/data" gives
    // "/data/a.xls".
    if (dir.endsWith(QLatin1Char('/'))) return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool TfrmDiro::setDirectory(const QString& dir) {
    if (!carpetas->setDirectory(dir)) return false;
    // setDirectory only signals a change; the lists follow it either way.
    archivos->setDirectory(carpetas->Directory());
    selectVolumeOf(carpetas->Directory());
    return true;
}

void TfrmDiro::FormShow() {
    // The folder may have changed or gone since the last use: read it again, or climb to the
    // nearest folder that still exists.
    fillVolumes();
    QString dir = carpetas->Directory();
    // absolutePath of a missing folder is its parent, so "/data/in/old" climbs to "/data/in". The
    // loop stops when a path is its own parent.
    while (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir) break;
        dir = up;
    }
    // A folder that is empty or could not be resolved falls back to the process's current folder.
    if (!setDirectory(dir)) setDirectory(QDir::currentPath());
}

void TfrmDiro::fillVolumes() {
    const QSignalBlocker block(unidad);
    unidad->clear();
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath())) roots << v.rootPath();
    roots.sort();
    // "/" is added at the front when no volume reported it, so it is always offered.
    if (!roots.contains(QStringLiteral("/"))) roots.prepend(QStringLiteral("/"));
    for (const QString& r : roots) unidad->addItem(r, r);
    if (!carpetas->Directory().isEmpty()) selectVolumeOf(carpetas->Directory());
}

void TfrmDiro::selectVolumeOf(const QString& dir) {
    const QSignalBlocker block(unidad);
    // This is the mount point holding dir. One that appeared after fillVolumes is appended, and an
    // empty root leaves the index at -1, so nothing is selected.
    const QString root = QStorageInfo(dir).rootPath();
    int i = unidad->findData(root);
    if (i < 0 && !root.isEmpty()) {
        unidad->addItem(root, root);
        i = unidad->count() - 1;
    }
    unidad->setCurrentIndex(i);
}
