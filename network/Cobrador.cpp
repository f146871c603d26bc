/*
 * Lists the collectors within the console's reach and sends their orders through the editor's send
 * and bl_cobradores, which call the stored procedure bl_cobradores. pamirar reloads the grid from
 * the query that gvb::scope::collectorList builds, turning each row's cobrador_data JSON into the
 * Estado cell. A row click stores its code in codocobra and enables Modificar and Eliminar, while
 * the pop-up orders use the currently selected row instead. Editing goes through the shared
 * TfrmCobrador2 instance, whose lavaca and MISION must be set before ShowModal, and the list is
 * reloaded after it closes.
 */
#include "network/Cobrador.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "network/Cobrador2.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCobrador* frmCobrador = nullptr;

TfrmCobrador::TfrmCobrador(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCobrador"));
    setCaption(QStringLiteral("...::: Administrador de Cobradores :::..."));
    // Title bar only: CustomizeWindowHint drops the default frame buttons, so the window is closed
    // through Cerrar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(640, 440);

    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    lista = named(new gvb::ui::Grid(this), QStringLiteral("lista"));
    lista->SetColumns({
        {QStringLiteral("codigo_cob"), QStringLiteral("Codigo Cobra"), ColumnKind::Text, 110},
        {QStringLiteral("nombres_cob"), QStringLiteral("Nombre Cobra"), ColumnKind::Text, 260},
        {QStringLiteral("telefono_cob"), QStringLiteral("Telefono"), ColumnKind::Text, 120},
        {QStringLiteral("estado"), QStringLiteral("Estado"), ColumnKind::Text, 120},
    });
    lista->setRowSelect(true);

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(cLoteriar, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lista, 1);
    outer->addLayout(buttons.layout());

    gvb::ui::PopupMenu popup(this, lista);
    Desbloquear1 = popup.add(QStringLiteral("Desbloquear Cobrador"), QStringLiteral("Desbloquear1"),
                             [this] { Desbloquear1Click(); });
    AutorizarDispositivo1 = popup.add(QStringLiteral("Autorizar Dispositivo"), QStringLiteral("AutorizarDispositivo1"),
                                      [this] { AutorizarDispositivo1Click(); });
    EliminarDispositivo1 = popup.add(QStringLiteral("Eliminar Dispositivo "), QStringLiteral("EliminarDispositivo1"),
                                     [this] { EliminarDispositivo1Click(); });
    EliminarTodos1 = popup.add(QStringLiteral("Eliminar TODOS Dispositivos"), QStringLiteral("EliminarTodos1"),
                               [this] { EliminarTodos1Click(); });
    // The form's own pop-up offers the same items.
    for (QAction* a : {Desbloquear1, AutorizarDispositivo1, EliminarDispositivo1, EliminarTodos1}) addAction(a);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The column is ignored; listaClick needs only the row.
    on(lista, &gvb::ui::Grid::CellClick, [this](int, int row) { listaClick(row); });
    on(lista, &gvb::ui::Grid::CellDblClick, [this] {
        // A double click with no selected row does nothing.
        if (lista->SelectedRow() >= 0) cmdModificarClick();
    });
    // The box's text decides the list at a reload; Enter reloads with it.
    on(cLoteriar, &QLineEdit::returnPressed, [this] { pamirar(); });
}

TfrmCobrador::~TfrmCobrador() {
    if (frmCobrador == this) frmCobrador = nullptr;
}

void TfrmCobrador::FormShow() {
    // Modificar and Eliminar stay off until a row is clicked, and the code from an earlier showing
    // is cleared, so Eliminar cannot act on it.
    Habilitado(2);
    // The box starts as the console's bank followed by a space. pamirar lists all only when the
    // text equals gvb::scope::kAllReceivers exactly.
    cLoteriar->setText(data().BDBANCA + QLatin1Char(' '));
    codocobra.clear();
    pamirar();
}

