#include "core/Moroso.h"

#include "platform/Controls.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmMoroso* frmMoroso = nullptr;

TfrmMoroso::TfrmMoroso(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmMoroso"));
    setCaption(QStringLiteral(".:: Mensajes de Banca ::."));
    // Single border, no border icons: "Ok" is the way out. It stays on top so that a message that
    // comes while the lock form (itself on top) is up is never hidden behind it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    Memo1 = gvb::ui::named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(420, 180);
    QFont f = Memo1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Memo1->setFont(f);
    box->addWidget(Memo1);
    Button1 = gvb::ui::named(new QPushButton(QStringLiteral("Ok"), this), QStringLiteral("Button1"));
    Button1->setDefault(true);
    box->addWidget(Button1, 0, Qt::AlignHCenter);
    box->setSizeConstraint(QLayout::SetFixedSize);
    on(Button1, &QPushButton::clicked, [this] { Close(); });
}

