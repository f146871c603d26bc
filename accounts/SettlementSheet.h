#pragma once
// The settlement sheet, written once: the layout the daily sheets of agencies (cargapago2.cpp) and of
// sub-banks (cargapago2_rece.cpp) share. A sheet derives from SettlementSheet and declares its columns
// once (SheetColumns: each column's field, what the statement selects for it, its header and its place
// on paper); the statements' select lists, the grid, the totals and the print all come from that
// declaration. The base makes and runs the rest:
//
//   - the amount grid (Tabla): the sheet's named columns, amounts as gvb::Decimal under the fixed
//     mask "###,###,##0.00", a red cell for an amount below 0;
//   - the totals panel: the exact sum of every declared amount, the split of adjustments and payments
//     into positive (> 0) and the rest, and the row count (totage);
//   - the last-entry grid (Tabla0): replaced only when its statement finds a row, then red with a
//     green font; otherwise it keeps what it showed;
//   - the two search edits pp and pp1 over two columns (the one changed last decides; hidden rows
//     stay in the grid and in the export);
//   - the entry handshake: the hidden handshake label "N" before an entry dialog, the dialog's "Cerrar"
//     sets "X"; a dialog left any other way refills the sheet and selects the row again;
//   - the print's page (header, column captions, detail) and its summary: the same sums split as a
//     print splits them (>= 0 against < 0), summed afresh by every run of the layout, so a print from
//     the preview starts from 0;
//   - the foot's "Imprimir", "Exportar a Excel" and "Cerrar", and the export of the grid.
//
// The day rows and the print rows are read off the window's thread (gvb::selectLong).
//
//   class TfrmX : public gvb::acc::SettlementSheet {
//       TfrmX(QWidget* p) : SettlementSheet(p, kSheetAgencies) {...}
//       void Rellenar(const QString&) override {
//           if (!fillLastEntry(d, lastEntryStatement)) return;
//           gvb::Query* q = sheetRows(statement());   // "SELECT " + columns().selectList() + ...
//           if (!q) return;                               // failure shown, or no rows (sema2)
//           fillSheet(*q, [&](int row) { ...yellow... });
//       }
//   };
#include "reports/ReportForm.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb {
class Query;
namespace report {
class Band;
class Report;
}
namespace ui {
class Grid;
}
}  // namespace gvb

namespace gvb::acc {

// The fixed mask of the sheets' grids and totals, and the one of their prints.
inline const QString kSheetMask = QStringLiteral("###,###,##0.00");
inline const QString kSheetPrintMask = QStringLiteral("#,##0.00");

// One column of a sheet, declared once: the statement's field (also the grid's column and the print's
// field), what the statement selects as that field, the grid's header and width, and the print's
// caption and place (no caption: not printed).
struct SheetColumn {
    QString name{}, header{};
    int width = 100;
    QString select{};            // the expression selected AS name; empty: the table's column `name`
    QString printCaption{};
    double printX = 0, printWidth = 0;
    QString total{};             // an amount's sum label (its control name)
    // "expression AS name", or the name alone.
    QString selected() const;
};

// The columns of a sheet and what differs between the sheets besides their columns. Every amount is
// summed into its own total, and the two amounts named split by sign; the totals are sized from the
// amounts declared here.
struct SheetColumns {
    std::vector<SheetColumn> leading{};    // text columns before the amounts (upper-cased)
    std::vector<SheetColumn> amounts{};    // summed, in their order on screen and on paper
    std::vector<SheetColumn> trailing{};   // text columns after the amounts
    QString adjustments{}, payments{};     // the two amounts split by sign (names among `amounts`)
    QString searchFirst{}, searchSecond{};   // the columns of pp and pp1
    QString sortable{};                    // the one column whose header sorts
    QString countCaption = QStringLiteral("Total Agencias:");
    QString lastEntryCaption = QStringLiteral("Ultimo Registro Introducido en Pagos/Envios: ");
    bool quietFirstEmpty = true;         // the first fill without rows since the show shows no message

    // Every column in its order.
    std::vector<const SheetColumn*> all() const;
    // The declared amount of that name (nullptr when there is none).
    const SheetColumn* amount(const QString& name) const;
    // The statement's select list: every column, or only the printed ones.
    QString selectList(bool printedOnly = false) const;
};

// The five amounts of a day's settlement (pendiente, util_dia, ajustes, pagos, saldo), summed into xp,
// xu, xa, xe and xs and printed in their places; the adjustments select `charges` (every charge of the
// day) under `adjustmentsHeader`.
std::vector<SheetColumn> settlementAmounts(const QString& adjustmentsHeader, const QString& charges);

class SettlementSheet : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    SettlementSheet(QWidget* parent, SheetColumns columns);

