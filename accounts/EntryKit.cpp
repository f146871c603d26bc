#include "accounts/EntryKit.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/AmountBox.h"
#include "platform/base/NumberMask.h"
#include "reports/ReportForm.h"

#include "platform/Controls.h"
#include "platform/Style.h"
#include "platform/Form.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace gvb::acc {

bool amountTaken(gvb::ui::AmountBox& amount) {
    // A box the user may not type in (no right to enter amounts) is refused in the form's words.
    if (!amount.isEnabled()) {
        ShowMessage(amount.withField(kAmountRefused));
        return false;
    }
    return amount.takeNonZero(kAmountRefused).has_value();
}

QString codeOf(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

bool paymentsAllowed(int modipago) { return modipago != 0 && modipago != 2; }
bool chargesAllowed(int modipago) { return modipago != 0 && modipago != 1; }

void enterMovesTo(std::initializer_list<QLineEdit*> from, QWidget* to) {
    for (QLineEdit* e : from)
        QObject::connect(e, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
}

bool fillDayList(TfrmData& d, gvb::ui::Grid& grid, QLabel* xb, const QString& statement) {
    xb->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement);
    if (!r) {
        grid.ClearRows();
        gvb::showFailure(r);
        return false;
    }
    gvb::Decimal sum;
    bool any = false;
    gvb::fillGrid(grid, *r.query(), [&](int) {
        sum = sum + r.query()->FieldByName(QStringLiteral("monto")).AsDecimal();
        any = true;
    });
    if (any) xb->setText(QString::fromStdString(gvb::formatFloat(kEntryMask.toStdString(), sum)));
    return true;
}

void leaveOpenerAsItWas(QLabel* handshake) {
    if (handshake) handshake->setText(QStringLiteral("X"));
}

QStringList paymentModes() {
    return {kCash, QStringLiteral("Tranferencia"), QStringLiteral("Deposito "), QStringLiteral("Cheque")};
}

void fillBankAccounts(TfrmData& d, QComboBox* accounts, QStringList& ids) {
    accounts->clear();
    ids.clear();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT banco_cuenta.id, banco.nombre_ban, banco_cuenta.nro_cuenta FROM banco_cuenta join banco on "
                       "(banco_cuenta.id_ban=banco.id) where banco_cuenta.cod_banca=") +
            d.Q(d.BDBANCA));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*accounts, *r.query(), [&ids](gvb::Query& q) {
        ids << q.FieldByName(QStringLiteral("id")).AsString();
        return q.FieldByName(QStringLiteral("nombre_ban")).AsString().toUpper() + QStringLiteral(" **** ") +
               q.FieldByName(QStringLiteral("nro_cuenta")).AsString();
    });
    if (!ids.isEmpty()) accounts->setCurrentIndex(0);
}

ConceptChoice makeConceptChoice(TForm* form, const QStringList* ids) {
    using gvb::ui::named;
    ConceptChoice c;
    c.concepts = named(new QComboBox(form), QStringLiteral("ajustes"));
    c.id = named(new QLabel(form), QStringLiteral("elid"));
    c.row = new QWidget(form);
    auto* layout = new QHBoxLayout(c.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c.concepts, 1);
    c.id->hide();   // the chosen concept's id, for the call: not for the eye
    QLabel* id = c.id;
    QObject::connect(c.concepts, &QComboBox::currentIndexChanged, form, [ids, id](int i) {
        if (i >= 0 && i < ids->size()) id->setText(ids->at(i));
    });
    return c;
}

PaymentMode makePaymentMode(TForm* form, QStringList* ids) {
    using gvb::ui::named;
    PaymentMode m;
    m.modes = named(new QComboBox(form), QStringLiteral("combo_ban"));
    m.modes->addItems(paymentModes());
    m.bankCaption = named(new QLabel(QStringLiteral("Banco.............:"), form), QStringLiteral("bancoTitulo"));
    m.accounts = named(new QComboBox(form), QStringLiteral("ajustes"));
    m.docCaption = named(new QLabel(QStringLiteral("Nro Documento."), form), QStringLiteral("documentoTitulo"));
    m.document = named(new QLineEdit(form), QStringLiteral("nro_docu"));
    m.document->setMaxLength(60);   // what the server takes (acc_texto_error)
    m.elid = named(new QLabel(form), QStringLiteral("elid"));
    m.sema = named(new QLabel(form), QStringLiteral("sema"));
    m.elid->hide();
    m.sema->hide();
    m.ids = ids;
    QObject::connect(m.modes, &QComboBox::currentIndexChanged, form, [form, m](int i) { applyPaymentMode(form->data(), m, i); });
    QObject::connect(m.accounts, &QComboBox::currentIndexChanged, form, [m](int i) {
        if (i >= 0 && i < m.ids->size()) m.elid->setText(m.ids->at(i));
    });
    return m;
}

void resetPaymentMode(TfrmData& d, const PaymentMode& m) {
    {
        const QSignalBlocker quiet(m.modes);
        m.modes->setCurrentIndex(0);
    }
    applyPaymentMode(d, m, 0);
    m.accounts->setCurrentText(QString());
    m.document->clear();
}

