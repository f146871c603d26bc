#include "core/Menuvalida.h"

#include "core/Menu.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

TfrmMenuvalida* frmMenuvalida = nullptr;

TfrmMenuvalida::TfrmMenuvalida(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmMenuvalida"));
    setCaption(QStringLiteral("Menu de Acessos"));
    resize(800, 400);
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = gvb::ui::named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);
    gvb::menu::build(*MainMenu1, [](const gvb::menu::Item&, QAction* a, QMenu* m) {
        if (m) return;
        // A tick and nothing else: no shortcut either, so the main menu's keys stay the main menu's.
        a->setShortcut({});
        a->setCheckable(true);
    });
}

TfrmMenuvalida::~TfrmMenuvalida() {
    if (frmMenuvalida == this) frmMenuvalida = nullptr;
}