    // The totals panel: the sums of the amounts (each label named after its amount's `total`; a sheet
    // without that amount leaves the member null), the positive and negative split, the row count.
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xa = nullptr;
    QLabel* xe = nullptr;
    QLabel* xs = nullptr;
    QLabel* xa_p = nullptr;
    QLabel* xp_p = nullptr;
    QLabel* xa_n = nullptr;
    QLabel* xp_n = nullptr;
    QLabel* totage = nullptr;
    gvb::ui::Grid* Tabla0 = nullptr;    // the last entry: ID, Codigo, Nombre, Banca, Usuario, Monto, Descripcion, Fecha/Hora
    QLineEdit* pp = nullptr;            // search over the first search column
    QLineEdit* pp1 = nullptr;           // and over the second
    QLabel* senalEntrada = nullptr;     // hidden: the entry handshake ("N" open, "X" left with "Cerrar")

    QString sema2;                      // "X" once a fill found no row since the show
    int voyen = -1;                     // the selected row when an entry dialog opened

    // Grid and the ten total labels emptied.
    void Limpiar() override;

    // The print's summary band under the declared amounts' places: "Totales:" at `captionX` with the
    // sums of the amounts, "Positivos :" and "Negativos :" (red) with the split of the adjustments and
    // the payments (>= 0 against < 0), and `countCaption` with `countText`. Summed afresh at every
    // layout run.
    static void addPrintSummary(gvb::report::Report& r, const SheetColumns& c, double captionX, const QString& countCaption,
                                const QString& countText);

    // The print's page header the sheets share (Letter, portrait): the title, "BANCA" and the bank,
    // "Receptor:" with `receiver`, "Usuario :", the page, "Fecha de emisión:", "Fecha:", "Hora.:", and
    // the captions of the declared printed columns over a detail band of their fields (amounts under
    // the print mask, red below 0; the texts before them upper-cased). Returns the header band for a
    // sheet's own lines.
    struct PrintHeader {
        QString title, bankName, receiver, user, issued, day, time;
    };
    static gvb::report::Band& addPrintPage(gvb::report::Report& r, const PrintHeader& h, const SheetColumns& c);

protected:
    // The widgets the sheet places in its own layout.
    QWidget* totalsPanel() const { return totalsPanel_; }
    QWidget* lastEntryPanel() const { return lastEntryPanel_; }
    QWidget* searchPanel() const { return searchPanel_; }

    // Runs the last-entry statement: a row replaces what Tabla0 shows (code and name upper-cased) and
    // colours it; no row keeps it. False after showing a failure.
    bool fillLastEntry(TfrmData& d, const QString& statement);

    // Runs the day's statement off the window's thread and returns its rows: nullptr after showing a
    // failure, or when it returned no row (grid and totals emptied; "No existen Datos!!!", for a
    // quietFirstEmpty sheet not on the first empty fill since the show).
    gvb::Query* sheetRows(const QString& statement);
    // Every row into the grid: texts upper-cased, amounts as Decimal, red cells below 0, the sums and
    // the count after each row; `each` adds what a sheet colours besides.
    void fillSheet(gvb::Query& q, const std::function<void(int row)>& each = {});

    // The handshake around an entry dialog: the handshake label "N", the selected row kept, the dialog
    // shown; when it still reads "N" afterwards the sheet refills and selects that row again.
    void openEntry(TForm& dialog);
    // The sheet starts afresh: sema2 emptied, grid and totals empty.
    void resetSheet();
    // The foot's "Imprimir" (cmdReporte), "Exportar a Excel" (BitBtn1) and "Cerrar" (cmdCerrar), made
    // into `buttons` and the given members.
    struct FootButtons {
        QPushButton* print = nullptr;
        QPushButton* exportGrid = nullptr;
        QPushButton* close = nullptr;
    };
    FootButtons addFootButtons(QBoxLayout* outer, std::function<void()> print, std::function<void()> exportGrid);
    // The sheet's whole layout: its `top` row, the search edits, the grid, the last entry, the totals
    // and the foot's buttons.
    FootButtons layOutSheet(QLayout* top, std::function<void()> print, std::function<void()> exportGrid);
    // The grid into a workbook under `title` and the business date, codes (A:B) as text.
    void exportGrid(const QString& title);
    // "Imprimir": the rows of `statement` read off the window's thread ("No existen Datos!!!" without
    // any), the server's time, then the preview of the report `build` makes with that time.
    void printSheet(const QString& statement, const std::function<void(gvb::report::Report&, const QString& time)>& build);
    // F8 on a row: the payment notice of its code ("A" an agency, "R" a sub-bank).
    void openNotice(const QString& marca);

    const SheetColumns& columns() const { return columns_; }

private:
    SheetColumns columns_;
    QWidget* totalsPanel_ = nullptr;
    QWidget* lastEntryPanel_ = nullptr;
    QWidget* searchPanel_ = nullptr;
};

}  // namespace gvb::acc
