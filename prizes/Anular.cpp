/*
 * Runs a two-state, fixed-width window that annuls one ticket: a look-up panel with the ticket
 * number, an agency picker and a hidden agency field, and an annulment panel that shows the ticket
 * read-only. showState swaps the panels, and Panel2's visibility is the only record of the current
 * state. FormShow resets every field and rebuilds the picker statement in XSQL. cmdReporteClick
 * checks the ticket against the database and, if it passes, fills the text. cmdAnularClick then
 * annuls the ticket using the same number and agency that the look-up used, which stay in the
 * hidden look-up panel's widgets.
 */
#include "prizes/Anular.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"
#include "prizes/TicketAnnulment.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <stdexcept>

// Global handle to the form; the destructor clears it only while it still points at the instance
// being destroyed.
TfrmAnular* frmAnular = nullptr;

TfrmAnular::TfrmAnular(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAnular"));
    setCaption(QStringLiteral("Anular Tickets"));
    // No title-bar buttons: the form closes through its own "Cerrar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Panel1 = named(new QWidget(this), QStringLiteral("Panel1"));
    nroTicket = named(new QLineEdit(Panel1), QStringLiteral("nroTicket"));
    // 19 is the same upper bound as the validator's {1,19}, so the field can never hold more
    // digits than the validator accepts.
    nroTicket->setMaxLength(19);
    // Only a number reaches the look-up: the server would read "1001x" as the number 1001.
    nroTicket->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), nroTicket));
    // Key presses outside the digits and backspace are dropped by KeyFilter in its DropBeep mode,
    // while the validator above governs the text as a whole.
    gvb::ui::KeyFilter::install(nroTicket, gvb::ui::KeyFilter::digits() + QLatin1Char('\b'),
                                gvb::ui::KeyFilter::DropBeep);
    xba = named(new QPushButton(Panel1), QStringLiteral("xba"));
    // With autoDefault off, the picker button does not become the default button when focused, so
    // Enter does not open the agency list.
    xba->setAutoDefault(false);
    cCodAgencia = named(new QLineEdit(Panel1), QStringLiteral("cCodAgencia"));
    // Holds the picked agency for agencyCode and for the "NINGUNA" check in cmdReporteClick; the
    // user sees only the button caption.
    cCodAgencia->hide();
    auto* fields = new QFormLayout();
    fields->addRow(QStringLiteral("Nro. Ticket:"), nroTicket);
    fields->addRow(QStringLiteral("Agencia:"), xba);
    gvb::ui::ButtonRow lookup(this);
    lookup.stretch();
    cmdReporte = lookup.add(QStringLiteral("Aceptar"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = lookup.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* p1 = new QVBoxLayout(Panel1);
    p1->addLayout(fields);
    p1->addStretch();
    p1->addLayout(lookup.layout());

    Panel2 = named(new QWidget(this), QStringLiteral("Panel2"));
    ticketTexto = named(new QPlainTextEdit(Panel2), QStringLiteral("ticketTexto"));
    ticketTexto->setReadOnly(true);
    gvb::ui::ButtonRow annul(this);
    annul.stretch();
    cmdAnular = annul.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAnular"), [this] { cmdAnularClick(); });
    BitBtn2 = annul.add(QStringLiteral("Cerrar"), QStringLiteral("BitBtn2"), [this] { Close(); });
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(ticketTexto, 1);
    p2->addLayout(annul.layout());

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel1);
    outer->addWidget(Panel2, 1);
    // Only the width is fixed here; showState fixes the height for each state.
    setFixedWidth(360);
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    // The window opens in the look-up state, with Panel2 hidden.
    showState(false);
}

TfrmAnular::~TfrmAnular() {
    if (frmAnular == this) frmAnular = nullptr;
}

// The state is read back from the panels rather than kept in a flag, so it cannot drift from what
// is on screen.
bool TfrmAnular::annulling() const { return !Panel2->isHidden(); }

void TfrmAnular::showState(bool annul) {
    Panel1->setHidden(annul);
    Panel2->setHidden(!annul);
    // The heights are 159 for the look-up and 352 for the annulment, taken from kLookupHeight and
    // kAnnulHeight.
    setFixedHeight(annul ? kAnnulHeight : kLookupHeight);
}

// The code used by both queries and by the annulment is the hidden field's text passed through
// TfrmData::mino.
QString TfrmAnular::agencyCode() const { return TfrmData::mino(cCodAgencia->text()); }

void TfrmAnular::FormShow() {
    cCodAgencia->clear();
    xba->setText(QString());
    nroTicket->clear();
    ticketTexto->clear();
    // The picker statement is rebuilt on each show from the current data scope, and the form
    // returns to the look-up state with an empty ticket text.
    XSQL = gvb::scope::agencyPicker(data());
    showState(false);
    nroTicket->setFocus();
}