void applyPaymentMode(TfrmData& d, const PaymentMode& m, int index) {
    const bool account = index > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m.bankCaption, m.accounts, m.docCaption, m.document})
        w->setEnabled(account);
    if (account) {
        m.elid->clear();
        fillBankAccounts(d, m.accounts, *m.ids);
        if (!m.ids->isEmpty()) m.elid->setText(m.ids->first());
    } else {
        const QSignalBlocker quiet(m.accounts);
        m.ids->clear();
        m.accounts->clear();
        m.accounts->addItem(kCash);
        m.accounts->setCurrentIndex(0);
    }
    m.sema->setText(QString::number(std::max(index, 0)));
}

bool paymentReady(const PaymentMode& m, gvb::ui::AmountBox& amount) {
    const bool cash = m.sema->text() == QStringLiteral("0");
    if (!cash && m.document->text().isEmpty()) {
        ShowMessage(QStringLiteral("El Nro de Documento es Obligatorio..."));
        return false;
    }
    if (!amountTaken(amount)) return false;
    if (cash) m.elid->setText(QStringLiteral("0"));
    return true;
}

void fillConcepts(TfrmData& d, QComboBox* list, QStringList& ids, QLabel* elid, const QString& owner) {
    const QSignalBlocker quiet(list);
    list->clear();
    ids.clear();
    elid->clear();
    const QString code = d.Q(owner);
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("select * from cargos_concepto where es_sist=0 and niveles<>1 and ((cod_banca=") + d.Q(QStringLiteral("0001")) +
            QStringLiteral(" and disponible=0) or (esmirec(") + code + QStringLiteral(",cod_banca)=") + d.Q(QStringLiteral("si")) +
            QStringLiteral(" and disponible=0) or cod_banca=") + code + QStringLiteral(")"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*list, *r.query(), [&ids](gvb::Query& q) {
        ids << q.FieldByName(QStringLiteral("id")).AsString();
        return q.FieldByName(QStringLiteral("nombre")).AsString().toUpper();
    });
    if (ids.isEmpty()) return;
    list->setCurrentIndex(0);
    elid->setText(ids.first());
}

bool fillBalances(TfrmData& d, const QString& table, const QString& code, const QString& day, QLabel* pendiente,
                  QLabel* pagos, QLabel* saldo) {
    for (QLabel* l : {pendiente, pagos, saldo}) l->clear();
    const gvb::Outcome b = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("select pendiente,pagos,saldo from ") + table + QStringLiteral(" where fecha=") +
                                        d.Q(day) + QStringLiteral(" and cod_agencia=") + d.Q(code));
    if (!b) {
        gvb::showFailure(b);
        return false;
    }
    if (!b.query()->IsEmpty()) {
        // Amounts as every screen shows them, with their thousands ("2,490.13").
        pendiente->setText(gvb::rep::money(b.query()->FieldByName(QStringLiteral("pendiente")).AsDecimal()));
        pagos->setText(gvb::rep::money(b.query()->FieldByName(QStringLiteral("pagos")).AsDecimal()));
        saldo->setText(gvb::rep::money(b.query()->FieldByName(QStringLiteral("saldo")).AsDecimal()));
    }
    b.query()->Close();
    return true;
}

bool fillChargeDay(TfrmData& d, gvb::ui::Grid& grid, QLabel* xb, const QString& statement) {
    grid.ClearRows();
    xb->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    gvb::Decimal sum;
    gvb::fillGrid(grid, q, [&](int row) {
        for (const char* c : {"cod_agencia", "nombre_age"})
            grid.Cells(QString::fromLatin1(c), row) = q.FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        const gvb::Decimal v = q.FieldByName(QStringLiteral("monto")).AsDecimal();
        auto cell = grid.Cells(QStringLiteral("monto"), row);
        cell = v;
        if (v < gvb::Decimal()) cell.setColor(QColor(255, 0, 0));
        sum += v;
        xb->setText(QString::fromStdString(gvb::formatFloat(kEntryMask.toStdString(), sum)));
    });
    return true;
}

bool deleteCharge(TfrmData& d, gvb::ui::Grid& grid, const QString& routine, const QString& auditPrefix) {
    const int row = grid.SelectedRow();
    if (row < 0 || row >= grid.RowCount()) return false;
    const auto cell = [&](const char* name) { return grid.text(QString::fromLatin1(name), row); };
    const QString id = cell("id");
    const QString text = [&] {
        const QString q = QStringLiteral("'");
        const QString gap = QStringLiteral("   ");
        return auditPrefix + q + id + q + gap + q + cell("cod_agencia") + q + gap + q + cell("nombre_age") + q + gap + q +
               cell("banca") + q;
    }();
    // A charge once deleted moves every later balance of its code: the user confirms which one goes.
    if (!Confirm(QStringLiteral("Información"), QStringLiteral("Esta seguro de eliminar: \r-El Cargo:") + id +
                                                    QStringLiteral(" de ") + cell("cod_agencia") + QLatin1Char(' ') +
                                                    cell("nombre_age") + QStringLiteral("\r-Monto: ") + cell("monto")))
        return false;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, routine, {id});
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    d.audit(text);
    return true;
}