QString TfrmCobrador::estadoCell(const QString& data) {
    if (data.isEmpty() || data == u"null") return QStringLiteral("No hay datos JSON");
    // Parsed here rather than with gvb::json::Reader: a short text such as "{}" or "{oops" is a
    // document to read (or to report), not an empty one.
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &err);
    // Malformed text such as "{oops" returns "Error JSON: " followed by the parser's message.
    if (err.error != QJsonParseError::NoError) return QStringLiteral("Error JSON: ") + err.errorString();
    // A valid non-object such as "[1]" is reported as not a JSON object.
    if (!doc.isObject()) return QStringLiteral("Error JSON: not a JSON object");
    // For example, {"estado":"A"} gives "A", {"estado":1} gives "1" and {"estado":true} gives
    // "true".
    const QJsonValue v = doc.object().value(QStringLiteral("estado"));
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble());
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A missing, null, array or object estado gives an empty cell, so "{}" shows "".
    return {};
}

// toLatin1 cannot hold characters outside Latin-1, so those do not come back as typed. The result
// is then cut to 20 characters: 22 typed characters keep the first 20.
QString TfrmCobrador::deviceCode(const QString& typed) { return QString::fromLatin1(typed.toLatin1()).left(20); }

void TfrmCobrador::pamirar() {
    TfrmData& d = data();
    // Exact comparison: any other text gives collectorList a false all flag.
    const bool all = cLoteriar->text() == gvb::scope::kAllReceivers;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    gvb::scope::collectorList(d, all) + QStringLiteral(" ORDER BY codigo_cob"));
    // On failure the grid is emptied, so no rows from an earlier load stay selectable.
    if (!r) {
        lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // The callback runs while q is on the row just filled, so cobrador_data is read from that same
    // row.
    gvb::fillGrid(*lista, q, [&](int row) {
        lista->Cells(QStringLiteral("estado"), row) = estadoCell(q.FieldByName(QStringLiteral("cobrador_data")).AsString());
    });
    // Closed once the grid is filled; the orders below reuse d.Query.
    d.Query->Close();
}

void TfrmCobrador::Habilitado(int how) {
    // Any value other than 1 disables both buttons; 2 is simply the value the callers use.
    cmdModificar->setEnabled(how == 1);
    cmdEliminar->setEnabled(how == 1);
}

void TfrmCobrador::listaClick(int row) {
    // Ignores row numbers outside the grid, such as -1.
    if (row < 0 || row >= lista->RowCount()) return;
    codocobra = lista->text(QStringLiteral("codigo_cob"), row);
    Habilitado(1);
}

QString TfrmCobrador::selectedCode() const {
    const int row = lista->SelectedRow();
    return row < 0 ? QString() : lista->text(QStringLiteral("codigo_cob"), row);
}

void TfrmCobrador::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmCobrador2>();
    // For a new collector, lavaca carries the Receptor box text, which the editor shows beside the
    // code. MISION 1 makes the editor start empty.
    e.lavaca->setText(cLoteriar->text());
    e.MISION = 1;
    e.ShowModal();
    // Reloads whether the editor was accepted or closed.
    pamirar();
}

void TfrmCobrador::cmdModificarClick() {
    const int row = lista->SelectedRow();
    // Falls back to the last clicked code when no row is selected. With neither, nothing opens.
    const QString code = row >= 0 ? lista->text(QStringLiteral("codigo_cob"), row) : codocobra;
    if (code.isEmpty()) return;
    auto& e = gvb::ui::single<TfrmCobrador2>();
    e.lavaca->setText(code);
    e.MISION = 2;
    e.ShowModal();
    // The buttons go off again and stay off until the next row click after the reload.
    Habilitado(2);
    pamirar();
}

