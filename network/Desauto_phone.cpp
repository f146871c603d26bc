/*
 * Lists the authorized mobile serials in seriales_app for one picked agency and revokes the
 * selected one. xbaClick runs the agency picker and stores its answer in the hidden cCodagencia,
 * which cargar uses as the query key; the button shows either the choice or the placeholder.
 * "Desautorizar" sends a JSON_OBJECT with orden "eli" to bl_app_seriales. FormShow empties the
 * grid and the key, so each showing starts with no agency.
 */
#include "network/Desauto_phone.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/JsonText.h"
#include "core/base/Scope.h"
#include "network/SerialScope.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDesauto_phone* frmDesauto_phone = nullptr;

namespace {
// The button shows this placeholder whenever no agency is chosen, including when the picker is
// dismissed.
const QString kDesautoPhoneNone = QStringLiteral("Seleccione Agencia...");
}  // namespace

TfrmDesauto_phone::TfrmDesauto_phone(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDesauto_phone"));
    setCaption(QStringLiteral(".:: Desautorizar Moviles ::."));
    resize(720, 380);

    xba = named(new QPushButton(kDesautoPhoneNone, this), QStringLiteral("xba"));
    cCodagencia = named(new QLineEdit(this), QStringLiteral("cCodagencia"));
    cCodagencia->hide();
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("id"), QStringLiteral("Id"), ColumnKind::Integer, 60},
        {QStringLiteral("imei"), QStringLiteral("Imei"), ColumnKind::Text, 160},
        {QStringLiteral("quien"), QStringLiteral("Autorizo"), ColumnKind::Text, 110},
        {QStringLiteral("fecha_aut"), QStringLiteral("Fecha Autoriza"), ColumnKind::Text, 150},
        {QStringLiteral("fecha_ult_con"), QStringLiteral("Ultima Conexion"), ColumnKind::Text, 150},
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar =
        buttons.add(QStringLiteral("Desautorizar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* agency = new QHBoxLayout;
    agency->addWidget(new QLabel(QStringLiteral("Cod. Agencia:"), this));
    agency->addWidget(xba, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(agency);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
}

TfrmDesauto_phone::~TfrmDesauto_phone() {
    if (frmDesauto_phone == this) frmDesauto_phone = nullptr;
}

void TfrmDesauto_phone::FormShow() {
    Tabla->ClearRows();
    cCodagencia->clear();
    xba->setText(kDesautoPhoneNone);
}

void TfrmDesauto_phone::xbaClick() {
    XSQL = gvb::scope::agencyPicker(data());
    cCodagencia->clear();
    xba->setText(QStringLiteral("..Espere un Momento..."));
    const gvb::PickerAnswer a = gvb::pickAgency({XSQL, this, 50, 80, QString()});
    // cCodagencia takes the picker's text even when nothing was chosen. cargar leaves the grid
    // empty if that text is empty.
    cCodagencia->setText(a.text);
    xba->setText(a.chosen() ? a.text : kDesautoPhoneNone);
    cargar();
}

void TfrmDesauto_phone::cargar() {
    Tabla->ClearRows();
    if (cCodagencia->text().isEmpty()) return;
    TfrmData& d = data();
    // ifnull makes a serial that has never connected show 0 under "Ultima Conexion". serialScope
    // adds its own condition, and rows are ordered by id.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT id,imei,quien,fecha_aut,ifnull(fecha_ult_con,0) as fecha_ult_con FROM seriales_app "
                       "WHERE cod_agencia=") +
            d.Q(TfrmData::mino(cCodagencia->text())) + gvb::network::serialScope(d) + QStringLiteral(" ORDER BY id"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

void TfrmDesauto_phone::cmdAgregarClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) {
        ShowMessage(QStringLiteral("Debe seleccionar un Item..."));
        return;
    }
    if (!Confirm(QStringLiteral("Informacion"),
                 QStringLiteral("Esta seguro que desea desautorizar a la agencia:") + cCodagencia->text() +
                     QStringLiteral("\r Serial : ") + Tabla->text(QStringLiteral("imei"), row),
                 gvb::ui::Icon::Question))
        return;
    TfrmData& d = data();
    // Builds one "key,value" pair of the JSON_OBJECT call, with both parts passed through d.Q. For
    // example, pair("orden", "eli") gives d.Q("orden") + "," + d.Q("eli").
    auto pair = [&](const char* key, const QString& value) { return d.Q(key) + QLatin1Char(',') + d.Q(value); };
    const gvb::Outcome r = d.select(
        gvb::Retry::Write, d.Query,
        QStringLiteral("SELECT bl_app_seriales(JSON_OBJECT(") + pair("orden", QStringLiteral("eli")) +
            QLatin1Char(',') + pair("age", TfrmData::mino(cCodagencia->text())) + QLatin1Char(',') +
            pair("ide", Tabla->text(QStringLiteral("id"), row)) + QLatin1Char(',') +
            pair("ban", gvb::identity::bank(d)) + QLatin1Char(',') + pair("usu", gvb::identity::cheuser2(d)) +
            QLatin1Char(',') + pair("tok", gvb::identity::token(d)) + QStringLiteral(")) as au"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString reply = r.value(QStringLiteral("au"));
    d.Query->Close();
    // A short reply, one that is not an object or one without "e" says nothing: the form stays as it is.
    const gvb::json::Reader answer(reply);
    if (answer.empty() || !answer.valid() || !answer.has(QStringLiteral("e"))) return;
    // Any "e" other than "0" reloads the list. "0" leaves the list as it is and shows the server's
    // "m" text.
    if (answer.text(QStringLiteral("e")) != QLatin1String("0"))
        cargar();
    else
        ShowMessage(answer.text(QStringLiteral("m")));
}
