/*
 * A dialog that sets how many minutes the main menu's pideclave timer waits, and saves the chosen
 * item's index to info.dat. FormShow stops the timer while the dialog is open. Aceptar validates
 * the minutes, restarts the timer with the new interval, then writes the file. Cerrar restarts the
 * timer unchanged, and FormClose restarts it whenever the dialog closes with the timer still
 * stopped.
 */
#include "core/Info_time.h"

#include "core/Data.h"
#include "core/Menu.h"
#include "core/Query.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

TfrmInfo_time* frmInfo_time = nullptr;

namespace {
constexpr int kMinuteMs = 60000;
// The largest minute count whose milliseconds still fit in an int: 2147483647 / 60000 gives 35791,
// so the multiplication below cannot overflow.
constexpr int kMaxMinutes = std::numeric_limits<int>::max() / kMinuteMs;
}  // namespace

TfrmInfo_time::TfrmInfo_time(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmInfo_time"));
    setCaption(QStringLiteral(".:: Tiempo ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Pedir Calve a los :"), this));
    comboinfo = gvb::ui::named(new QComboBox(this), QStringLiteral("comboinfo"));
    comboinfo->setEditable(true);
    // Editable, so any number can be typed, but a typed value is not added to the list.
    comboinfo->setInsertPolicy(QComboBox::NoInsert);
    comboinfo->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                         QStringLiteral("50"), QStringLiteral("60")});
    comboinfo->setCurrentIndex(0);
    row->addWidget(comboinfo);
    row->addWidget(new QLabel(QStringLiteral("Minutos."), this));
    box->addLayout(row);

    cmdAceptar = gvb::ui::named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("cmdAceptar"));
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    box->addLayout(gvb::ui::buttonRow({cmdAceptar, cmdCerrar}));
    box->setSizeConstraint(QLayout::SetFixedSize);

    on(cmdAceptar, &QPushButton::clicked, [this] { cmdAceptarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { cmdCerrarClick(); });
}

void TfrmInfo_time::FormShow() {
    // Stopped so the password prompt does not fire while the dialog is open.
    if (frmMenu) frmMenu->pideclave->stop();
}

void TfrmInfo_time::cmdAceptarClick() {
    const QString text = comboinfo->currentText().trimmed();
    bool ok = false;
    const int minutes = text.toInt(&ok);
    // Anything but a whole number from 1 to kMaxMinutes throws, for example "0" or "abc", before
    // the timer is touched.
    if (!ok || minutes < 1 || minutes > kMaxMinutes)
        throw gvb::ConversionError(QStringLiteral("'%1' no es un número de minutos válido").arg(text).toStdString());
    if (frmMenu) {
        frmMenu->pideclave->setInterval(minutes * kMinuteMs);
        frmMenu->pideclave->start();
    }
    // The lock runs again before the file is written: a folder that cannot be written must not
    // leave the console without its lock.
    const QString dir = frmData && !frmData->Directorio.isEmpty() ? frmData->Directorio : QDir::currentPath();
    // QSaveFile replaces info.dat only when commit succeeds, so a failed write leaves the previous
    // file in place.
    QSaveFile f(QDir(dir).filePath(QStringLiteral("info.dat")));
    bool written = f.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        // The index of the item matching the text; a typed value not in the list, such as "15",
        // gives -1.
        f.write(QByteArray::number(comboinfo->findText(comboinfo->currentText())) + '\n');
        written = f.commit();
    }
    if (!written) ShowError(QStringLiteral("No se pudo escribir info.dat: ") + f.errorString());
    Close();
}

void TfrmInfo_time::cmdCerrarClick() {
    if (frmMenu) frmMenu->pideclave->start();
    Close();
}

void TfrmInfo_time::FormClose() {
    // However the dialog goes away (Escape included), the console does not stay without its lock.
    if (frmMenu && !frmMenu->pideclave->isActive()) frmMenu->pideclave->start();
}
