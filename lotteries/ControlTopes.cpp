#include "lotteries/ControlTopes.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "lotteries/ct0.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmControlTopes* frmControlTopes = nullptr;

TfrmControlTopes::TfrmControlTopes(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::GridColumn;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmControlTopes"));
    setCaption(QStringLiteral(".:: Control Topes de Premiacion -- Agencias ::."));
    resize(760, 520);

    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));
    cAgencia = named(new QComboBox(this), QStringLiteral("cAgencia"));
    cAgencia->addItems({QStringLiteral("Todas"), QStringLiteral("Sin_Signo"), QStringLiteral("Con_Signo"),
                        QStringLiteral("Cuatro_Cifras"), QStringLiteral("Figuras")});
    cAgencia->setCurrentIndex(0);
    auto* top = new QFormLayout();
    top->addRow(QStringLiteral("Receptor :"), xbr);
    top->addRow(QStringLiteral("Grupo:"), cGrupo);
    top->addRow(QStringLiteral("Tipo de Loteria"), cAgencia);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        GridColumn(QStringLiteral("pro"), QStringLiteral("Producto"), ColumnKind::Text, 140),
        GridColumn(QStringLiteral("sig"), QStringLiteral("Signo"), ColumnKind::Text, 50),
        GridColumn(QStringLiteral("tri"), QStringLiteral("Triple"), ColumnKind::Money, 90, kValueFormat),
        GridColumn(QStringLiteral("ter"), QStringLiteral("Terminales"), ColumnKind::Money, 90, kValueFormat),
        GridColumn(QStringLiteral("arab"), QStringLiteral("Arriba/Aba"), ColumnKind::Money, 90, kValueFormat),
        GridColumn(QStringLiteral("pun"), QStringLiteral("Punta"), ColumnKind::Money, 90, kValueFormat),
        GridColumn(QStringLiteral("cf4"), QStringLiteral("4 Cifras"), ColumnKind::Money, 90, kValueFormat),
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { cmdProcesarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] { TablaDblClick(); });
}

TfrmControlTopes::~TfrmControlTopes() {
    if (frmControlTopes == this) frmControlTopes = nullptr;
}

void TfrmControlTopes::FormShow() {
    TfrmData& d = data();
    Tabla->ClearRows();
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());

    cGrupo->clear();
    cGrupo->addItem(gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    gvb::scope::groupChoices(d, gvb::scope::GroupColumns::Code) +
                                        QStringLiteral(" order by grupo"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cGrupo, *r.query(), {{QStringLiteral("grupo")}, {}, true});
    }
    cGrupo->setCurrentIndex(0);
}

void TfrmControlTopes::xbrClick() {
    // The console's own code is the extra row on every console: at the head office it is "0001",
    // every agency of the bank.
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 12, 30, data().BDBANCA});
    if (a.chosen()) Tabla->ClearRows();
}

void TfrmControlTopes::cmdProcesarClick() {
    TfrmData& d = data();
    Tabla->ClearRows();
    const gvb::SqlArgs args{TfrmData::mino(cLoteriar->text()), cGrupo->currentText(), cAgencia->currentText(),
                            "agencias", gvb::identity::bank(d), gvb::identity::cheuser(d), gvb::identity::token(d)};
    SQL = gvb::callText(QStringLiteral("bl_val_pre_moni"), args, [&d](const QString& v) { return d.Q(v); });
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("bl_val_pre_moni"), args);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    if (r.query()->IsEmpty()) {
        d.Query->Close();
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

void TfrmControlTopes::TablaDblClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& next = gvb::ui::single<Tfrmct0>();
    QLabel* const labels[] = {next.triples, next.terminales, next.arribaAbajo, next.punta, next.cuatroCifras};
    const char* const columns[] = {"tri", "ter", "arab", "pun", "cf4"};
    for (int i = 0; i < 5; ++i) {
        const QString column = QString::fromLatin1(columns[i]);
        labels[i]->setText(Tabla->text(column, row));
        next.valores[size_t(i)] = Tabla->Cells(column, row).AsDecimal();
    }
    next.receptor->setText(TfrmData::mino(cLoteriar->text()));
    next.ShowModal();
}