void TfrmCobrador::cmdEliminarClick() {
    // Acts on codocobra, the last clicked row, not on the selected row that the pop-up orders use.
    if (codocobra.isEmpty()) return;
    if (Confirm(QStringLiteral("Advertencia"), QStringLiteral("Esta seguro de eliminar: \r-Cobrador Código:") + codocobra)) {
        TfrmData& d = data();
        // Sent through the editor instance with only the order, the code and the currency filled;
        // every other field is empty.
        const gvb::Outcome r = gvb::ui::single<TfrmCobrador2>().bl_cobradores(
            gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d), QStringLiteral("eliminar"),
            codocobra, {}, {}, {}, {}, {}, {}, d.BMONEDA);
        if (!r) gvb::showFailure(r);
        else d.Query->Close();
    }
    // Reloads even when the deletion was declined or failed.
    pamirar();
}

void TfrmCobrador::deviceOrder(const QString& orden, const QString& dispoid, const QString& code) {
    TfrmData& d = data();
    gvb::json::CollectorRequest c;
    c.usu = gvb::identity::cheuser2(d);
    c.ban = gvb::identity::bank(d);
    // These device orders use kTokenCapital, while the editor's orders and Eliminar pass
    // identity::token.
    c.tok = gvb::identity::kTokenCapital;
    c.orden = orden;
    c.dispoid = dispoid;
    c.cobradorusu = code;
    const gvb::Outcome r = TfrmCobrador2::send(data(), c);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // The server's answer m is read before the query is closed, then shown to the user.
    const QString m = r.value(QStringLiteral("m"));
    d.Query->Close();
    ShowMessage(m);
}

void TfrmCobrador::Desbloquear1Click() {
    const QString code = selectedCode();
    if (code.isEmpty()) return;
    if (!Confirm(QStringLiteral("Informacion"),
                 QStringLiteral("Esta seguro que desea desbloquear Cobrador \r Codigo : ") + code))
        return;
    TfrmData& d = data();
    gvb::json::CollectorRequest c;
    c.usu = gvb::identity::cheuser2(d);
    c.ban = gvb::identity::bank(d);
    c.tok = gvb::identity::kTokenCapital;
    c.orden = QStringLiteral("desbloquear");
    c.cobradorusu = code;
    const gvb::Outcome r = TfrmCobrador2::send(data(), c);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.Query->Close();
    ShowMessage(QStringLiteral("Cobrador Desbloqueado Correctamente..."));
}

void TfrmCobrador::AutorizarDispositivo1Click() {
    const QString code = selectedCode();
    if (code.isEmpty()) return;
    const auto typed = InputBox(QStringLiteral("Autorizar"), QStringLiteral("Codigo A Autorizar: "));
    // A cancelled input box returns no value and sends nothing. A code that is empty after
    // deviceCode also stops here.
    if (!typed) return;
    const QString device = deviceCode(*typed);
    if (device.isEmpty()) return;
    deviceOrder(QStringLiteral("agregadisp"), device, code);
}

void TfrmCobrador::EliminarDispositivo1Click() {
    const QString code = selectedCode();
    if (code.isEmpty()) return;
    const auto typed = InputBox(QStringLiteral("Elimiar Dispositivo"), QStringLiteral("Codigo A Eliminar: "));
    if (!typed) return;
    const QString device = deviceCode(*typed);
    // The device code is asked for before the confirmation, which names only the collector.
    if (!Confirm(QStringLiteral("Informacion"),
                 QStringLiteral("Esta seguro que eliminar dispositivo del cobrador \r Codigo : ") + code))
        return;
    deviceOrder(QStringLiteral("eliminadisp"), device, code);
}

void TfrmCobrador::EliminarTodos1Click() {
    const QString code = selectedCode();
    if (code.isEmpty()) return;
    if (!Confirm(QStringLiteral("Informacion"),
                 QStringLiteral("Esta seguro que eliminar Todos los dispositivo del cobrador \r Codigo : ") + code))
        return;
    // No device id is sent: eliminattdisp names only the collector.
    deviceOrder(QStringLiteral("eliminattdisp"), {}, code);
}
