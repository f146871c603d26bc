#pragma once
// ".:: Reporte Otros Sistemas  (Sub-Niveles) ::.": the sub-banks (tipo 1, the code on green) and the
// agencies (tipo 2) right below one sub-bank, for one system and span of days, with the sub-bank's
// commission one level up ("Comision General : ") and what the rows leave of it ("Diferencia :").
// A new window for every opening, released when it closes. A double click on a sub-bank opens its
// own sub-level; on an agency, its days over all systems (TfrmRotrosis21). "Reporte x Fecha" lists
// the day rows of the selected code.
#include "othersys/OtherSales.h"

#include <QDate>
#include <QString>

struct OtherSalesLevel {
    QString code, name;
    QDate from, to;
    QString commission;   // the commission cell of the row one level up
    QString system;       // the system's id
};

class TfrmRotroSis2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmRotroSis2(QWidget* parent = nullptr);

    gvb::othersys::sales::LevelWindow w;
    QLabel* comige = nullptr;    // "Comision General : "
    QLabel* difere = nullptr;    // "Diferencia :"
    OtherSalesLevel input;

    void TablaDblClick(int row);
    void ReportexFecha();

protected:
    void FormShow() override;
};

// Opens the sub-level of `level` owned by `owner` (a window per opening).
void openOtherSalesLevel(QWidget* owner, const OtherSalesLevel& level);
// Opens the day rows of the grid's selected row (code and name in columns codigo and nombre); `tipo`
// 2 reads the agencies' rows.
void openOtherSalesDays(gvb::ui::Grid& grid, const QDate& from, const QDate& to, const QString& system);
