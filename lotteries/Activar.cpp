#include "lotteries/Activar.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "lotteries/LotterySelector.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmActivar* frmActivar = nullptr;

gvb::lotset::Variant TfrmActivar::choices() {
    using gvb::lotset::Quote;
    using gvb::lotset::SetKind;
    // Each checklist lists its lotteries in display order, with their id and state.
    auto byKind = [](const char* letter) {
        return [letter](const Quote& Q) {
            return QStringLiteral("SELECT * FROM loterias_banca2 where  sig_lot(codigo_lot)=") + Q(QString::fromLatin1(letter)) +
                   QStringLiteral(" order by posicion");
        };
    };
    auto values = [](const char* column) {
        return [column](const Quote&) {
            const QString c = QString::fromLatin1(column);
            return QStringLiteral("SELECT DISTINCT estado_lot,") + c + QStringLiteral(" FROM loterias_banca2 ORDER BY ") + c;
        };
    };
    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterEveryId;
    v.entries = gvb::lotset::EntryStyle::WithState;
    v.choices = {
        {QStringLiteral("TODAS"), QStringLiteral("TT"), SetKind::Fixed, QStringLiteral("T"), {}, {}},
        {QStringLiteral("MULTIPLES"), QString(), SetKind::Lotteries, {},
         [](const Quote&) { return QStringLiteral("SELECT * FROM loterias_banca2 order by posicion"); }, {}},
        {QStringLiteral("MULTIPLES S/SIGNO"), QStringLiteral("NO"), SetKind::Lotteries, {}, byKind("N"), {}},
        {QStringLiteral("MULTIPLES C/SIGNO"), QStringLiteral("SI"), SetKind::Lotteries, {}, byKind("S"), {}},
        {QStringLiteral("MULTIPLES 4 CIFRAS"), QStringLiteral("PE"), SetKind::Lotteries, {}, byKind("P"), {}},
        {QStringLiteral("MULTIPLES FIGURAS"), QStringLiteral("FI"), SetKind::Lotteries, {},
         [](const Quote& Q) {
             return QStringLiteral("SELECT * FROM loterias_banca2 where  sig_lot(codigo_lot) NOT IN (") + Q("N") + u',' +
                    Q("S") + u',' + Q("P") + QStringLiteral(") order by posicion");
         },
         {}},
        {QStringLiteral("MULTIPLES OPERADORA"), QStringLiteral("OPERADORA"), SetKind::Operators, {}, values("operadora"),
         QStringLiteral("operadora")},
        {QStringLiteral("MULTIPLES PRODUCTO"), QStringLiteral("PRODUCTO"), SetKind::Products, {}, values("producto"),
         QStringLiteral("producto")},
    };
    return v;
}

TfrmActivar::TfrmActivar(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmActivar"));
    setCaption(QStringLiteral(".:: Activar / Desactivar Loterias ::."));
    resize(480, 520);

    auto* group = named(new QGroupBox(QStringLiteral("Activar /Descativar "), this), QStringLiteral("GroupBox1"));
    auto* radios = new QHBoxLayout(group);
    activar = named(new QRadioButton(QStringLiteral("ACTIVAR"), group), QStringLiteral("activar"));
    desactivar = named(new QRadioButton(QStringLiteral("DESACTIVAR"), group), QStringLiteral("desactivar"));
    radios->addWidget(activar);
    radios->addWidget(desactivar);

    selector = new gvb::lotset::Selector(this, choices());
    cLoteria = selector->cLoteria;
    Muestra = selector->Muestra;
    listado = selector->listado;
    Combo = selector->Combo;
    codolot = selector->codolot;
    // The checklist's lines are aligned in columns.
    QFont mono = listado->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    listado->setFont(mono);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtrado:"), this));
    filter->addWidget(cLoteria, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addLayout(filter);
    outer->addWidget(listado, 1);
    outer->addLayout(buttons.layout());
}

TfrmActivar::~TfrmActivar() {
    if (frmActivar == this) frmActivar = nullptr;
}

void TfrmActivar::FormShow() {
    activar->setChecked(true);
    selector->reset();
}

void TfrmActivar::Rellenar() { selector->refill(); }

void TfrmActivar::cmdAgregarClick() {
    TfrmData& d = data();
    const std::optional<QString> set = selector->collect();
    if (!set) return;
    const QString estado = activar->isChecked() ? QStringLiteral("A") : QStringLiteral("D");
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_lot_cam_est"), {*set, estado, gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    ShowMessage(QStringLiteral("Proceso Terminado"));
    Rellenar();
}
