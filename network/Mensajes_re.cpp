/*
 * Lists the notices in b_mensajes for the sub-bank chosen with "Receptor:", or every code but the
 * head office's when all are chosen. Showing the form resets that filter and loads the grid, and
 * picking a sub-bank reloads it. The pop-up entries delete one row's receiver, or everything
 * posted for all ("TT"), through b_Borramen. "Agregar" opens TfrmCargamensa_re preset to the
 * filtered receiver.
 */
#include "network/Mensajes_re.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "network/Cargamensa_re.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLineEdit>
#include <QPushButton>

TfrmMensajes_re* frmMensajes_re = nullptr;

TfrmMensajes_re::TfrmMensajes_re(QWidget* parent) : MessageList(parent) {
    using gvb::ui::ColumnKind;
    setObjectName(QStringLiteral("frmMensajes_re"));
    setCaption(QStringLiteral(".:: Mensajeria Receptores ::."));
    setColumns({
        {QStringLiteral("cod_agencia"), QStringLiteral("Banca"), ColumnKind::Text, 70},
        {QStringLiteral("fecha1"), QStringLiteral("Fecha Ini"), ColumnKind::Date, 85},
        {QStringLiteral("fecha2"), QStringLiteral("Fecha Fin"), ColumnKind::Date, 85},
        {QStringLiteral("mensaje"), QStringLiteral("Mensaje"), ColumnKind::Memo, 480},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 40},
        {QStringLiteral("estatus"), QStringLiteral("Status"), ColumnKind::Text, 50},
    });
    BorrarReceptor1 = addPopup(QStringLiteral("Borrar Receptor"), QStringLiteral("BorrarReceptor1"),
                               [this] { BorrarReceptorClick(); });
    BorrarTodo1 = addPopup(QStringLiteral("Borrar Todo"), QStringLiteral("BorrarTodo1"), [this] { BorrarTodoClick(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmMensajes_re::~TfrmMensajes_re() {
    // Clears the global only when it still points at this form, so another instance stays
    // registered.
    if (frmMensajes_re == this) frmMensajes_re = nullptr;
}

void TfrmMensajes_re::FormShow() {
    resetReceiver(data());
    Actualizar();
}

// The "all" choice lists every code except the head office's; otherwise only rows equal to what
// TfrmData::mino gives from cLoteriar's text.
QString TfrmMensajes_re::statement(TfrmData& d) const {
    if (cLoteriar->text() == gvb::scope::kAllReceiversUpper)
        return QStringLiteral("SELECT * FROM b_mensajes where cod_agencia<>") + d.Q(gvb::scope::kHeadOfficeCode);
    return QStringLiteral("SELECT * FROM b_mensajes where cod_agencia=") + d.Q(TfrmData::mino(cLoteriar->text()));
}

void TfrmMensajes_re::xbrClick() {
    TfrmData& d = data();
    // At a sub-bank console the picker gets the console's own code (BDBANCA) where other consoles
    // get kAllListed.
    const QString todo = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : gvb::scope::kAllListed;
    gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 358, 90, todo});
    Actualizar();
}

void TfrmMensajes_re::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmCargamensa_re>();
    e.receptor->setText(TfrmData::mino(cLoteriar->text()));
    e.ShowModal();
}

void TfrmMensajes_re::BorrarReceptorClick() {
    const int r = selectedRow();
    if (r < 0) return;
    const QString receiver = Tabla->text(QStringLiteral("cod_agencia"), r);
    // A row posted for every sub-bank ("TT") is deleted as EverySubBank, which a sub-bank console
    // skips; the audit text names the filter in cLoteriar rather than the row's code.
    remove(receiver == gvb::msgs::kAllCode ? Reach::EverySubBank : Reach::Own,
           QStringLiteral("Borrará Mensajes del Receptor Seleccionado, ¿Esta Seguro de Esto?"),
           QStringLiteral("b_Borramen"), {receiver},
           QStringLiteral("Borro Mensaje para EL Receptor: ") + cLoteriar->text());
}

void TfrmMensajes_re::BorrarTodoClick() {
    remove(Reach::EverySubBank,
           QStringLiteral("Borrará Todos Los Mensajes Para todos Los Receptores , ¿Esta Seguro de Esto?"),
           QStringLiteral("b_Borramen"), {gvb::msgs::kAllCode}, QStringLiteral("Borro Mensaje para Todos Los Receptors"));
}
