#include "accounts/CreaPresta.h"

#include "core/Data.h"
#include "core/DayMask.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCreaPresta* frmCreaPresta = nullptr;
Tfrmcreapresta_re* frmcreapresta_re = nullptr;

namespace {

const QString kNotAboveZero = QStringLiteral("El Monto del Prestamo y el Abono deben ser mayores a Cero");
const QString kAllReceiversCode = QStringLiteral("Todos");

}  // namespace

TfrmCreaPresta::TfrmCreaPresta(QWidget* parent) : TfrmCreaPresta(parent, Kind::Agency) {}

TfrmCreaPresta::TfrmCreaPresta(QWidget* parent, Kind kind) : TForm(parent), kind_(kind) {
    using gvb::ui::named;
    const bool agency = kind == Kind::Agency;
    setObjectName(agency ? QStringLiteral("frmCreaPresta") : QStringLiteral("frmcreapresta_re"));
    setCaption(agency ? QStringLiteral(".:: Crear Prestamo Agencias ::.") : QStringLiteral(".:: Crear Prestamo Receptor ::."));
    for (QLineEdit** hidden : {&xtipo, &Elid, &DiaLoteria, &cLoteriar, &cCodAgencia2}) {
        *hidden = new QLineEdit(this);
        (*hidden)->hide();
    }
    named(xtipo, QStringLiteral("xtipo"));
    named(Elid, QStringLiteral("Elid"));
    named(DiaLoteria, QStringLiteral("DiaLoteria"));
    named(cLoteriar, QStringLiteral("cLoteriar"));
    named(cCodAgencia2, QStringLiteral("cCodAgencia2"));
    xdias = named(new QLabel(this), QStringLiteral("xdias"));
    xdias->hide();

    auto* grid = new QGridLayout;
    if (agency) {
        xba = named(new QPushButton(this), QStringLiteral("xba"));
        grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
        grid->addWidget(xba, 0, 1);
        on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    } else {
        xbr = named(new QPushButton(this), QStringLiteral("xbr"));
        grid->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 0, 0);
        grid->addWidget(xbr, 0, 1);
        on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    }
    Concepto = named(new QLineEdit(this), QStringLiteral("Concepto"));
    Concepto->setMaxLength(200);
    Monto = named(new gvb::ui::AmountBox(this, QStringLiteral("Monto"), {.integers = 12, .places = 2}), QStringLiteral("Monto"));
    Abono = named(new gvb::ui::AmountBox(this, QStringLiteral("Abono"), {.integers = 12, .places = 2}), QStringLiteral("Abono"));
    Monto->setText(QStringLiteral("0"));
    Abono->setText(QStringLiteral("0"));
    Listado = gvb::days::makeDayList(this);
    grid->addWidget(new QLabel(QStringLiteral("Concepto:"), this), 1, 0);
    grid->addWidget(Concepto, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Monto:"), this), 2, 0);
    grid->addWidget(Monto, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Abono:"), this), 3, 0);
    grid->addWidget(Abono, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dias de Cobro:"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(Listado, 4, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());
    resize(420, 400);
}

TfrmCreaPresta::~TfrmCreaPresta() {
    if (frmCreaPresta == this) frmCreaPresta = nullptr;
}

void TfrmCreaPresta::FormShow() {
    TfrmData& d = data();
    const QString mode = xtipo->text();
    if (mode == QLatin1String("AA") || mode == QLatin1String("RA")) {
        DiaLoteria->clear();
        gvb::days::tickMask(*Listado, 0);
        if (kind_ == Kind::Agency) {
            XSQL = QStringLiteral("SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
            if (cLoteriar->text() != kAllReceiversCode) XSQL += QStringLiteral(" WHERE codigo_ban=") + d.Q(cLoteriar->text());
            cCodAgencia2->clear();
            xba->setText(QStringLiteral("...Seleccione Agencia..."));
        } else {
            // A sub-bank lends only below itself: its own code is no borrower (its loans come from above).
            XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
            cLoteriar->setText(gvb::scope::isSubBankConsole(d) ? QString() : gvb::scope::kHeadOfficeCode + QLatin1Char(' '));
            xbr->setText(cLoteriar->text());
        }
        Concepto->clear();
        Monto->setText(QStringLiteral("0"));
        Abono->setText(QStringLiteral("0"));
    } else {
        // A change: the days of the loan (none for an empty mask).
        DiaLoteria->setText(xdias->text());
        gvb::days::tickMask(*Listado, DiaLoteria->text().trimmed().toInt());
    }
}

void TfrmCreaPresta::xbaClick() {
    const auto a = gvb::pickAgency(xba, cCodAgencia2, {XSQL, this, 18, 80, QString()});
    (void)a;
}

void TfrmCreaPresta::xbrClick() {
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 68, 90, QString()});
    (void)a;
}

void TfrmCreaPresta::cmdAgregarClick() {
    TfrmData& d = data();
    const int mask = gvb::days::maskOfTicks(*Listado);
    DiaLoteria->setText(QString::number(mask));
    const bool agency = kind_ == Kind::Agency;
    const QString borrowerText = agency ? cCodAgencia2->text() : xbr->text();
    // The first empty field is named; then each amount must read as one above zero before the call.
    QString empty;
    if (Monto->text().isEmpty()) empty = Monto->field();
    else if (Abono->text().isEmpty()) empty = Abono->field();
    else if (borrowerText.isEmpty()) empty = agency ? QStringLiteral("Agencia") : QStringLiteral("Receptor");
    else if (!agency && Concepto->text().isEmpty()) empty = QStringLiteral("Concepto");
    if (!empty.isEmpty()) {
        ShowMessage((agency ? QStringLiteral("Debe rellenar los campos") : QStringLiteral("Debe rellenar Todos los campos")) +
                    QStringLiteral(" (") + empty + u')');
        return;
    }
    const auto monto = Monto->takeNonZero(kNotAboveZero);
    if (!monto) return;
    const auto abono = Abono->takeNonZero(kNotAboveZero);
    if (!abono) return;
    bool idOk = false;
    const qint64 id = Elid->text().trimmed().toLongLong(&idOk);
    if (!idOk || id < 0) {
        ShowMessage(kNotAboveZero);
        return;
    }
    const QString code = TfrmData::mino(borrowerText);
    const QString receiver = agency ? (cLoteriar->text() == kAllReceiversCode ? gvb::scope::kHeadOfficeCode : QString())
                                    : code;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query9, QStringLiteral("bl_prestamo_ope"),
                                  {gvb::SqlValue::number(id), code, Concepto->text(), gvb::SqlValue::number(*monto),
                                   gvb::SqlValue::number(*abono), gvb::SqlValue::number(qint64(mask)), receiver,
                                   xtipo->text(), gvb::identity::bank(d), gvb::identity::cheuser(d),
                                   gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    ShowMessage(r.value(QStringLiteral("resul")));
    d.Query9->Close();
    if (agency)
        d.audit(QStringLiteral("Agrego Prestamo a: ") + cCodAgencia2->text() + QStringLiteral(" - ") + Concepto->text() +
                QStringLiteral(" - ") + Monto->text() + QStringLiteral(" - ") + Abono->text() + QStringLiteral(" - ") +
                QString::number(mask));
    Monto->setText(QStringLiteral("0"));
    Abono->setText(QStringLiteral("0"));
    Concepto->clear();
    if (xtipo->text() == QLatin1String("AM") || xtipo->text() == QLatin1String("RM")) Close();
}

Tfrmcreapresta_re::Tfrmcreapresta_re(QWidget* parent) : TfrmCreaPresta(parent, Kind::Receiver) {}

Tfrmcreapresta_re::~Tfrmcreapresta_re() {
    if (frmcreapresta_re == this) frmcreapresta_re = nullptr;
}
