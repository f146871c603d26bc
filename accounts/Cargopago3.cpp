#include "accounts/Cargopago3.h"

#include "accounts/CajaSele.h"
#include "accounts/DayRows.h"
#include "accounts/EntryKit.h"
#include "accounts/cargapago2.h"
#include "core/Data.h"
#include "core/Identity.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/NumberMask.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using gvb::ui::ColumnKind;

TfrmCargopago3* frmCargopago3 = nullptr;

namespace {
const QString kDashes = QStringLiteral("----------------------------------");
}

TfrmCargopago3::TfrmCargopago3(QWidget* parent) : PaymentEntryDialog(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCargopago3"));
    setCaption(QStringLiteral(".:: Cargar Pagos de las Agencias ::."));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cCodagencia = named(new QLineEdit(this), QStringLiteral("cCodagencia"));
    el_ch = named(new QLabel(this), QStringLiteral("el_ch"));
    el_ch->hide();

    layOut(QStringLiteral("PAGOS / ENVIOS"),
           {{QStringLiteral("Receptor:"), cLoteriar},
            {QStringLiteral("Agencia:"), cCodagencia},
            {QStringLiteral("Monto.............:"), xmoto},
            {QStringLiteral("Pago en .........:"), combo_ban},
            {{}, ajustes, bancoTitulo},
            {{}, nro_docu, documentoTitulo},
            {QStringLiteral("Descripcion.....:"), description}},
           {QStringLiteral("Fecha Cargo:"), QStringLiteral("Pendiente:"), QStringLiteral("Ajustes:"),
            QStringLiteral("Saldo:")},
           {nro_docu});
}

TfrmCargopago3::~TfrmCargopago3() {
    if (frmCargopago3 == this) frmCargopago3 = nullptr;
}

QString TfrmCargopago3::agencyCode() const { return gvb::acc::codeOf(cCodagencia->text()); }

