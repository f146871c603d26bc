#include "network/ActiAge.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmActiAge* frmActiAge = nullptr;

namespace {
constexpr int kActiAgeHeadings = 2;

QString actiAgePad(const QString& text, int width) { return (text + QStringLiteral(" ")).leftJustified(width, u' '); }
}  // namespace

TfrmActiAge::TfrmActiAge(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmActiAge"));
    setCaption(QStringLiteral(".:: Activar/Desactivar Agencias ::."));
    resize(720, 520);

    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLotia = named(new QLineEdit(this), QStringLiteral("cLotia"));
    cLotia->hide();
    listado = named(new gvb::ui::CheckList(this), QStringLiteral("listado"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    listado->setFont(mono);

    auto* group = named(new QGroupBox(QStringLiteral("Activar /Descativar "), this), QStringLiteral("GroupBox1"));
    activar = named(new QRadioButton(QStringLiteral("ACTIVAR"), group), QStringLiteral("activar"));
    desactivar = named(new QRadioButton(QStringLiteral("DESACTIVAR"), group), QStringLiteral("desactivar"));
    maximoDeuda = named(new QRadioButton(QStringLiteral("MAXIMO DEUDA"), group), QStringLiteral("maximoDeuda"));
    activar->setChecked(true);
    maximo = named(new QLineEdit(group), QStringLiteral("maximo"));
    // Every key but a digit, Backspace included, types "0".
    gvb::ui::KeyFilter::install(maximo, gvb::ui::KeyFilter::digits() + u'\b', gvb::ui::KeyFilter::DropBeep);
    auto* g = new QHBoxLayout(group);
    g->addWidget(activar);
    g->addWidget(desactivar);
    g->addWidget(maximoDeuda);
    g->addWidget(maximo);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(xbr);
    outer->addWidget(listado, 1);
    outer->addWidget(group);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmActiAge::~TfrmActiAge() {
    if (frmActiAge == this) frmActiAge = nullptr;
}

QString TfrmActiAge::agencyLine(const QString& code, const QString& name, const QString& bank, const QString& debt,
                                const QString& state) {
    return actiAgePad(code, 12) + actiAgePad(name.left(30), 30) + actiAgePad(bank, 12) + actiAgePad(debt, 14) +
           (state == u"A" ? QStringLiteral("Activa") : QStringLiteral("Desactiva"));
}

void TfrmActiAge::FormShow() {
    TfrmData& d = data();
    XSQL = gvb::scope::receiverPicker(d);
    cLotia->setText(d.BDBANCA + QStringLiteral(" "));
    xbr->setText(cLotia->text());
    Rellenar();
}

void TfrmActiAge::xbrClick() {
    TfrmData& d = data();
    const QString todo = d.Tipo == u"R" ? d.BDBANCA : gvb::scope::kAllItem;
    gvb::pickReceiver(xbr, cLotia, {XSQL, this, 8, 120, todo});
    xbr->setText(cLotia->text());
    Rellenar();
}

void TfrmActiAge::Rellenar() {
    TfrmData& d = data();
    listado->clear();
    listado->addItem(QStringLiteral("Codigo Age         Nombre Agencia         Codigo Banca    Max_Deuda    Estado"));
    listado->addItem(QString(77, u'='));
    // The heading lines carry no agency: they cannot be ticked.
    for (int i = 0; i < kActiAgeHeadings; ++i) {
        QListWidgetItem* it = listado->item(i);
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(Qt::CheckStateRole, QVariant());
    }
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT * FROM agencias_banca WHERE EsMiAg(codigo_age,") +
                                        d.Q(TfrmData::mino(cLotia->text())) + QStringLiteral(")=") + d.Q("SI"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) {
        const auto f = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
        listado->addItem(agencyLine(f("codigo_age"), f("nombre_age"), f("codigo_ban"),
                                    QString::fromStdString(q.FieldByName(QStringLiteral("max_deuda")).AsDecimal().toString()),
                                    f("estado_age")));
    }
    q.Close();
}

void TfrmActiAge::cmdAgregarClick() {
    TfrmData& d = data();
    QStringList ticked;
    for (int i = kActiAgeHeadings; i < listado->Count(); ++i)
        if (listado->Checked(i)) ticked << TfrmData::mino(listado->item(i)->text());
    if (ticked.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar al menos una Agencia"));
        return;
    }
    const QString value = activar->isChecked()      ? QStringLiteral("A")
                          : desactivar->isChecked() ? QStringLiteral("D")
                                                    : maximo->text();
    // The amount is the same for every agency: checked once, before any call (b_age_cam_est's rule).
    static const QRegularExpression wholeAmount(QStringLiteral("^[0-9]{1,12}$"));
    if (maximoDeuda->isChecked() && !wholeAmount.match(value.trimmed()).hasMatch()) {
        ShowMessage(QStringLiteral("La deuda maxima debe ser un numero entero"));
        return;
    }
    QStringList done;
    QStringList reasons;                 // each refusal's text once, in the order met
    QHash<QString, QStringList> refused; // text -> the agencies it refused
    QStringList unsent;
    for (int i = 0; i < ticked.size(); ++i) {
        const QString& code = ticked[i];
        const gvb::Outcome r =
            d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_age_cam_est"), {code, value, d.BDBANCA});
        if (r) {
            done << code;
        } else if (r.refused()) {
            if (!refused.contains(r.text())) reasons << r.text();
            refused[r.text()] << code;
        } else {
            // Lost or failed: the rest is not sent.
            gvb::showFailure(r);
            unsent = ticked.mid(i);
            break;
        }
    }
    if (!done.isEmpty())
        d.audit(QStringLiteral("Cambio el Status de las Agencias: ") + done.join(u',') + QStringLiteral("  ") +
                QStringLiteral(" para: ") + value);
    if (!reasons.isEmpty() || !unsent.isEmpty()) {
        QStringList lines;
        if (!done.isEmpty()) lines << QStringLiteral("Agencias cambiadas: ") + done.join(QStringLiteral(", "));
        for (const QString& reason : reasons)
            lines << QStringLiteral("No cambiadas (") + reason + QStringLiteral("): ") +
                         refused[reason].join(QStringLiteral(", "));
        if (!unsent.isEmpty()) lines << QStringLiteral("Sin enviar: ") + unsent.join(QStringLiteral(", "));
        ShowMessage(lines.join(u'\n'));
    }
    Rellenar();
}
