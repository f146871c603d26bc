/*
 * Shows a grid with one row per day of the last seven days that has results in historico_banca.
 * Each row holds the count of results, the count of lotteries playing that day and their
 * difference. FormShow refills the grid on each showing. A double click on a row opens the shared
 * TfrmVPremios for that row's date as a modal dialog.
 */
#include "prizes/ControPre.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/VPremios.h"

#include <QLabel>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmControPre* frmControPre = nullptr;

TfrmControPre::TfrmControPre(QWidget* parent) : TForm(parent) {
    setCaption(QStringLiteral(".:: Control Premiadas ::."));
    // The close and minimize/maximize buttons are removed from the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    auto* box = new QVBoxLayout(this);
    Lista = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    Lista->SetColumns({{"fecha", "Fecha", ColumnKind::Text, 90},
                       {"cuento", "Premiadas", ColumnKind::Integer, 70},
                       {"total", "Total Lot.", ColumnKind::Integer, 70},
                       {"diferencia", "Diferencia", ColumnKind::Integer, 70}});
    box->addWidget(Lista, 1);
    // Only the row of the double-clicked cell is used.
    on(Lista, &gvb::ui::Grid::CellDblClick, [this](int, int row) { ListaDblClick(row); });
    resize(340, 260);
}

TfrmControPre::~TfrmControPre() {
    if (frmControPre == this) frmControPre = nullptr;
}

void TfrmControPre::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    // The server's day (hoy()), so the seven days are the business's, whatever the console's clock.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("select fecha,count(*) as cuento, (select count(*)  from loterias_banca2 where "
                       "lote_dia(codigo_lot,fecha)=1) as total  from historico_banca where fecha between  "
                       "date_sub(hoy(), interval 7 day) and hoy()  group by fecha"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // Runs once per filled row: with total 12 and cuento 9, diferencia is 3.
    gvb::fillGrid(*Lista, *r.query(), [&](int row) {
        const int cuento = r.query()->FieldByName(QStringLiteral("cuento")).AsInteger();
        const int total = r.query()->FieldByName(QStringLiteral("total")).AsInteger();
        Lista->Cells(QStringLiteral("diferencia"), row) = total - cuento;
    });
}

void TfrmControPre::ListaDblClick(int row) {
    // Double clicks outside the data rows are ignored.
    if (row < 0 || row >= Lista->RowCount()) return;
    const QDate day = Lista->Cells(QStringLiteral("fecha"), row).AsDate();
    // A row whose date cell does not parse as a date opens nothing.
    if (!day.isValid()) return;
    // The shared TfrmVPremios instance is reused, with its marca field cleared and its date set
    // before it is shown modally.
    auto& v = gvb::ui::single<TfrmVPremios>();
    v.marca->clear();
    v.fecha->setDate(day);
    v.ShowModal();
}
