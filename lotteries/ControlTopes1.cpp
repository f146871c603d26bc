/*
 * Shows, for one agency, every row of porcentaje_agencia in a grid, one row per lottery, with its
 * percentages, limits and stored values. The constructor builds the two name labels, the grid and
 * a close button. FormShow builds the statement from the hidden agencia label and hands it to the
 * single TfrmMensa2 notice. Only when the notice ends with mrOk does it fill the grid from
 * d.Query1, so the caller must set agencia, and the two name labels, before the form is shown.
 */
#include "lotteries/ControlTopes1.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Mensa2.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

// Single global handle; the destructor clears it only while it still points at the instance being
// destroyed, so destroying a second instance leaves it alone.
TfrmControlTopes1* frmControlTopes1 = nullptr;

TfrmControlTopes1::TfrmControlTopes1(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmControlTopes1"));
    setCaption(QStringLiteral(".:: Topes x Agencias ::."));
    resize(980, 480);

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    // Hidden: it only carries the agency code that FormShow places in the statement's WHERE
    // clause.
    agencia->hide();
    receptorNombre = named(new QLabel(this), QStringLiteral("receptorNombre"));
    agenciaNombre = named(new QLabel(this), QStringLiteral("agenciaNombre"));
    auto* top = new QFormLayout();
    top->addRow(QStringLiteral("Receptor :"), receptorNombre);
    top->addRow(QStringLiteral("Agencia :"), agenciaNombre);

    // Named after the statement's columns.
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    // Column helpers: Number columns are 70 wide and Integer columns 60; the first argument is the
    // column name, the second its header.
    auto number = [](const char* name, const char* header) {
        return gvb::ui::GridColumn(QString::fromUtf8(name), QString::fromUtf8(header), ColumnKind::Number, 70);
    };
    auto whole = [](const char* name, const char* header) {
        return gvb::ui::GridColumn(QString::fromUtf8(name), QString::fromUtf8(header), ColumnKind::Integer, 60);
    };
    Tabla->SetColumns({
        gvb::ui::GridColumn(QStringLiteral("Lotería"), QStringLiteral("Lotería"), ColumnKind::Text, 120),
        gvb::ui::GridColumn(QStringLiteral("Estado"), QStringLiteral("Estado"), ColumnKind::Text, 50),
        whole("Porcentaje", "% Triple"),
        whole("Porceter", "% Termi."),
        whole("ganaper", "Gan/Perdi"),
        number("Tope_Triple", "Tope Triple"),
        number("Tope_Terminal", "Tope Termi"),
        number("Val_Triple", "Val_Triple"),
        number("Val_Terminal", "Val_Termi"),
        number("Val_Punta", "Punta"),
        number("Val_Arriba", "A/A Ter."),
        number("Val_Apotri", "Aprx Tripl"),
        number("Vvoltri", "Volte Tripl"),
        number("Vvolter", "Volte Term"),
        number("Vesqter", "Esqui. "),
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

TfrmControlTopes1::~TfrmControlTopes1() {
    if (frmControlTopes1 == this) frmControlTopes1 = nullptr;
}

// Each selected column is aliased to the grid column of the same name, and rows come back ordered
// by codigo_lot.
QString TfrmControlTopes1::statement(const TfrmData& d, const QString& agency) {
    return QStringLiteral(
               "SELECT codigo_lot as Lotería, estado_lot as Estado,  valor_por as Porcentaje, valor_por_ter as "
               "Porceter,valor_gan as ganaper,tope_tri as Tope_Triple, tope_ter as Tope_Terminal,  valor_tri as "
               "Val_Triple, valor_ter as Val_Terminal, valor_pun as Val_Punta,  valor_arr as Val_Arriba, "
               "valor_apr_tri as Val_Apotri,valor_vol_tri as Vvoltri,  valor_vol_ter as Vvolter, valor_esq_ter "
               "as Vesqter, sig_lot(codigo_lot) as consigno FROM porcentaje_agencia  WHERE codigo_age=") +
           d.Q(agency) + QStringLiteral(" ORDER BY codigo_lot");
}

void TfrmControlTopes1::FormShow() {
    TfrmData& d = data();
    // Cleared first, so a cancelled notice or an empty answer leaves an empty grid instead of the
    // previous agency's rows.
    Tabla->ClearRows();
    auto& notice = gvb::ui::single<TfrmMensa2>();
    // The notice receives the finished statement text; this form runs no query itself.
    notice.consulta->setText(statement(d, agencia->text()));
    // The notice has said what happened when no rows came back (none, or a failed statement).
    if (notice.ShowModal() != gvb::ui::mrOk) return;
    const QString lottery = QStringLiteral("Lotería");
    // Rows are read from d.Query1; the callback gets a filled row's index and upper-cases that
    // row's Lotería cell in place.
    gvb::fillGrid(*Tabla, *d.Query1,
                  [&](int row) { Tabla->Cells(lottery, row) = Tabla->text(lottery, row).toUpper(); });
}
