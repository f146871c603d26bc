#include "prizes/Sorteador.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "prizes/PrizeLoading.h"
#include "prizes/Sorteador2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSorteador* frmSorteador = nullptr;

namespace {

const QString kSorteadorLotteries =
    QStringLiteral("SELECT codigo_lot,signo_lot FROM loterias_banca2 where signo_lot=");

}  // namespace

TfrmSorteador::TfrmSorteador(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSorteador"));
    setCaption(QStringLiteral(".:: Nro Seleccionado ::."));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto number = [this](const char* name) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        e->setMaxLength(3);
        e->setFixedWidth(60);
        return e;
    };
    A = named(new QComboBox(this), QStringLiteral("A"));
    B = named(new QComboBox(this), QStringLiteral("B"));
    ZO = named(new QComboBox(this), QStringLiteral("ZO"));
    numeroA = number("numeroA");
    numeroB = number("numeroB");
    numeroZO = number("numeroZO");
    animals = named(new QComboBox(this), QStringLiteral("animals"));
    animals->addItems(gvb::prizes::zodiacSigns());
    animals->setCurrentIndex(0);
    grid->addWidget(new QLabel(QStringLiteral("A"), this), 0, 0);
    grid->addWidget(A, 0, 1);
    grid->addWidget(numeroA, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("B"), this), 1, 0);
    grid->addWidget(B, 1, 1);
    grid->addWidget(numeroB, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ZO"), this), 2, 0);
    grid->addWidget(ZO, 2, 1);
    grid->addWidget(numeroZO, 2, 2);
    grid->addWidget(animals, 2, 3);
    box->addLayout(grid);
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    box->addWidget(fecha);
    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Listado"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

TfrmSorteador::~TfrmSorteador() {
    if (frmSorteador == this) frmSorteador = nullptr;
}

QString TfrmSorteador::selection() const {
    const QChar s = u'$';
    return A->currentText() + s + numeroA->text() + s + s + B->currentText() + s + numeroB->text() + s + s +
           ZO->currentText() + s + numeroZO->text() + s + animals->currentText();
}

void TfrmSorteador::FormShow() {
    TfrmData& d = data();
    auto fill = [&](QComboBox* into, QComboBox* also, const char* kind) {
        into->clear();
        if (also) also->clear();
        const gvb::Outcome r =
            d.select(gvb::Retry::Read, d.Query1, kSorteadorLotteries + d.Q(kind) + QStringLiteral(" order by posicion"));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        gvb::Query& q = *r.query();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString code = q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
            into->addItem(code);
            if (also) also->addItem(code);
        }
        q.Close();
        into->setCurrentIndex(-1);
        if (also) also->setCurrentIndex(-1);
    };
    fill(A, B, "NO");
    fill(ZO, nullptr, "SI");
    fecha->setDate(d.SDate());
}

void TfrmSorteador::cmdAgregarClick() {
    if (Confirm(QStringLiteral("Información"),
                QStringLiteral("Esta Completamente seguro de los Nros Seleccionados?? : ") + QChar(u'\r'))) {
        TfrmData& d = data();
        const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_premiar_tri"),
                                          {TfrmData::lafecha(fecha->Text()), selection(), QString(), "A", d.cheuser2,
                                           d.BDBANCA, d.BDID},
                                          QStringLiteral("mero"));
        if (!r) {
            gvb::showFailure(r);
        } else {
            const QString answer = r.value(QStringLiteral("mero"));
            d.Query1->Close();
            // Stored: the form closes as it always did. Refused: the server says why first.
            if (!answer.startsWith(QStringLiteral("Sorteos registrados"))) ShowMessage(answer);
        }
    }
    Close();
}

void TfrmSorteador::cmdReporteClick() { gvb::ui::single<TfrmSorteador2>().ShowModal(); }
