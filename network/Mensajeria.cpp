#include "network/Mensajeria.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gvb::msgs {

// ----------------------------------------------------------------------------------- MessageList

MessageList::MessageList(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    resize(900, 520);

    filters_ = new QHBoxLayout;
    filters_->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setMinimumWidth(220);
    filters_->addWidget(xbr);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->setVisible(false);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    Tabla->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tabla, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Tabla->viewport()->mapToGlobal(at)); });

    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Total de Mensajes :"), this));
    Total = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("Total"));
    buttons.addWidget(Total);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    filters_->addStretch(1);
    outer->addLayout(filters_);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

void MessageList::setColumns(const std::vector<gvb::ui::GridColumn>& columns) { Tabla->SetColumns(columns); }

QAction* MessageList::addPopup(const QString& text, const QString& name, std::function<void()> handler) {
    QAction* a = PopupMenu1->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [handler] { gvb::ui::guarded(handler); });
    return a;
}

void MessageList::resetReceiver(TfrmData& d) {
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceiversUpper));
    xbr->setText(cLoteriar->text());
}

void MessageList::Actualizar() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement(d));
    if (!r) {
        Tabla->ClearRows();
        Total->setText(QStringLiteral("0"));
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha1"), row) = q.FieldByName(QStringLiteral("fecha1")).AsDate();
        Tabla->Cells(QStringLiteral("fecha2"), row) = q.FieldByName(QStringLiteral("fecha2")).AsDate();
    });
    Total->setText(QString::number(Tabla->RowCount()));
}

int MessageList::selectedRow() const { return Tabla->SelectedRow(); }

void MessageList::remove(Reach reach, const QString& question, const QString& procedure, const gvb::SqlArgs& args,
                         const QString& auditText) {
    TfrmData& d = data();
    if (reach == Reach::EverySubBank && gvb::scope::isSubBankConsole(d)) return;
    if (!Confirm(kWarningTitle, question, gvb::ui::Icon::None, true)) return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, procedure, args);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(auditText);
    Actualizar();
}

// ----------------------------------------------------------------------------------- PostDialog

QString Posting::auditTail() const {
    const QString day = QStringLiteral("yyyy-MM-dd");
    return type + QLatin1Char(' ') + from.toString(day) + QLatin1Char(' ') + to.toString(day) + QLatin1Char(' ') + text;
}

PostDialog::PostDialog(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 480);

    textoMensaje = named(new QLineEdit(this), QStringLiteral("textoMensaje"));
    textoMensaje->setMaxLength(kTextLength);
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    fechaFinal = named(new gvb::ui::DatePicker(this), QStringLiteral("fechaFinal"));
    cTipo = named(new QComboBox(this), QStringLiteral("cTipo"));
    cTipo->addItems({QStringLiteral("Recurrente"), QStringLiteral("Una Vez")});
    cTipo->setCurrentIndex(-1);
    lblFiltro = named(new QLabel(QStringLiteral("Filtrado:"), this), QStringLiteral("lblFiltro"));
    filtro = named(new QComboBox(this), QStringLiteral("filtro"));
    listado = named(new gvb::ui::CheckList(this), QStringLiteral("listado"));
    Combo = named(new QComboBox(this), QStringLiteral("Combo"));
    Combo->setVisible(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mensaje:"), textoMensaje);
    auto* days = new QHBoxLayout;
    days->addWidget(fecha);
    days->addWidget(new QLabel(QStringLiteral("Final:"), this));
    days->addWidget(fechaFinal);
    days->addStretch(1);
    form->addRow(QStringLiteral("Inicio:"), days);
    form->addRow(QStringLiteral("Tipo de Mensaje:"), cTipo);
    form->addRow(lblFiltro, filtro);

    cmdAceptar = named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("cmdAceptar"));
    cmdCancelar = named(new QPushButton(QStringLiteral("Cancelar"), this), QStringLiteral("cmdCancelar"));
    on(cmdAceptar, &QPushButton::clicked, [this] { cmdAceptarClick(); });
    on(cmdCancelar, &QPushButton::clicked, [this] { Close(); });
    on(filtro, &QComboBox::currentIndexChanged, [this] { filtroChange(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(listado, 1);
    outer->addLayout(gvb::ui::buttonRow({cmdAceptar, cmdCancelar}));
}

void PostDialog::resetFields(TfrmData& d) {
    textoMensaje->clear();
    fecha->setDate(d.SDate());
    fechaFinal->setDate(d.SDate());
    clearList();
    listado->setEnabled(false);
}

void PostDialog::offerFilter() {
    const QSignalBlocker block(filtro);
    filtro->clear();
    filtro->addItems({allText(), kMultiple});
    filtro->setCurrentIndex(0);
}

void PostDialog::clearList() {
    listado->clear();
    Combo->clear();
}

void PostDialog::addLine(const QString& line, const QString& code) {
    listado->addItem(line);
    Combo->addItem(code);
}

bool PostDialog::addRows(TfrmData& d, const QString& sql, const QString& codeField, const QString& nameField) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(codeField).AsString();
        addLine((code + QStringLiteral("  ") + q.FieldByName(nameField).AsString()).toUpper(), code.toUpper());
    }
    q.Close();
    return true;
}

void PostDialog::filtroChange() {
    clearList();
    if (filtro->currentText() == allText()) {
        listado->setEnabled(false);
        listado->addItem(QLatin1Char(' ') + allText() + QLatin1Char(' '));
        return;
    }
    if (filtro->currentText() != kMultiple) return;
    listado->setEnabled(true);
    fillMultiple();
}

// A message nobody can read is not sent: the form says which field is missing.
const QString kEmptyMessage = QStringLiteral("Debe escribir el Mensaje");

void PostDialog::cmdAceptarClick() {
    TfrmData& d = data();
    Posting p;
    p.from = fecha->Date();
    p.to = fechaFinal->Date();
    p.text = textoMensaje->text().left(kTextLength);
    p.type = cTipo->currentText() == QLatin1String("Recurrente") ? QStringLiteral("R") : QStringLiteral("1");
    if (p.text.trimmed().isEmpty()) {
        ShowMessage(kEmptyMessage);
        textoMensaje->setFocus();
        return;
    }

    if (filtro->currentText() == allText()) {
        const gvb::Outcome r = postAll(d, p);
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        d.audit(auditAll(p));
    } else {
        const QList<int> ticked = listado->checkedIndexes();
        if (ticked.isEmpty()) {
            ShowMessage(QStringLiteral("Debe seleccionar al menos una Agencia"));
            return;
        }
        for (int i : ticked) {
            QString code = Combo->itemText(i);
            if (code.size() == 1) code.prepend(QLatin1Char('0'));
            const gvb::Outcome r = postOne(d, code, p);
            if (!r) {
                gvb::showFailure(r);
                return;
            }
            d.audit(auditOne(code, p));
        }
    }
    ShowMessage(QStringLiteral("Proceso Terminado"));
    posted();
    setModalResult(gvb::ui::mrOk);
}

}  // namespace gvb::msgs
