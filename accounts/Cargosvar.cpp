#include "accounts/Cargosvar.h"

#include "accounts/EntryKit.h"
#include "accounts/cargapago2.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using gvb::ui::ColumnKind;

TfrmCargosvar* frmCargosvar = nullptr;

namespace {
const QString kChooseAgency = QStringLiteral("..Seleccione una Agencia..");
}

TfrmCargosvar::TfrmCargosvar(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCargosvar"));
    setCaption(QStringLiteral("Cargos Varios (Agencias)"));
    Label15 = named(new QLabel(this), QStringLiteral("Label15"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cCodAgencia = named(new QLineEdit(this), QStringLiteral("cCodAgencia"));
    sema = named(new QLabel(this), QStringLiteral("sema"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{cLoteriar, cCodAgencia, sema}) hidden->hide();
    Label4 = named(new QLabel(this), QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: red; font-size: 16pt; font-weight: bold;"));
    Label10 = named(new QLabel(this), QStringLiteral("Label10"));
    Label12 = named(new QLabel(this), QStringLiteral("Label12"));
    Label14 = named(new QLabel(this), QStringLiteral("Label14"));
    xba = named(new QPushButton(this), QStringLiteral("xba"));
    xmoto = named(new QLineEdit(this), QStringLiteral("xmoto"));
    ajustes = named(new QComboBox(this), QStringLiteral("ajustes"));
    elid = named(new QLabel(this), QStringLiteral("elid"));
    cCobrador = named(new QLineEdit(this), QStringLiteral("cCobrador"));
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{"id", "ID", ColumnKind::Integer, 50},
                       {"fecha_car", "Fecha", ColumnKind::Text, 130},
                       {"banca", "Banca", ColumnKind::Text, 60},
                       {"usuario", "Usuario", ColumnKind::Text, 80},
                       {"tipoca", "Tipo de Cargo", ColumnKind::Text, 150},
                       {"monto", "Monto", ColumnKind::Money, 100, gvb::acc::kEntryMask},
                       {"desc_pago", "Descripcion", ColumnKind::Text, 180}});
    xb = named(new QLabel(this), QStringLiteral("xb"));

    auto* conceptRow = new QWidget(this);
    auto* conceptLayout = new QHBoxLayout(conceptRow);
    conceptLayout->setContentsMargins(0, 0, 0, 0);
    conceptLayout->addWidget(ajustes, 1);
    conceptLayout->addWidget(elid);
    const auto buttons = gvb::acc::layOutEntry(
        this, QStringLiteral("AJUSTES / CARGOS VARIOS"),
        {{QStringLiteral("Receptor:"), Label15},
         {QStringLiteral("Agencia:"), xba},
         {QStringLiteral("Monto:"), xmoto},
         {QStringLiteral("Ajuste Por :"), conceptRow},
         {QStringLiteral("Descripcion:"), cCobrador}},
        {{QStringLiteral("Fecha Cargo:"), Label4},
         {QStringLiteral("Pendiente:"), Label10},
         {QStringLiteral("Pago/Envio:"), Label12},
         {QStringLiteral("Saldo:"), Label14}},
        Tabla, xb, [this] { cmdBuscarClick(); }, [this] { cmdCerrarClick(); });
    cmdBuscar = buttons.accept;
    cmdCerrar = buttons.close;

    gvb::acc::chargeAmountKeys(xmoto);
    gvb::acc::enterMovesTo({xmoto}, cCobrador);
    gvb::acc::enterMovesTo({cCobrador}, cmdBuscar);
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(ajustes, &QComboBox::currentIndexChanged, [this](int i) {
        if (i >= 0 && i < conceptIds_.size()) elid->setText(conceptIds_.at(i));
    });
}

TfrmCargosvar::~TfrmCargosvar() {
    if (frmCargosvar == this) frmCargosvar = nullptr;
}

QString TfrmCargosvar::agencyCode() const { return gvb::acc::codeOf(cCodAgencia->text()); }
QString TfrmCargosvar::compactDate() const { return TfrmData::lafecha(Label4->text()); }

void TfrmCargosvar::FormShow() {
    TfrmData& d = data();
    cLoteriar->setText(gvb::acc::codeOf(Label15->text()));
    if (sema->text() != QStringLiteral("0")) {
        xba->setEnabled(false);
        xba->setText(cCodAgencia->text());
    } else {
        xba->setEnabled(true);
        XSQL = QStringLiteral("SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban=") +
               d.Q(cLoteriar->text());
        cCodAgencia->clear();
        xba->setText(kChooseAgency);
    }
    relle_ajus();
    const bool allowed = gvb::acc::chargesAllowed(d.modipago);
    xmoto->setEnabled(allowed);
    if (allowed) xmoto->setFocus();
    Rellenao();
}

void TfrmCargosvar::relle_ajus() { gvb::acc::fillConcepts(data(), ajustes, conceptIds_, elid, cLoteriar->text()); }

void TfrmCargosvar::Rellenao() {
    TfrmData& d = data();
    if (!gvb::acc::fillBalances(d, QStringLiteral("historico_pendiente"), agencyCode(), compactDate(), Label10, Label12,
                                Label14))
        return;
    gvb::acc::fillDayList(d, *Tabla, xb,
                          QStringLiteral("select *,cualajuste(tipo_car,") + d.Q(d.BDBANCA) +
                              QStringLiteral(") as tipoca from cargos_varios where cod_agencia=") + d.Q(agencyCode()) +
                              QStringLiteral(" and fecha=") + d.Q(compactDate()) + QStringLiteral(" order by id desc"));
}

void TfrmCargosvar::xbaClick() {
    const auto a = gvb::pickAgency(xba, cCodAgencia, {XSQL, this, 200, 150, QString()});
    if (a.chosen()) Rellenao();
}

void TfrmCargosvar::cmdCerrarClick() {
    if (sema->text() == QStringLiteral("1")) gvb::acc::leaveOpenerAsItWas(frmcargapago2 ? frmcargapago2->Label12 : nullptr);
    Close();
}

void TfrmCargosvar::cmdBuscarClick() {
    if (gvb::acc::amountRefused(xmoto->text())) return;
    if (cCodAgencia->text().isEmpty()) {
        ShowMessage(QStringLiteral("Debe Seleccionar una Agencia.."));
        return;
    }
    TfrmData& d = data();
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("cargo_var"),
               {agencyCode(), compactDate(), xmoto->text(), cCobrador->text(), gvb::identity::cheuser(d),
                gvb::identity::bank(d), elid->text()});
    if (!r) {
        // The entries stay for another try; after a lost answer the list tells whether it was recorded.
        gvb::showFailure(r);
        if (r.lostConnection()) Rellenao();
        return;
    }
    xmoto->clear();
    if (sema->text() == QStringLiteral("1")) {
        setModalResult(gvb::ui::mrOk);
        return;
    }
    Rellenao();
}