void TfrmCargopago3::FormShow() {
    TfrmData& d = data();
    gvb::acc::resetPaymentMode(d, paymentMode());
    const gvb::Outcome r = d.function(gvb::Retry::Read, d.Query, QStringLiteral("cualbanca"), {agencyCode()},
                                      QStringLiteral("baca"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    cLoteriar->setEnabled(false);
    cCodagencia->setEnabled(false);
    cLoteriar->setText(r.value());
    const bool allowed = gvb::acc::paymentsAllowed(d.modipago);
    xmoto->setEnabled(allowed);
    if (allowed) xmoto->setFocus();
    Rellenao();
}

void TfrmCargopago3::combo_banChange(int index) { gvb::acc::applyPaymentMode(data(), paymentMode(), index); }

void TfrmCargopago3::Rellenao() {
    TfrmData& d = data();
    gvb::acc::fillDayList(d, *Tabla, xb,
                          QStringLiteral("select *,b_cualcuenta(cuenta) as cue from pagos_envios where cod_agencia=") +
                              d.Q(agencyCode()) + QStringLiteral(" and fecha=") + d.Q(compactDate()) +
                              QStringLiteral(" order by id desc"));
    xmoto->clear();
}

void TfrmCargopago3::cmdCerrarClick() {
    gvb::acc::leaveOpenerAsItWas(frmcargapago2 ? frmcargapago2->senalEntrada : nullptr);
    Close();
}

void TfrmCargopago3::cmdBuscarClick() {
    if (!gvb::acc::paymentReady(paymentMode(), *xmoto)) return;
    TfrmData& d = data();
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_pago_envio_age"),
                                      {agencyCode(), compactDate(), xmoto->amountText(), description->text(),
                                       gvb::identity::cheuser(d), gvb::identity::bank(d), elid->text(),
                                       nro_docu->text(), sema->text(), gvb::identity::token(d)},
                                      QStringLiteral("b_pago_en"));
    if (!r) {
        // A lost answer may hide a recorded payment: the list read again tells which.
        gvb::showFailure(r);
        const QString typed = xmoto->text();
        Rellenao();
        xmoto->setText(typed);
        return;
    }
    bool whole = false;
    const qlonglong id = r.value().trimmed().toLongLong(&whole);
    if (!whole || id == 0) {
        ShowMessage(QStringLiteral("Hubo un error y la insercion del pago no fue posible ...revise sus datos.."));
        return;
    }
    if (Confirm(QStringLiteral("Información"), QStringLiteral("Desea Imprimir Recibo de Pago .."),
                gvb::ui::Icon::Question, false)) {
        auto& choice = gvb::ui::single<TfrmCajaSele>();
        choice.target = el_ch;
        choice.ShowModal();
        const QString which = el_ch->text();
        const auto time = gvb::rep::serverTime(d);
        if (time) {
            if (which == QStringLiteral("1") || which == QStringLiteral("3")) printReceipt(QString::number(id), *time);
            if (which == QStringLiteral("2") || which == QStringLiteral("3")) printTicket(*time);
        }
    }
    Rellenao();
    setModalResult(gvb::ui::mrOk);
}

void TfrmCargopago3::printReceipt(const QString& id, const QString& time) {
    TfrmData& d = data();
    // The amount the server recorded, which is what the receipt vouches for, not the text typed.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("select monto from pagos_envios where id=") +
                                                                     d.Q(id.toLongLong()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString recorded = r.value(QStringLiteral("monto"));
    r.query()->Close();
    gvb::report::Report rep;
    buildReceipt(rep, {id, gvb::rep::shortDate(d.SDate()), time, cCodagencia->text(), dia->text(), description->text(),
                       recorded, d.NombreBanca, d.formato});
    gvb::report::printDirect(rep.layout({}), this);
}

void TfrmCargopago3::printTicket(const QString& time) {
    TfrmData& d = data();
    const QString code = d.Q(agencyCode());
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query,
                 QStringLiteral("select cod_banca,") + gvb::acc::agencyTicketFigures() + QStringLiteral(",cualcobra(") + code +
                     QStringLiteral(") as cobra, cualnombre_rec(cod_banca) as nomre from historico_pendiente where cod_agencia=") +
                     code + QStringLiteral(" and fecha=") + d.Q(compactDate()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const auto rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    r.query()->Close();
    gvb::report::Report rep;
    buildTicket(rep, {cCodagencia->text(), gvb::rep::shortDate(d.SDate()), time, gvb::identity::cheuser(d), d.formato});
    const auto doc = rep.layout(rows);
    if (!doc.empty()) gvb::report::printDirect(doc, this);
}

void TfrmCargopago3::buildReceipt(gvb::report::Report& r, const ReceiptTexts& t) {
    r.title = QStringLiteral("Recibo de Pago");
    r.printIfEmpty = true;
    auto& b = r.titleBand(150);
    double y = 0;
    // A caption and its value a little apart; a long value is cut short of the edge with "…".
    const auto row = [&](const QString& caption, const QString& value, double step = 5) {
        b.label(0, y, 31, caption);
        b.label(32, y, 43, value).elide();
        y += step;
    };
    const auto dashes = [&] {
        b.label(0, y, 75, kDashes);
        y += 5;
    };
    b.label(0, y, 35, QStringLiteral("RECIBO DE PAGO")).bold();
    b.label(35, y, 40, t.id).bold();
    y += 6;
    row(QStringLiteral("Fcha:"), t.date);
    row(QStringLiteral("Hora:"), t.time);
    dashes();
    row(QStringLiteral("Agencia :"), t.agency);
    // The server refuses 0, so the sign tells a payment received from a send.
    const bool received = !t.amount.trimmed().startsWith(QLatin1Char('-'));
    b.label(0, y, 75, received ? QStringLiteral("Recibimos de la Agencia.") : QStringLiteral("Enviamos a la Agencia."));
    y += 5;
    row(QStringLiteral("Fecha Cargo : "), t.day);
    row(QStringLiteral("Descripcion :"), t.description);
    // Written through the bank's mask, as every print writes money ("2,500.50").
    const std::optional<gvb::Decimal> value = gvb::Decimal::parse(t.amount.trimmed().toStdString());
    const QString amount = value ? QString::fromStdString(gvb::formatFloat(t.mask.toStdString(), *value)) : t.amount;
    row(QStringLiteral("Monto Bsf. :"), amount);
    dashes();
    row(QStringLiteral("YO, "), QStringLiteral("______________________________"), 6);
    row(QStringLiteral("REPRESENTANTE DE "), t.bankName, 6);
    b.label(0, y, 55, QStringLiteral("HE RECIBIDO LA CANTIDAD DE Bsf :"));
    b.label(55, y, 20, amount);
    y += 6;
    row(QStringLiteral("DE EL(LA) SR(A) :"), QStringLiteral("______________________________"), 6);
    dashes();
    y += 10;
    b.label(0, y, 75, QStringLiteral("______________________________"));
    y += 5;
    b.label(0, y, 75, QStringLiteral("FIRMA"));
    y += 5;
    dashes();
}

void TfrmCargopago3::buildTicket(gvb::report::Report& r, const TicketTexts& t) {
    r.title = QStringLiteral("Ticket Final");
    auto& b = r.detail(150);
    double y = 0;
    const auto text = [&](const QString& caption, const QString& value) {
        b.label(0, y, 35, caption);
        b.label(35, y, 40, value).elide();
        y += 5;
    };
    const auto field = [&](const QString& caption, const char* column) {
        b.label(0, y, 35, caption);
        b.field(35, y, 40, QString::fromLatin1(column)).mask(t.mask).right();
        y += 5;
    };
    b.label(0, y, 75, QStringLiteral("Ticket Finales :")).bold();
    y += 6;
    text(QStringLiteral("Agencia:"), t.agency);
    b.label(0, y, 35, QStringLiteral("Receptor: "));
    b.field(35, y, 18, QStringLiteral("cod_banca")).elide();
    b.field(54, y, 21, QStringLiteral("nomre")).elide();
    y += 5;
    b.label(0, y, 35, QStringLiteral("Cobrador:"));
    b.field(35, y, 40, QStringLiteral("cobra")).elide();
    y += 5;
    text(QStringLiteral("Fecha Emisión:"), t.date);
    text(QStringLiteral("Hora de Emisión:"), t.time);
    text(QStringLiteral("Usuario :"), t.user);
    b.label(0, y, 75, kDashes);
    y += 5;
    field(QStringLiteral("Ventas Brutas"), "vb");
    field(QStringLiteral("(-) Comision"), "por");
    field(QStringLiteral("(-) Premios:"), "premios");
    field(QStringLiteral("Pendientes:"), "pendiente");
    field(QStringLiteral("Prestamos:"), "prestamos");
    field(QStringLiteral("Cargos Fijos:"), "cargos");
    field(QStringLiteral("Ajuste Varios"), "ajustes");
    field(QStringLiteral("Pagos Rec./Env.:"), "pagos");
    b.label(0, y, 35, QStringLiteral("Saldo:")).bold().size(12);
    b.field(35, y, 40, QStringLiteral("saldo")).mask(t.mask).right().bold().size(12);
    y += 8;
    b.label(0, y, 75, kDashes);
    y += 10;
    b.label(0, y, 75, QStringLiteral("Rec/Enviado:______________________"));
    y += 10;
    b.label(0, y, 75, QStringLiteral("Firma Cobrador:___________________"));
}