// The picker writes its caption into xba and its choice into cCodAgencia, using XSQL as its
// statement.
void TfrmAnular::xbaClick() { gvb::pickAgency(xba, cCodAgencia, {XSQL, this, 8, 200, QString()}); }

void TfrmAnular::cmdReporteClick() {
    // An empty number or the "NINGUNA" agency ends the look-up silently, with no message.
    if (cCodAgencia->text() == QLatin1String("NINGUNA") || nroTicket->text().isEmpty()) return;
    TfrmData& d = data();
    const QString number = nroTicket->text();
    const QString agency = agencyCode();
    // hasAcceptableInput is false unless the whole text matches [0-9]{1,19}.
    if (!nroTicket->hasAcceptableInput()) {
        ShowMessage(QStringLiteral("El Nro. Ticket debe ser un numero"));
        return;
    }
    // Number and agency together select the ticket, and both are quoted through d.Q.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * FROM tickets WHERE nro_ticket=") + d.Q(number) +
                                        QStringLiteral(" and cod_agencia=") + d.Q(agency));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    QString refusal;
    // The checks run in order and the first one that matches wins: yesterday's ticket that is
    // already annulled ("S") gets the date message, not the annulled one.
    if (q.Eof())
        refusal = QStringLiteral("No existen registros!!!");
    else if (q.FieldByName(QStringLiteral("fecha")).AsDate() != d.SDate())
        refusal = QStringLiteral("El ticket no corresponde a la fecha actual");
    else if (q.FieldByName(QStringLiteral("anulado")).AsString() == QLatin1String("S"))
        refusal = QStringLiteral("El ticket ya fue anulado");
    else if (q.FieldByName(QStringLiteral("anulado")).AsString() == QLatin1String("X"))
        refusal = QStringLiteral("El ticket se encuentra en proceso, no puede ser anulado");
    if (!refusal.isEmpty()) {
        // The query is closed on this path too, before the modal message waits for the user.
        q.Close();
        ShowMessage(refusal);
        return;
    }
    // The panels switch before the lines are read, so if the lines query fails the annulment state
    // shows only the header.
    showState(true);
    ticketTexto->clear();
    ticketTexto->appendPlainText(QStringLiteral("Ticket Nro: ") + number);
    ticketTexto->appendPlainText(QStringLiteral("Hora: ") + q.FieldByName(QStringLiteral("hora")).AsString());
    ticketTexto->appendPlainText(QStringLiteral("Cliente: ") + q.FieldByName(QStringLiteral("cliente")).AsString());
    // The total is read before Close and printed only after all the lines.
    const QString total = q.FieldByName(QStringLiteral("monto_total")).AsString();
    q.Close();

    const gvb::Outcome lines = d.select(gvb::Retry::Read, d.Query,
                                        QStringLiteral("SELECT * FROM ren_tickets WHERE nro_ticket=") + d.Q(number) +
                                            QStringLiteral(" and cod_agencia=") + d.Q(agency) +
                                            QStringLiteral(" ORDER BY cod_loteria"));
    if (!lines) {
        gvb::showFailure(lines);
        return;
    }
    gvb::Query& l = *lines.query();
    // d.formato is the mask that formatFloat applies to each line's amount.
    const std::string mask = d.formato.toStdString();
    const QString gap(4, QLatin1Char(' '));
    QString lottery;
    bool first = true;
    for (; !l.Eof(); l.Next()) {
        const QString code = l.FieldByName(QStringLiteral("cod_loteria")).AsString();
        // Lines arrive ordered by cod_loteria, so a header is printed once per lottery: codes A,
        // A, B give "A: ", two lines, "B: ", one line.
        if (first || code != lottery) ticketTexto->appendPlainText(code + QStringLiteral(": "));
        first = false;
        lottery = code;
        // Each line reads number, amount and sign, separated by four spaces.
        ticketTexto->appendPlainText(
            l.FieldByName(QStringLiteral("numero")).AsString() + gap +
            QString::fromStdString(gvb::formatFloat(mask, l.FieldByName(QStringLiteral("monto")).AsDecimal())) + gap +
            l.FieldByName(QStringLiteral("signo")).AsString());
    }
    l.Close();
    ticketTexto->appendPlainText(QStringLiteral("Total: ") + total);
}

void TfrmAnular::cmdAnularClick() {
    // annulTicket runs only when the user confirms, and the form closes whether or not they did.
    if (Confirm(QStringLiteral("Advertencia"), QStringLiteral("Va a proeceder a anular el Ticket, ¿Esta Seguro de Esto?"),
                gvb::ui::Icon::Question, false))
        gvb::prizes::annulTicket(data(), agencyCode(), nroTicket->text());
    Close();
}
