#include "core/CodigoCon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::named;

TfrmCodigoCon* frmCodigoCon = nullptr;

TfrmCodigoCon::TfrmCodigoCon(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmCodigoCon"));
    setCaption(QStringLiteral("Codigo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = named(new QLabel(QStringLiteral("Codigo de Confirmación:"), this), QStringLiteral("Label1"));
    codigo = named(new QLineEdit(this), QStringLiteral("codigo"));
    codigo->setReadOnly(true);
    codigo->setAlignment(Qt::AlignCenter);
    codigo->setFocusPolicy(Qt::ClickFocus);   // can be selected and copied, never reached with Tab
    QFont big = codigo->font();
    big.setBold(true);
    big.setPixelSize(16);
    codigo->setFont(big);
    codigo->setMinimumWidth(220);
    BitBtn1 = named(new QPushButton(QStringLiteral("Ok"), this), QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(codigo);
    lay->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    on(BitBtn1, &QPushButton::clicked, [this] { setModalResult(gvb::ui::mrOk); });
}