EntryDialog::EntryDialog(QWidget* parent, DayListKind kind) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    dia = named(new QLabel(this), QStringLiteral("dia"));
    gvb::ui::emphasisReadable(dia, Qt::red, 16);
    pendiente = named(new QLabel(this), QStringLiteral("pendiente"));
    segundoMonto = named(new QLabel(this), QStringLiteral("segundoMonto"));
    saldo = named(new QLabel(this), QStringLiteral("saldo"));
    xmoto = named(new gvb::ui::AmountBox(this, QStringLiteral("Monto"), {.integers = 12, .places = 2, .sign = true}),
                  QStringLiteral("xmoto"));
    description = named(new QLineEdit(this), QStringLiteral("cCobrador"));
    description->setMaxLength(200);   // what the server takes (acc_texto_error)
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    if (kind == DayListKind::Payments)
        Tabla->SetColumns({{"id", "ID", ColumnKind::Integer, 50},
                           {"fecha_car", "Fecha", ColumnKind::Text, 130},
                           {"banca", "Banca", ColumnKind::Text, 60},
                           {"desc_pago", "Descripcion", ColumnKind::Text, 150},
                           {"tipo", "Pago en", ColumnKind::Text, 60},
                           {"monto", "Monto", ColumnKind::Money, 100, kEntryMask},
                           {"usuario", "Usuario", ColumnKind::Text, 80},
                           {"cue", "Cuenta Bancaria", ColumnKind::Text, 180},
                           {"nro_documento", "Nro Documento", ColumnKind::Text, 100}});
    else
        Tabla->SetColumns({{"id", "ID", ColumnKind::Integer, 50},
                           {"fecha_car", "Fecha", ColumnKind::Text, 130},
                           {"banca", "Banca", ColumnKind::Text, 60},
                           {"usuario", "Usuario", ColumnKind::Text, 80},
                           {"tipoca", "Tipo de Cargo", ColumnKind::Text, 150},
                           {"monto", "Monto", ColumnKind::Money, 100, kEntryMask},
                           {"desc_pago", "Descripcion", ColumnKind::Text, 180}});
    xb = named(new QLabel(this), QStringLiteral("xb"));
}

void EntryDialog::layOut(const QString& banner, const std::vector<EntryRow>& fields, const FigureCaptions& figures,
                         std::initializer_list<QLineEdit*> toDescription) {
    const auto buttons = layOutEntry(
        this, banner, fields,
        {{figures.day, dia}, {figures.pendiente, pendiente}, {figures.second, segundoMonto}, {figures.saldo, saldo}}, Tabla,
        xb, [this] { cmdBuscarClick(); }, [this] { cmdCerrarClick(); });
    cmdBuscar = buttons.accept;
    cmdCerrar = buttons.close;
    enterMovesTo({xmoto}, description);
    for (QLineEdit* e : toDescription) enterMovesTo({e}, description);
    enterMovesTo({description}, cmdBuscar);
}

QString EntryDialog::compactDate() const { return TfrmData::lafecha(dia->text()); }

PaymentEntryDialog::PaymentEntryDialog(QWidget* parent) : EntryDialog(parent, DayListKind::Payments) {
    const PaymentMode m = makePaymentMode(this, &accountIds_);
    combo_ban = m.modes;
    bancoTitulo = m.bankCaption;
    ajustes = m.accounts;
    documentoTitulo = m.docCaption;
    nro_docu = m.document;
    elid = m.elid;
    sema = m.sema;
}

PaymentMode PaymentEntryDialog::paymentMode() {
    return {combo_ban, bancoTitulo, ajustes, documentoTitulo, nro_docu, elid, sema, &accountIds_};
}

EntryButtons layOutEntry(TForm* form, const QString& banner, const std::vector<EntryRow>& fields,
                         const std::vector<EntryRow>& figures, gvb::ui::Grid* list, QLabel* total,
                         std::function<void()> accept, std::function<void()> close) {
    auto* outer = new QVBoxLayout(form);
    auto* title = new QLabel(banner, form);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    outer->addWidget(title);
    auto* top = new QHBoxLayout;
    for (const auto* rows : {&fields, &figures}) {
        auto* column = new QFormLayout;
        for (const EntryRow& r : *rows) {
            if (r.caption) column->addRow(r.caption, r.field);
            else column->addRow(r.text, r.field);
        }
        top->addLayout(column, rows == &fields ? 1 : 0);
    }
    outer->addLayout(top);
    // Tab goes down the fields in their order, whatever order they were made in.
    for (std::size_t i = 1; i < fields.size(); ++i) QWidget::setTabOrder(fields[i - 1].field, fields[i].field);
    outer->addWidget(list, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), form));
    foot->addWidget(total);
    outer->addLayout(foot);
    gvb::ui::ButtonRow buttons(form);
    buttons.stretch();
    EntryButtons made;
    made.accept = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdBuscar"), std::move(accept));
    made.close = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), std::move(close));
    outer->addLayout(buttons.layout());
    return made;
}

}  // namespace gvb::acc
